#include "data/Numeracja.h"

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

std::optional<RodzinaNumeru> RodzinaDlaOperacji(OperacjaNumeru operacja, bool proforma, const QString& rodzaj,
                                                const QString& rodzajWidoczny, bool rozliczenie)
{
    using O = OperacjaNumeru;
    const RodzinaNumeru zwykla{QStringLiteral("AKTUALNY_NUMER"), QString()};
    const RodzinaNumeru pro{QStringLiteral("NRFAKTURYPR"), QStringLiteral("/pro")};
    const RodzinaNumeru wew{QStringLiteral("NRFAKTURYWEW"), QStringLiteral("/W")};
    const RodzinaNumeru rr{QStringLiteral("NR_RRFUN"), QStringLiteral("/RR")};
    const RodzinaNumeru zal{QStringLiteral("NRFAKTURYZAL"),
                            rozliczenie ? QStringLiteral("/ZALK") : QStringLiteral("/ZAL")};
    const RodzinaNumeru zak{QStringLiteral("NR_ZAK"), QStringLiteral("/ZAK")};

    const bool jestWew = rodzaj == QLatin1String(RodzajWew);
    const bool jestRR = JestRodzajemRR(rodzaj);
    const bool jestZal = rodzaj == QLatin1String(RodzajZaliczkowa);
    const bool jestZak = rodzaj == QLatin1String(RodzajZakupowa);
    const bool widocznyZak = rodzajWidoczny == QLatin1String(RodzajZakupowa);

    switch (operacja) {
    case O::WyborKontrahenta:
        if (widocznyZak)
            return zak;
        return std::nullopt;
    case O::ProformaZaznaczona:
        return pro;
    case O::WyborRodzaju:
        if (proforma)
            return std::nullopt;
        break;
    case O::ZmianaLicznika:
        if (proforma)
            return pro;
        break;
    default:
        break;
    }
    // Every other operation shows the number of the kind's own family, whichever operation restored the
    // kind: a number of another family would be stored under the wrong counter and repeat its numbers.
    // The pro forma box of the other operations is handled by their callers after this number.
    if (jestWew)
        return wew;
    if (jestRR)
        return rr;
    if (jestZal)
        return zal;
    if (jestZak || widocznyZak)
        return zak;
    return zwykla;
}

bool NowyOkresNumeracji(const QDate& dzis, const QDate& najnowszy, bool miesiecznie)
{
    if (najnowszy.year() < dzis.year())
        return true;
    return miesiecznie && najnowszy.year() == dzis.year() && najnowszy.month() < dzis.month();
}

namespace {

// Each counter with the table and date column of its family's documents, in the order of the reset.
struct RodzinaLicznika
{
    const char* licznik;
    const char* tabela;
    const char* data;
};
constexpr RodzinaLicznika rodziny[] = {
    {"AKTUALNY_NUMER", "FAKTURY", "DATA_WYST"},
    {"NRFAKTURYEXPO", "FAKTURY_EXPO", "DATA_WYST"},
    {"NRFAKTURYZAL", "FAKTURY_ZAL", "DATA_WYST"},
    {"NRFAKTURYPR", "FAKTURY_PROFORMA", "DATA_WYST"},
    {"NRFAKTURYKOR", "FAKTURY_KORYG", "DATA_WYST"},
    {"NRNOTYKOR", "FAKTURY_NOTY", "DATA_WYST"},
    {"NR_RRFUN", "FAKTURY", "DATA_WYST"},
    {"NRFAKTURYWEW", "FAKTURY", "DATA_WYST"},
    {"NR_ZAK", "ZAKUPOWE", "DATA_WYST"},
    {"NR_NK", "NOTYKSG", "DATA_WY"},
    {"NR_KP", "KP", "DATA"},
    {"NR_PKPIR", "KSIEGA", "DATA_WYST"},
};

} // namespace

