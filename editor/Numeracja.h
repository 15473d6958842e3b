#pragma once

// Document numbers: the pattern language of the numbering schemes, the recovery of a counter from a
// number, which counter and suffix each editor operation uses, and the reset of the counters at a
// new period.

#include "common/NumerDokumentu.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TForm_Engine_FireBird;

// The editor operations that show a number.
enum class OperacjaNumeru : int {
    NowyDokument,
    WyborSprzedawcy,
    WyborKontrahenta,
    WyborRodzaju,
    ProformaZaznaczona,
    ProformaOdznaczona,
    ZmianaDatyWystawienia,
    ZmianaLicznika,
};

// Counter column of NUMERACJE and suffix of a number.
struct RodzinaNumeru
{
    QString licznik;
    QString sufiks;
    bool operator==(const RodzinaNumeru&) const = default;
};

// Which counter and suffix an operation uses for the kind (text of the hidden kind list; the visible
// list's text where the purchase invoice is judged by it). nullopt: the operation leaves the number.
// proforma: "pro-forma" is ticked; rozliczenie: the advance invoice is the final settlement.
std::optional<RodzinaNumeru> RodzinaDlaOperacji(OperacjaNumeru operacja, bool proforma, const QString& rodzaj,
                                                const QString& rodzajWidoczny, bool rozliczenie);

// The first counter from `licznik` upwards whose number (pattern, issue date and suffix) no stored
// document carries, so that a proposed number never repeats one in use: for the counters of sales
// documents, no sales document of any family (invoice, advance, pro forma, export); for NR_ZAK, no
// purchase invoice. A pattern without a counter token, an unknown column or a failed look-up gives
// `licznik`.
int WolnyLicznik(TForm_Engine_FireBird& engine, const QString& kolumna, int licznik, const QDate& data,
                 const QString& wzor, const QString& sufiks);

// The sales table (FAKTURY, FAKTURY_ZAL, FAKTURY_PROFORMA, FAKTURY_EXPO) other than `pomin` that holds a
// document numbered `numer`; empty when none does. Failures reach the caller.
QString TabelaSprzedazyZNumerem(TForm_Engine_FireBird& engine, const QString& numer,
                                const QString& pomin = QString());

// True when the period of the newest document is over: an earlier year, or with monthly numbering an
// earlier month of this year.
bool NowyOkresNumeracji(const QDate& dzis, const QDate& najnowszy, bool miesiecznie);

// Sets to 1, in every numbering scheme, each counter whose family's newest document belongs to a past
// period. A family without documents keeps its counter. Returns the counter columns that were reset.
// Failures reach the caller.
QStringList ResetujLiczniki(TForm_Engine_FireBird& engine, const QDate& dzis, bool miesiecznie);
