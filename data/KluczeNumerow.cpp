#include "data/KluczeNumerow.h"

#include "data/Uskryptysql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/SqlCommand.h"

namespace {

bool maKlucz(k7::db::Connection& db, const KluczNumeru& k)
{
    // A primary key or a unique index of this one column; the catalogue pads its names.
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
                                         "ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                         "WHERE TRIM(I.RDB$RELATION_NAME) = :T AND I.RDB$UNIQUE_FLAG = 1 "
                                         "AND I.RDB$SEGMENT_COUNT = 1 AND TRIM(S.RDB$FIELD_NAME) = :K"),
                          {{QStringLiteral("T"), QString::fromLatin1(k.tabela)},
                           {QStringLiteral("K"), QString::fromLatin1(k.kolumna)}})
               .toInt() > 0;
}

bool maKolumne(k7::db::Connection& db, const KluczNumeru& k)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                         "WHERE TRIM(RDB$RELATION_NAME) = :T AND TRIM(RDB$FIELD_NAME) = :K"),
                          {{QStringLiteral("T"), QString::fromLatin1(k.tabela)},
                           {QStringLiteral("K"), QString::fromLatin1(k.kolumna)}})
               .toInt() > 0;
}

// The numbers of the table stored more than once, in their order.
std::vector<DuplikatNumeru> duplikaty(k7::db::Connection& db, const KluczNumeru& k)
{
    // The names come from the fixed list above, never from typed text.
    const QString sql = QStringLiteral("SELECT %2, COUNT(*) FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 "
                                       "HAVING COUNT(*) > 1 ORDER BY %2")
                            .arg(QLatin1String(k.tabela), QLatin1String(k.kolumna));
    k7::db::Query q(&db, sql);
    q.open();
    std::vector<DuplikatNumeru> wynik;
    for (q.first(); !q.eof(); q.next())
        wynik.push_back({QString::fromLatin1(k.tabela), q.field(0)->asString(), q.field(1)->asInteger()});
    q.close();
    return wynik;
}

} // namespace

const std::vector<KluczNumeru>& KluczeNumerow()
{
    static const std::vector<KluczNumeru> klucze = {
        {"NOTYKSG", "NR_NK", "UQ_NOTYKSG", "noty księgowe"},
        {"FAKTURY", "NR_FAKTURY", "UQ_FAKTURY", "faktury"},
        {"FAKTURY_KORYG", "NR_F_KORYG", "UQ_FAKTURY_KORYG", "faktury korygujące"},
        {"FAKTURY_ZAL", "NR_F_ZAL", "UQ_FAKTURY_ZAL", "faktury zaliczkowe"},
        {"FAKTURY_EXPO", "NR_F_EXPO", "UQ_FAKTURY_EXPO", "faktury eksportowe"},
        {"FAKTURY_PROFORMA", "NR_F_PROFORMA", "UQ_FAKTURY_PROFORMA", "faktury pro forma"},
        {"FAKTURY_NOTY", "NR_NOTY", "UQ_FAKTURY_NOTY", "noty korygujące"},
        {"ZAKUPOWE", "NR_FAKTURY", "UQ_ZAKUPOWE", "faktury zakupowe"},
        {"KSIEGA", "NR_KSIEGA", "UQ_KSIEGA", "wpisy księgi"},
        {"KP", "ID", "UQ_KP", "dowody KP"},
    };
    return klucze;
}

bool BrakKluczaNumeru(k7::db::Connection& db)
{
    for (const KluczNumeru& k : KluczeNumerow())
        if (maKolumne(db, k) && !maKlucz(db, k))
            return true;
    return false;
}

std::vector<DuplikatNumeru> DodajKluczeNumerow(k7::db::Connection& db, k7::db::SqlCommand& update_db)
{
    std::vector<DuplikatNumeru> wszystkie;
    for (const KluczNumeru& k : KluczeNumerow()) {
        if (!maKolumne(db, k) || maKlucz(db, k))
            continue;
        std::vector<DuplikatNumeru> d = duplikaty(db, k);
        if (d.empty()) {
            try {
                update_db.setSql(
                    QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3);")
                        .arg(QLatin1String(k.nazwa), QLatin1String(k.tabela), QLatin1String(k.kolumna)));
                WykonajDDL(update_db);
            } catch (const std::exception&) {
                // Another desk stored a number twice meanwhile: that is told like the others.
                d = duplikaty(db, k);
                if (d.empty())
                    throw;
            }
        }
        wszystkie.insert(wszystkie.end(), d.begin(), d.end());
    }
    db.clearMetadataCache();
    return wszystkie;
}

QString KomunikatDuplikatow(const std::vector<DuplikatNumeru>& duplikaty)
{
    if (duplikaty.empty())
        return {};
    constexpr int Najwyzej = 20; // a box, not a report: the log has every one
    QStringList linie;
    for (int i = 0; i < int(duplikaty.size()) && i < Najwyzej; ++i) {
        const DuplikatNumeru& d = duplikaty[i];
        QString opis = d.tabela;
        for (const KluczNumeru& k : KluczeNumerow())
            if (d.tabela == QLatin1String(k.tabela))
                opis = QString::fromUtf8(k.opis);
        linie << QStringLiteral("%1: numer %2 zapisany %3 razy").arg(opis, d.numer).arg(d.ile);
    }
    if (int(duplikaty.size()) > Najwyzej)
        linie << QStringLiteral("… i %1 innych (pełna lista w pliku output.log)")
                     .arg(duplikaty.size() - Najwyzej);
    return QStringLiteral("W bazie danych te same numery dokumentów zapisano więcej niż raz:\n") +
           linie.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nNic nie zostało usunięte. Dopóki te dokumenty nie zostaną przenumerowane lub "
                          "usunięte, ich tabela nie ma klucza, który nie pozwala zapisać numeru drugi raz. "
                          "Program przypomni o nich przy każdym uruchomieniu.");
}