QStringList ResetujLiczniki(TForm_Engine_FireBird& engine, const QDate& dzis, bool miesiecznie)
{
    // Only the documents of a counter's own family say whether its period is over: a family without
    // documents has nothing it could repeat, so an empty table never restarts a counter.
    QStringList zresetowane;
    k7::db::Query& q = *engine.Q_Faktury;
    for (const RodzinaLicznika& r : rodziny) {
        q.close();
        q.setSql(QStringLiteral("SELECT MAX(%1) AS MAX_DATA FROM %2")
                     .arg(QLatin1String(r.data), QLatin1String(r.tabela)));
        q.open();
        k7::db::Field* f = q.fieldByName(QStringLiteral("MAX_DATA"));
        const bool brak = f->isNull();
        const QDate najnowszy = brak ? QDate() : f->asDate();
        q.close();
        if (brak || !NowyOkresNumeracji(dzis, najnowszy, miesiecznie))
            continue;
        zresetowane << QLatin1String(r.licznik);
    }
    // Together, waiting for another desk's save no longer than the lock timeout.
    if (!zresetowane.isEmpty())
        ZapiszWTransakcji(
            *engine.DB,
            [&] {
                for (const QString& licznik : zresetowane)
                    engine.DB->execSql(QStringLiteral("UPDATE NUMERACJE SET %1 = 1").arg(licznik));
            },
            QStringLiteral("Liczniki numeracji nie zostały ustawione na nowy okres; spróbuj ponownie za "
                           "chwilę."));
    return zresetowane;
}

namespace {

// The documents each counter numbers: table, number column and the suffixes its numbers end with.
struct NumeryLicznika
{
    const char* licznik;
    const char* tabela;
    const char* numer;
    std::initializer_list<const char*> sufiksy;
};
const NumeryLicznika numeryLicznikow[] = {
    {"AKTUALNY_NUMER", "FAKTURY", "NR_FAKTURY", {""}},
    {"NRFAKTURYWEW", "FAKTURY", "NR_FAKTURY", {"/W"}},
    {"NR_RRFUN", "FAKTURY", "NR_FAKTURY", {"/RR"}},
    {"NRFAKTURYPR", "FAKTURY_PROFORMA", "NR_F_PROFORMA", {"/pro"}},
    {"NRFAKTURYZAL", "FAKTURY_ZAL", "NR_F_ZAL", {"/ZAL", "/ZALK"}},
    {"NRFAKTURYEXPO", "FAKTURY_EXPO", "NR_F_EXPO", {""}},
    {"NRFAKTURYKOR", "FAKTURY_KORYG", "NR_F_KORYG", {"/KOR"}},
    {"NRNOTYKOR", "FAKTURY_NOTY", "NR_NOTY", {""}},
    {"NR_ZAK", "ZAKUPOWE", "NR_FAKTURY", {"/ZAK"}},
    {"NR_NK", "NOTYKSG", "NR_NK", {""}},
    {"NR_KP", "KP", "ID", {"/KP"}},
    {"NR_PKPIR", "KSIEGA", "NR_KSIEGA", {""}},
};

} // namespace

NajwyzszyNumer NajwyzszyZapisanyNumer(k7::db::Connection& db, const QString& kolumna, const QString& wzor,
                                      const QDate& dzis)
{
    NajwyzszyNumer wynik;
    for (const NumeryLicznika& n : numeryLicznikow) {
        if (kolumna.compare(QLatin1String(n.licznik), Qt::CaseInsensitive) != 0)
            continue;
        // The accounting note numbers itself by counter and year, whatever the pattern.
        const QString wlasny = kolumna.compare(QLatin1String("NR_NK"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("#N/#YYYY")
                                   : wzor;
        if (!wlasny.toLower().contains(QLatin1String("#n")))
            return wynik;
        const std::vector<QVariantList> numery = WierszeZapytania(
            db, QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(n.numer), QLatin1String(n.tabela)), {},
            1);
        for (const QVariantList& w : numery) {
            const QString nr = w.value(0).toString();
            for (const char* s : n.sufiksy) {
                const QString sufiks = QLatin1String(s);
                if (!nr.endsWith(sufiks))
                    continue;
                const QString podstawa = nr.left(nr.size() - sufiks.size());
                const int l = LicznikZNumeru(podstawa, wlasny);
                // Only a number this counter gives now: an earlier period's, another suffix's or a typed
                // one does not come back.
                if (l > wynik.licznik && numer_faktury(l, dzis, wlasny) == podstawa)
                    wynik = {l, nr};
            }
        }
        break;
    }
    return wynik;
}
