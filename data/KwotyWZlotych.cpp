/*
 * Gives złoty amounts per rate, per set of rows and per document. A correction's rows are
 * converted here from its stored differences, while for whole documents the database adds up złoty
 * amounts already stored per rate. Totals come from adding rows, so they agree with the rows they
 * stand under.
 */
#include "data/KwotyWZlotych.h"

#include "common/Util.h"
#include "data/TabelaStawek.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"

std::vector<SumaStawki> StawkiKorektyWZlotych(k7::db::Connection& db, const QString& nrKorekty,
                                              std::optional<double> kurs, int przelicznik)
{
    const double k = kurs.value_or(1);
    std::vector<SumaStawki> wiersze;
    for (const QVariantList& w : WierszeZapytania(
             db,
             QStringLiteral(
                 "SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI WHERE NR_F_KORYG = ? ORDER BY LP"),
             {nrKorekty}, 4)) {
        SumaStawki s{w[0].toString().trimmed(), w[1].toDouble(), w[2].toDouble(), w[3].toDouble()};
        s.nettoZl = WZlotych(s.netto, k, przelicznik);
        s.vatZl = WZlotych(s.vat, k, przelicznik);
        // Added, not converted: at 4.3333 for a unit of 1, net 10.01 gives 43.38 and VAT 2.30
        // gives 9.97, so the gross is 53.35, where converting 12.31 would give 53.34.
        s.bruttoZl = Zaokraglij(s.nettoZl + s.vatZl, 2);
        wiersze.push_back(s);
    }
    return wiersze;
}

SumaStawki SumaWierszyStawek(const std::vector<SumaStawki>& wiersze)
{
    SumaStawki r;
    for (const SumaStawki& w : wiersze) {
        r.netto += w.netto;
        r.vat += w.vat;
        r.brutto += w.brutto;
        r.nettoZl += w.nettoZl;
        r.vatZl += w.vatZl;
        r.bruttoZl += w.bruttoZl;
    }
    // The rows are whole grosze: the sums are rounded only against the binary error of adding them.
    for (double* v : {&r.netto, &r.vat, &r.brutto, &r.nettoZl, &r.vatZl, &r.bruttoZl})
        *v = Zaokraglij(*v, 2);
    return r;
}

QHash<QString, SumaStawki> ZloteDokumentow(k7::db::Connection& db, Rodzina rodzina)
{
    QHash<QString, SumaStawki> sumy;
    for (const QVariantList& w : WierszeZapytania(
             db,
             QStringLiteral("SELECT NR_DOKUMENTU, SUM(NETTO_ZL), SUM(KWOTAVAT_ZL), SUM(BRUTTO_ZL) FROM "
                            "STAWKI_DOKUMENTU WHERE RODZINA = ? GROUP BY NR_DOKUMENTU"),
             {int(rodzina)}, 4)) {
        // Only the złoty amounts are filled in; a document without rate rows gets no entry.
        SumaStawki s;
        s.nettoZl = w[1].toDouble();
        s.vatZl = w[2].toDouble();
        s.bruttoZl = w[3].toDouble();
        sumy.insert(w[0].toString(), s);
    }
    return sumy;
}
