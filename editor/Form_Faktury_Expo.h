#pragma once

// The export invoice editor "Faktura invoice": takes over the document of the "Wystaw" tab, adds a
// receiver, the weight, the delivery terms, a tariff code and a country per line and its own number from
// the export counter, saves it into FAKTURY_EXPO and WYST_POZYCJE_EXPO and hands it to the export
// printout. Owned by the "Wystaw" tab of its window, made on first use; shown modally.

#include "data/PozycjeExpo.h"

#include "shell/PracaNiezapisana.h"
#include <QDate>

#include <QDialog>
#include <QString>
#include <QVariant>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm_MainFaktury;
class TForm_Engine_FireBird;
struct Dokument;

namespace k7 {
class DataGrid;
namespace db {
class Connection;
class DataSet;
} // namespace db
} // namespace k7

// What a payment term text makes of the due date (the export editor's terms parser).
struct TerminExpo
{
    // The due date; nullopt when it stays as it is.
    std::optional<QDate> data;
    // The term text to show instead of the typed one (a bare "1" becomes "1 dzień"); empty: unchanged.
    QString tekst;
    // The text holds no number to read: written to the error log, the due date stays.
    bool blad = false;
};

// "Inne" and an empty text keep the date; "Dzisiaj" is today; "W dniu wystawienia", "Zgodnie z umową"
// and "W dniu dostawy" the issue date; a text holding "dni" the issue date plus the number left when the
// blanks and the first "dni" are dropped (nothing when no number is left, none reads as 0); any other
// text is a number of days, or a number before " dzień". Comparisons are exact.
TerminExpo CzytajTerminExpo(const QString& termin, const QDate& wystawienie, const QDate& dzis);

class TForm_Faktury_Expo : public QDialog
{
    Q_OBJECT
public:
    // The export invoice editor of this window (the editor tab owns it).
    explicit TForm_Faktury_Expo(TForm_MainFaktury& okno, QWidget* owner = nullptr);
    ~TForm_Faktury_Expo() override;

    QLineEdit* DB_Numer = nullptr;
    QComboBox* CB_Sprzedawcy = nullptr;
    QComboBox* CB_Grupy1 = nullptr;
    QComboBox* CB_Odbiorca = nullptr;
    QComboBox* CB_Grupy2 = nullptr;
    QComboBox* CB_Kupujacy = nullptr;
    QLineEdit* DB_Miejsce_wyst = nullptr;
    QDateEdit* CB_Data = nullptr;
    QLineEdit* DB_Waga = nullptr;
    QLineEdit* DB_Brutto = nullptr;
    QPlainTextEdit* DB_Warunki = nullptr;
    QLineEdit* DB_Waluta = nullptr;
    QComboBox* CB_FormaPl = nullptr;
    QComboBox* CB_TerminPl = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    k7::DataGrid* DBGrid_Pozycje_Expo = nullptr;
    QCheckBox* checkZapisz = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* sbtnDrukujPDF = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnZamknij = nullptr;

    // The export counter value the number shown was built from.
    int licznik_expo = 0;
    // The editor holds a new export invoice (its number proposed by NowaFakturaExpo), not a stored one.
    bool nowa_expo = false;
    // The date the proposed number was built with.
    QDate data_expo;
    // The number in FAKTURY_EXPO of the stored export invoice the window holds; empty for a new one.
    QString wczytany_expo;
    // Its identity, as the main editor read it; its save writes over it only while its number holds it.
    std::optional<qint64> tozsamosc_expo;
    // The receiver the next showing puts into CB_Odbiorca (set by the register's loader).
    QString odbiorca_wczytany;

    void FormCreate();
    void FormShow();
    void FormClose();
    void NowaFakturaExpo();
    // True when the export invoice was stored (the window then closes); false leaves the window open
    // with everything the user typed.
    bool btnZapiszClick();
    void btnPodgladClick();
    void btnDrukujClick();
    void sbtnDrukujPDFClick();
    void btnZamknijClick();
    void CB_SprzedawcyChange();
    void CB_Grupy1Change();
    void CB_Grupy2Change();
    void CB_OdbiorcaChange();
    void CB_KupujacyChange();
    void CB_TerminPlChange();

    // The export invoice the window shows, as the printout prints it: its fields and the lines of its grid.
    Dokument DokumentDoWydruku();

    // The column layout file of the lines grid.
    static QString PlikKolumn();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    TForm_MainFaktury& okno() const;
    TForm_Engine_FireBird& e() const;
    void WybierzGrupe(QComboBox* grupa, QComboBox* lista);
    void PodpowiedzStron(QComboBox* pierwsza, QComboBox* druga);
    bool ZnajdzStrone(bool sprzedawca, const QString& ident, const QString& komunikat);
    // The editor's invoice printed: 0 preview, 1 the default printer, 2 the PDF printer.
    void Drukuj(int tryb);

    TForm_MainFaktury& m_okno;
    PracaNiezapisana m_praca;
};
