#pragma once

// Document numbers: the pattern language of the numbering schemes, the recovery of a counter from a
// number, which counter and suffix each editor operation uses, and the reset of the counters at a
// new period.

#include "common/NumerDokumentu.h"
#include "data/NumerySprzedazy.h"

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

// True when the period of the newest document is over: an earlier year, or with monthly numbering an
// earlier month of this year.
bool NowyOkresNumeracji(const QDate& dzis, const QDate& najnowszy, bool miesiecznie);

// Sets to 1, in every numbering scheme, each counter whose family's newest document belongs to a past
// period. A family without documents keeps its counter. Returns the counter columns that were reset.
// Failures reach the caller.
QStringList ResetujLiczniki(TForm_Engine_FireBird& engine, const QDate& dzis, bool miesiecznie);

namespace k7::db {
class Connection;
}

// The highest number stored under the counter `kolumna` (of NUMERACJE) that the pattern `wzor` gives in the
// period of `dzis`: the number a counter set at or below `licznik` would come back under. licznik 0 and
// an empty number when none is stored.
struct NajwyzszyNumer
{
    int licznik = 0;
    QString numer;
};
NajwyzszyNumer NajwyzszyZapisanyNumer(k7::db::Connection& db, const QString& kolumna, const QString& wzor,
                                      const QDate& dzis);
