#include "data/Naleznosc.h"

#include "common/Util.h"
#include "data/TabelaStawek.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"

std::optional<Naleznosc> NaleznoscFaktury(k7::db::Connection& db, const QString& numer, bool zWplatamiKP)
{
    k7::db::Query q(&db);
    q.setSql(zWplatamiKP ? QStringLiteral("SELECT WPLACONO_KP, POZOSTALO_KP FROM V_NALEZNOSCI "
                                          "WHERE NR_DOKUMENTU = :NR ORDER BY KONCOWA")
                         : QStringLiteral("SELECT WPLACONO, POZOSTALO FROM V_NALEZNOSCI "
                                          "WHERE NR_DOKUMENTU = :NR ORDER BY KONCOWA"));
    q.paramByName(QStringLiteral("NR"))->setAsString(numer);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Naleznosc{q.field(0)->asFloat(), q.field(1)->asFloat()};
}

bool CosDoZaplaty(const Naleznosc& n)
{
    return n.pozostalo >= 0.005;
}

double ZostaloWZlotych(double bruttoZl, double brutto, double zostalo, double kurs, int przelicznik)
{
    if (zostalo < 0.005)
        return 0;
    return Zaokraglij(bruttoZl - WZlotych(brutto - zostalo, kurs, przelicznik), 2);
}
