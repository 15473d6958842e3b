#pragma once

// Groups of contractors and of goods: the list window of the groups, the dialog that adds or edits one
// group, and the window that sets the groups of one contractor or goods item. The two families differ
// only in their tables and texts (Rodzina).

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QLabel;
class TForm_MainFaktury;

namespace k7 {
class DataGrid;
namespace db {
class Table;
}
} // namespace k7

enum class Rodzina { Kontrahenci, Towary };

// "Grupa": edits the current row of the family's group table, which the caller has put into insert
// (new group) or edit state.
class TDlg_Grupa : public QDialog
{
public:
    TDlg_Grupa(TForm_MainFaktury* okno, Rodzina rodzina);

    QString poprzedni_ident;
    QLineEdit* DB_Ident = nullptr;
    QLineEdit* DB_Opis = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;

    int exec() override;
    void btnOKClick();
    // 0: no other group has the identifier; otherwise the number found (-1 on a failure or a table in
    // neither insert nor edit state).
    int CheckDoubles(const QString& ident);

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TForm_MainFaktury* m_okno;
    Rodzina m_rodzina;
};

// "Grupy kontrahentów" / "Grupy towarów".
class TForm_Grupy_Arch : public QDialog
{
public:
    TForm_Grupy_Arch(TForm_MainFaktury* okno, Rodzina rodzina);
    ~TForm_Grupy_Arch() override;

    k7::DataGrid* DBGrid_Grupy = nullptr;
    QToolButton* btnNav01 = nullptr;
    QToolButton* btnNav02 = nullptr;
    QToolButton* btnNav03 = nullptr;
    QToolButton* btnNav04 = nullptr;
    QToolButton* btnNav05 = nullptr;
    QToolButton* btnNav07 = nullptr;
    QToolButton* btnNav06 = nullptr;
    QToolButton* btnPokaz = nullptr;
    QToolButton* btnZamknij = nullptr;

    void btnNav05Click();
    void btnNav07Click();
    void btnNav06Click();
    void btnZamknijClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TForm_MainFaktury* m_okno;
    Rodzina m_rodzina;
};

// "Przydziel grupy" for the current contractor or goods row.
class TForm_Grupy_Przydziel : public QDialog
{
public:
    TForm_Grupy_Przydziel(TForm_MainFaktury* okno, Rodzina rodzina);

    QString ident_pozycji;
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr; // available
    QListWidget* ListBox2 = nullptr; // assigned
    QToolButton* btnFull = nullptr;
    QToolButton* btnAdd = nullptr;
    QToolButton* btnDel = nullptr;
    QToolButton* btnNull = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;

    int exec() override;
    void FormShow();
    void btnFullClick();
    void btnAddClick();
    void btnDelClick();
    void btnNullClick();
    void btnOKClick();

private:
    QStringList Grupy() const;
    TForm_MainFaktury* m_okno;
    Rodzina m_rodzina;
};

// Refills the main window's group combo of the family.
void OdswiezGrupy(TForm_MainFaktury* okno, Rodzina rodzina);
