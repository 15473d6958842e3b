#pragma once

// The corrective note editor "Nota korygująca": a note tied to one invoice that states a text of the
// invoice as it reads and as it should read. It edits a FAKTURY_NOTY row in a data set of its own (the row
// stays pending there until "Zapisz" stores it by its command; the notes list never holds it), numbers new
// notes from the numbering row of the invoice's seller,
// and previews or prints the note through the corrective note printout. Made by the corrections room on
// first use and kept with its window; shown without blocking the main window.

#include "data/PoleceniaDokumentow.h"
#include "shell/PracaNiezapisana.h"

#include <QDate>
#include <QDialog>
#include <QVariantMap>

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm_MainFaktury;
class TForm_Engine_FireBird;
class TQR_Nota;

namespace k7 {
class DataEdit;
class DataMemo;
} // namespace k7
namespace k7::db {
class DataSet;
class DataSource;
class Query;
} // namespace k7::db

class TForm_Nota : public QDialog
{
    Q_OBJECT
public:
    // wydruk: the printout its "Podgląd" and "Druk" fill, null when it prints nothing.
    explicit TForm_Nota(TForm_MainFaktury& okno, TQR_Nota* wydruk = nullptr, QWidget* owner = nullptr);
    ~TForm_Nota() override;

    QLabel* Label7 = nullptr; // "Nowa nota"
    k7::DataEdit* DB_Nr_faktury = nullptr;
    QLineEdit* edt_Nr_noty = nullptr;
    k7::DataEdit* DB_Nr_noty = nullptr;
    QDateEdit* CB_Data = nullptr;
    k7::DataMemo* DBMemo2 = nullptr; // "Treść korygowana"
    k7::DataMemo* DBMemo1 = nullptr; // "Treść prawidłowa"
    QPushButton* BitBtn1 = nullptr;  // "Sprzedawcę"
    QPushButton* BitBtn2 = nullptr;  // "Kontrahenta"
    QPushButton* BitBtn3 = nullptr;  // "Towar"
    QCheckBox* checkZapisz = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "Podgląd"
    QPushButton* SpeedButton2 = nullptr; // "Druk"
    QPushButton* sbtnDrukujPDF = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnZamknij = nullptr; // "Anuluj"

    // True: a new note started by btnNewClick; false: a stored note, the data module's FAKTURY_NOTY
    // standing on it when the window is shown (set by the opener before showing).
    bool nowa_nota = false;
    WskazanaFaktura fakturaNoty; // the invoice a new note was begun for, as read then
    // The counter from which the new note's number was built.
    int licznik_noty = 0;
    // The note's number as last accepted by the editor.
    QString numer_noty;
    // The user typed the new note's number: a date change no longer rebuilds it.
    bool zapisana_wczesniej = false;

    // Starts a new note for the invoice. False when none was started (the invoice, its parties or its
    // numbering row are missing, or the start failed): the window is then not to be shown.
    bool btnNewClick(const QString& numerFaktury);

    void FormShow();
    void FormClose();
    void btnZamknijClick();
    void CB_DataChange();
    void edt_Nr_notyExit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    // True when the note was stored.
    bool btnZapiszClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void sbtnDrukujPDFClick();

    // The note being typed: the window's own row, pending until it is stored.
    k7::db::DataSet& Nota() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    TForm_Engine_FireBird& e() const;
    // Reads the stored note `numer` into the window's data set (none for an empty number).
    void WczytajNote(const QString& numer);
    // Puts Faktury, Sprzedawcy and Kontrahenci on the note's own invoice and its parties; false (with the
    // warning box) when one of them is missing.
    bool UstawWiersze();
    // Appends the lines at the end of both texts; przed and po differ only in the bank line.
    void Dopisz(const QStringList& przed, const QStringList& po);
    void KopiujFirme(bool sprzedawca);
    // The number stored for this note (its key in FAKTURY_NOTY); empty for a new note.
    QString numer_zapisany;
    // The numbering row and pattern the new note was numbered from.
    int id_numeracji = 0;
    QString wzor_noty;
    TForm_MainFaktury& m_okno;
    TQR_Nota* m_wydruk;
    std::unique_ptr<k7::db::Query> m_nota;
    std::unique_ptr<k7::db::DataSource> m_zrodlo;
    PracaNiezapisana m_praca{*this};
};

// The note printout of the note row given (the notes list's when null) and the rows the data module stands
// on (its invoice, their parties) as an original: its preview, with the window's preview flag set around it.
void PodgladNoty(TForm_MainFaktury& okno, TQR_Nota& wydruk, k7::db::DataSet* nota = nullptr);
// The same printout as the original and the copy: to the printer named, or both into one PDF file the
// user names when doPdf.
void DrukujNote(TForm_MainFaktury& okno, TQR_Nota& wydruk, const QString& drukarka, bool doPdf,
                k7::db::DataSet* nota = nullptr);
