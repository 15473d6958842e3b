#pragma once

// The archive of accounting notes: every stored note in a grid over the data module's Noty_KSG, moving
// through them, deleting one after a question, and a preview or print of the note under the cursor.

#include <QDialog>

class QPushButton;
class QToolButton;
class TForm_MainFaktury;
namespace k7 {
class DataGrid;
}

class Tarch_nksg : public QDialog
{
    Q_OBJECT
public:
    explicit Tarch_nksg(TForm_MainFaktury* okno);
    ~Tarch_nksg() override;

    k7::DataGrid* DBGrid1 = nullptr;
    QToolButton* btnNav01 = nullptr; // "Pierwsza pozycja"
    QToolButton* btnNav02 = nullptr; // "Poprzednia pozycja"
    QToolButton* btnNav03 = nullptr; // "Następna pozycja"
    QToolButton* btnNav04 = nullptr; // "Ostatnia pozycja"
    QToolButton* btnNav05 = nullptr; // "Usuń pozycję"
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* btnZamknij = nullptr;

    void FormShow(QObject* Sender);
    void btnNav01Click(QObject* Sender);
    void btnNav02Click(QObject* Sender);
    void btnNav03Click(QObject* Sender);
    void btnNav04Click(QObject* Sender);
    void btnNav05Click(QObject* Sender);
    void btnPodgladClick(QObject* Sender);
    void btnDrukujClick(QObject* Sender);
    void btnZamknijClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Drukuj(bool podglad);

    TForm_MainFaktury* m_okno;
};

// The window's archive of notes: created on first use of "archiwum" as the window's child, so it is kept
// for the rest of the run and freed with the window.
Tarch_nksg& ArchiwumNotOkna(TForm_MainFaktury& okno);

// "Nota księgowa" / "archiwum": the archive, created on first use, shown modally; a failure that escapes
// the modal run is dropped.
void PokazArchiwumNotKsiegowych(TForm_MainFaktury& okno);
