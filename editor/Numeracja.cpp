#include "editor/Numeracja.h"

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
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
struct Rodzina
{
    const char* licznik;
    const char* tabela;
    const char* data;
};
constexpr Rodzina rodziny[] = {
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
    k7::db::Query& u = *engine.Q_Numeracje;
    for (const Rodzina& r : rodziny) {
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
        u.close();
        u.setSql(QStringLiteral("UPDATE NUMERACJE SET %1 = :LICZNIK").arg(QLatin1String(r.licznik)));
        u.paramByName(QStringLiteral("LICZNIK"))->setAsInteger(1);
        u.execSql();
        zresetowane << QLatin1String(r.licznik);
    }
    return zresetowane;
}

namespace {

// The sales documents by their number columns: one number names one sales document, whatever its family.
struct TabelaNumerow
{
    const char* tabela;
    const char* numer;
};
constexpr TabelaNumerow dokumentySprzedazy[] = {
    {"FAKTURY", "NR_FAKTURY"},
    {"FAKTURY_ZAL", "NR_F_ZAL"},
    {"FAKTURY_PROFORMA", "NR_F_PROFORMA"},
    {"FAKTURY_EXPO", "NR_F_EXPO"},
};

} // namespace

QString TabelaSprzedazyZNumerem(TForm_Engine_FireBird& engine, const QString& numer, const QString& pomin)
{
    for (const TabelaNumerow& t : dokumentySprzedazy) {
        const QString tabela = QLatin1String(t.tabela);
        if (tabela.compare(pomin, Qt::CaseInsensitive) == 0)
            continue;
        if (engine.DB
                ->selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NR").arg(tabela, t.numer),
                              {{QStringLiteral("NR"), numer}})
                .toInt() > 0)
            return tabela;
    }
    return QString();
}

int WolnyLicznik(TForm_Engine_FireBird& engine, const QString& kolumna, int licznik, const QDate& data,
                 const QString& wzor, const QString& sufiks)
{
    // A sales number is free when no sales document of any family carries it; a purchase number when no
    // purchase invoice does.
    static const QStringList sprzedaz{QStringLiteral("AKTUALNY_NUMER"), QStringLiteral("NRFAKTURYWEW"),
                                      QStringLiteral("NR_RRFUN"), QStringLiteral("NRFAKTURYPR"),
                                      QStringLiteral("NRFAKTURYZAL")};
    QString sql;
    if (sprzedaz.contains(kolumna, Qt::CaseInsensitive)) {
        QStringList liczby;
        for (const TabelaNumerow& t : dokumentySprzedazy)
            liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = :NR)")
                          .arg(QLatin1String(t.tabela), QLatin1String(t.numer));
        sql = QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczby.join(QStringLiteral(" + ")));
    } else if (kolumna.compare(QLatin1String("NR_ZAK"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE WHERE NR_FAKTURY = :NR");
    }
    if (sql.isEmpty() || !wzor.toLower().contains(QLatin1String("#n")))
        return licznik;
    try {
        QString poprzedni;
        for (int l = licznik; l < licznik + 100000; ++l) {
            const QString numer = numer_faktury(l, data, wzor) + sufiks;
            // A pattern that gives the same text for every counter has nothing free to offer.
            if (numer == poprzedni)
                return licznik;
            if (engine.DB->selectValue(sql, {{QStringLiteral("NR"), numer}}).toInt() == 0)
                return l;
            poprzedni = numer;
        }
    } catch (const std::exception&) {
        // Without the documents the counter's own number is the best proposal.
    }
    return licznik;
}
