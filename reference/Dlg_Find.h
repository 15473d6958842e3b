#pragma once

// The three search dialogs of the reference tabs: goods ("Szukaj towaru"), contractors ("Szukaj
// kontrahenta") and sellers ("Znajdź sprzedawcę"). Each searches a part of one field and hands the chosen
// row on to the document.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class TForm_MainFaktury;
class TTabKartoteki;

namespace k7 {
class DataGrid;
namespace db {
class DataSource;
class Query;
} // namespace db
} // namespace k7

class TDlg_Find : public QDialog
{
public:
    enum class Rodzaj { Towary, Kontrahenci, Sprzedawcy };
    // Rows go into the document, or open in the goods editor, through the reference tab.
    TDlg_Find(TTabKartoteki& tab, Rodzaj rodzaj);
    ~TDlg_Find() override;

    QComboBox* Search_Field = nullptr;
    QLineEdit* ED_Text = nullptr;
    QCheckBox* checkCase = nullptr;
    QToolButton* btnSzukaj = nullptr;
    QToolButton* btnWyczysc = nullptr;
    QToolButton* btnDoFaktury = nullptr;
    QToolButton* btnZamknij = nullptr;
    QToolButton* pnlEdytuj = nullptr; // goods only
    k7::DataGrid* DBGrid1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    int exec() override;
    void FormShow();
    void FormClose();
    void btnSzukajClick();
    void btnWyczyscClick();
    void btnDoFakturyClick();
    void pnlEdytujClick();
    // Goods: the statement with an order clause (" ORDER BY lower(Towary.Ident) " from a search).
    void Wyszukaj(const QString& porzadek);
    void DBGrid1TitleClick(int kolumna);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    k7::db::Query& Zapytanie() const;
    TTabKartoteki& m_tab;
    TForm_MainFaktury* m_okno;
    Rodzaj m_rodzaj;
    k7::db::DataSource* DataSource1 = nullptr;
};
