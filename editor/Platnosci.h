#pragma once

// Payment of the current document: due date from the payment term, the paid amount as typed, money
// comparisons at the program's precision, and the currency list of waluty.ini.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct _kurs_waluty;

// What the payment term does to the due date.
struct TerminPlatnosci
{
    enum class Skutek {
        DataWybierana, // "Inne": the user picks the due date
        NowaData,      // the due date becomes `data`
        BezZmian,      // an empty text, or days that are no number: nothing happens
        Blad,          // a text that means no number of days: logged, nothing else happens
    };
    Skutek skutek = Skutek::BezZmian;
    QDate data;
};

// The due date for the term text: "Dzisiaj", "W dniu wystawienia", "Zgodnie z umową", "W dniu dostawy",
// "Inne", "<n> dni" (blanks anywhere), a bare number of days or "<n> dzień".
TerminPlatnosci WyliczTerminPlatnosci(const QString& termin, const QDate& dzis, const QDate& wystawienie);

// An amount typed by the user, read by the one reader of typed numbers (k7::tryReadTypedNumber: "1 234,50",
// "12.50", "+5"), to four decimals; 0 for an empty text or one that is no number, which the save refuses
// by the box's name before anything is stored.
double KwotaZTekstu(const QString& tekst);

// Money is held in doubles: anything closer to zero than half a grosz is zero.
bool KwotaZerowa(double kwota);
// a is more than b by at least a grosz's half.
bool KwotaWieksza(double a, double b);

// Amount left to pay: nothing when more was paid than the total, else the total less what was paid
// and what earlier advances paid.
double Pozostalo(double sumaBrutto, double doZaplaty, double sumaZaliczek);

// The currency list of waluty.ini: nullopt when the file is missing. Reading stops at the first numbered
// section the file lacks, whatever Ilosc says.
struct TabelaWalut
{
    QString data;
    std::vector<_kurs_waluty> kursy;
};
std::optional<TabelaWalut> WczytajPlikWalut(const QString& plik);

// The currency list when no rate table can be used (no rate file, or one whose last download held no
// currency): PLN, then the codes an earlier table left in the file, else EUR, USD, GBP and CHF. The
// foreign ones carry no rate (0): the user types it for the document.
TabelaWalut WalutyBezKursow(const QString& plik);

// Writes a typed rate as "Kurs" of the currency's section. False (nothing written) for the home
// currency (index 0), for a text that is no number and when there is no rate file.
bool ZapiszKursWaluty(const QString& plik, int indeks, const QString& kurs);

// A rate as ED_Kurs shows it: with every decimal a document stores (KURS has four: 4,2345; 312,1234), so the
// rate shown is the rate the amounts in złoty are worked out at.
QString TekstKursu(double kurs);

// The text with every "," replaced by ".".
QString PrzecinekNaKropke(const QString& tekst);
