#include "data/Naleznosc.h"

#include "common/Util.h"
#include "data/OdnowaLancucha.h"
#include "data/SchemaWidoki.h"
#include "data/TabelaStawek.h"
#include "data/ZapytanieSql.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"

#include <algorithm>

std::optional<Naleznosc> NaleznoscFaktury(k7::db::Connection& db, const QString& numer, bool zWplatamiKP)
{
    k7::db::Query q(&db);
    if (zWplatamiKP)
        // An invoice's receipts and what it asks before them, beside the view's figures; a final
        // settlement has no FAKTURY row and nothing to give back here.
        q.setSql(
            QStringLiteral("SELECT N.WPLACONO_KP, N.POZOSTALO_KP, %1, %2, COALESCE(F.KURS, 1), "
                           "COALESCE(F.PRZELICZNIK, 1) FROM V_NALEZNOSCI N LEFT JOIN FAKTURY F ON "
                           "F.NR_FAKTURY = N.NR_DOKUMENTU AND N.KONCOWA = 0 "
                           "WHERE N.NR_DOKUMENTU = :NR ORDER BY N.KONCOWA")
                .arg(SumaWplatKP(QStringLiteral("F.NR_FAKTURY")), DoZaplatyFaktury(QStringLiteral("F"))));
    else
        q.setSql(QStringLiteral("SELECT WPLACONO, POZOSTALO FROM V_NALEZNOSCI "
                                "WHERE NR_DOKUMENTU = :NR ORDER BY KONCOWA"));
    q.paramByName(QStringLiteral("NR"))->setAsString(numer);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Naleznosc n{q.field(0)->asFloat(), q.field(1)->asFloat()};
    if (zWplatamiKP && !q.field(3)->isNull()) {
        const double nadwyzka = Zaokraglij(q.field(2)->asFloat() - q.field(3)->asFloat(), 2);
        if (nadwyzka >= 0.005) {
            n.doZwrotu = nadwyzka;
            n.doZwrotuZl = WZlotych(nadwyzka, q.field(4)->asFloat(), std::max(1, q.field(5)->asInteger()));
            // The view counts the receipts up to what is due; the pane states what they hold.
            n.wplacono = Zaokraglij(n.wplacono + nadwyzka, 2);
        }
    }
    return n;
}

std::optional<double> NaleznoscBezWplatyKP(k7::db::Connection& db, const QString& numer, const QString& kp)
{
    const std::optional<Naleznosc> n = NaleznoscFaktury(db, numer);
    if (!n)
        return std::nullopt;
    // Ticked paid by hand: the user's word that nothing is due, whatever the receipts hold, as for a new one.
    const std::optional<QVariantList> znak = WierszZapytania(
        db, QStringLiteral("SELECT ZAPLACONA, ZAPLACONA_ZRODLO FROM FAKTURY WHERE NR_FAKTURY = ?"), {numer},
        2);
    if (znak && (*znak)[0].toInt() == 0 && !(*znak)[0].isNull() && ZaplaconaRecznie((*znak)[0], (*znak)[1]))
        return 0.0;
    // What is due counts the receipt, and what the receipts hold over the invoice (to be given back) does
    // not.
    const double stara =
        db.selectValue(QStringLiteral("SELECT KWOTA FROM KP WHERE ID = :ID AND TRIM(FAKTURA) = :NR"),
                       {{QStringLiteral("ID"), kp}, {QStringLiteral("NR"), numer.trimmed()}})
            .toDouble();
    return std::max(0.0, Zaokraglij(n->pozostalo - n->doZwrotu + stara, 2));
}

Naleznosc NaleznoscZakupu(int zaplacona, double wplacono, double pozostalo)
{
    if (zaplacona > 0)
        return {wplacono, pozostalo};
    return {Zaokraglij(wplacono + pozostalo, 4), 0};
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
