#pragma once

// The accounting-note editor: a new note of NOTYKSG numbered "n/yyyy" from the NR_NK counter of the
// numbering row chosen in the document editor, with completion of the typed text from recent notes and a
// panel of every stored text that can be put into the note by a button, a double click or a drag.

#include "shell/PracaNiezapisana.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TForm_MainFaktury;
namespace k7::db {
class DataSet;
class Query;
} // namespace k7::db

// Whether releasing this key asks for completion: letters, keypad keys, function keys and punctuation
// keys do; digits of the main row, space, editing and moving keys and the modifiers do not.
bool KlawiszUzupelnia(int klawisz, Qt::KeyboardModifiers modyfikatory);

// What completion makes of the text `tekst`: the first candidate that begins with it (letter case
// ignored) and is longer gives the text followed by the candidate's rest, with the rest selected.
struct Uzupelnienie
{
    QString tekst;
    int poczatek = 0; // selection start
    int dlugosc = 0;  // selection length
};
std::optional<Uzupelnienie> Uzupelnij(const QString& tekst, const QStringList& kandydaci);

// The texts of the last `ile` rows of a data set's field, newest first, each once (letter case ignored).
QStringList OstatnieTresci(k7::db::DataSet& noty, int ile = 50);

class Tnotaksg : public QDialog
{
    Q_OBJECT
public:
    explicit Tnotaksg(TForm_MainFaktury* okno);
    ~Tnotaksg() override;

    QLineEdit* ed_nr = nullptr;
    QDateEdit* cb_data = nullptr;
    QGroupBox* GroupBox1 = nullptr; // " Wystawca "
    QComboBox* ComboBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr; // " Odbiorca "
    QComboBox* ComboBox2 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QLineEdit* ed_uznaje = nullptr;
    QLineEdit* ed_obciaza = nullptr;
    QGroupBox* GroupBox3 = nullptr;      // "Dostępne noty"
    QListWidget* DBCtrlGrid1 = nullptr;  // the stored texts, one a row
    QPushButton* sbWstawTresc = nullptr; // "Wstaw treść noty"
    QToolButton* sbShowNotes = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* btnZamknij = nullptr;
    QPushButton* btnSave = nullptr;
    k7::db::Query* Table_TrescNoty = nullptr;

    QStringList ostatnie_tresci;
    QString ostatnie_uzupelnienie;

    // The next opening starts a new note (the menu item "nowa").
    bool nowa_nota = true;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void btnSaveClick(QObject* Sender);
    void btnZamknijClick(QObject* Sender);
    void sbShowNotesClick(QObject* Sender);
    void sbWstawTrescClick(QObject* Sender);
    void ComboBox2Change(QObject* Sender);
    void btnPodgladClick(QObject* Sender);
    void btnDrukujClick(QObject* Sender);
    // Drags into the text box: accepted from the panel's list only; a drop puts its current text in.
    bool DBMemo1DragOver(const QObject* zrodlo) const;
    void DBMemo1DragDrop(const QObject* zrodlo);
    // Completion after a key was released in the text box.
    void DBMemo1KeyUp(int klawisz, Qt::KeyboardModifiers modyfikatory);

    // Checks the note's parties and positions Sprzedawcy and Kontrahenci on them.
    bool SprawdzStrony();
    bool panelWidoczny() const;

    TForm_MainFaktury* okno() const { return m_okno; }

    void done(int r) override;
    // Esc, "Anuluj" and the close button: typed work is not dropped without the question.
    void reject() override;
    // The note shown is stored: a further "Zapisz" stores nothing.
    bool zapisana() const { return m_zapisana; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UkryjPanel();
    void PokazPanel();
    void WstawZapisanaTresc();
    void Drukuj(bool podglad);

    TForm_MainFaktury* m_okno;
    bool m_zamkniety = false;
    bool m_zapisana = false;
    PracaNiezapisana m_praca{*this};
};

// The window's note editor: created on first use of "nowa" as the window's child, so it is kept for the
// rest of the run (with the last completion it offered) and freed with the window.
Tnotaksg& NotaKsiegowaOkna(TForm_MainFaktury& okno);

// "Nota księgowa" / "nowa": the editor, created on first use, for a new note, shown modally; a failure that
// escapes the modal run is dropped.
void PokazNowaNoteKsiegowa(TForm_MainFaktury& okno);
