#include "data/Naleznosc.h"

#include "common/Util.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"

#include <algorithm>

Naleznosc PoliczNaleznosc(const SkladnikiNaleznosci& s, bool zWplatamiKP)
{
    const double zFaktura = s.wplacono.value_or(0);
    const double poWplacie = s.pozostalo ? *s.pozostalo : std::max(0.0, s.brutto - zFaktura);
    // A correction larger than what is left owes the buyer money; it asks nothing more of him.
    const double due = std::max(0.0, Zaokraglij(poWplacie + s.korekty, 4));
    const double kp = zWplatamiKP ? Zaokraglij(s.wplatyKP, 4) : 0.0;
    // A receipt holds what the client handed over, change included: it pays at most what is due.
    if (kp > due)
        return {Zaokraglij(zFaktura + due, 4), 0.0};
    return {Zaokraglij(zFaktura + kp, 4), Zaokraglij(due - kp, 4)};
}

std::optional<SkladnikiNaleznosci> CzytajSkladnikiNaleznosci(k7::db::Connection& db, const QString& numer)
{
    k7::db::Query q(&db);
    q.setSql(QStringLiteral("SELECT F.BRUTTO, F.WPLACONO, F.POZOSTALO, "
                            "(SELECT SUM(KP.KWOTA) FROM KP WHERE KP.FAKTURA = F.NR_FAKTURY), "
                            "(SELECT SUM(K.BRUTTO) FROM FAKTURY_KORYG K WHERE K.NR_FAKTURY = F.NR_FAKTURY) "
                            "FROM FAKTURY F WHERE F.NR_FAKTURY = :NR"));
    q.paramByName(QStringLiteral("NR"))->setAsString(numer);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto opcja = [&](int i) -> std::optional<double> {
        if (q.field(i)->isNull())
            return std::nullopt;
        return q.field(i)->asFloat();
    };
    SkladnikiNaleznosci s;
    s.brutto = q.field(0)->asFloat();
    s.wplacono = opcja(1);
    s.pozostalo = opcja(2);
    s.wplatyKP = q.field(3)->asFloat();
    s.korekty = q.field(4)->asFloat();
    return s;
}

std::optional<Naleznosc> NaleznoscFaktury(k7::db::Connection& db, const QString& numer, bool zWplatamiKP)
{
    const std::optional<SkladnikiNaleznosci> s = CzytajSkladnikiNaleznosci(db, numer);
    if (!s)
        return std::nullopt;
    return PoliczNaleznosc(*s, zWplatamiKP);
}

bool CosDoZaplaty(const Naleznosc& n)
{
    return n.pozostalo >= 0.005;
}
