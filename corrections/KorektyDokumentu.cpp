#include "corrections/KorektyDokumentu.h"

#include "common/Util.h"
#include "corrections/WyliczeniaKorekty.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"

#include <vector>

StanPrzedKorekta UwzglednijWczesniejszeKorekty(k7::db::Connection& db, const QString& korygowana,
                                               const QString& biezaca, StanPrzedKorekta stan)
{
    k7::db::Query q(&db, QStringLiteral("SELECT NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO "
                                        "FROM FAKTURY_KORYG WHERE NR_FAKTURY = :NR"));
    q.paramByName(QStringLiteral("NR"))->setAsString(korygowana);
    q.open();
    std::vector<ZapisanaKorekta> korekty;
    for (q.first(); !q.eof(); q.next()) {
        const auto f = [&](int i) { return q.field(i); };
        korekty.push_back(
            {f(0)->asString(), f(1)->asDate(), {f(2)->asFloat(), f(3)->asFloat(), f(4)->asFloat()}});
    }
    q.close();
    stan.poprzednia.clear();
    // A further correction corrects the state the earlier ones left, so that no difference counts twice.
    for (const ZapisanaKorekta& k : WczesniejszeKorekty(std::move(korekty), biezaca)) {
        stan.netto = Zaokraglij(stan.netto + k.roznica.netto, 4);
        stan.vat = Zaokraglij(stan.vat + k.roznica.vat, 4);
        stan.brutto = Zaokraglij(stan.brutto + k.roznica.brutto, 4);
        stan.poprzednia = k.numer;
    }
    return stan;
}
