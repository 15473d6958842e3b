#pragma once

// The books of the workstation tests: every figure the chains store from their members, and what a clean
// renewal of every chain makes of them.

#include "data/OdnowaLancucha.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/TransactionGuard.h"

#include <QStringList>

namespace k7test {

// Every figure the chains store from their members, one text a row.
inline QStringList Ksiegi(k7::db::Connection& db)
{
    QStringList w;
    for (const char* sql :
         {"SELECT 'F', NR_FAKTURY, NETTO, WARTOSCVAT, BRUTTO, ZAPLACONA, POZOSTALO FROM FAKTURY ORDER BY 2",
          "SELECT 'Z', NR_F_ZAL, NETTO, WARTOSCVAT, BRUTTO, WPLACONO, POZOSTALO FROM FAKTURY_ZAL ORDER BY 2",
          "SELECT 'K', NR_F_KORYG, NETTO, WARTOSCVAT, BRUTTO, KOLEJNOSC, NR_FAKTURY FROM FAKTURY_KORYG ORDER "
          "BY 2",
          "SELECT 'KS', NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI ORDER BY 2, 3",
          "SELECT 'ZS', NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO FROM ZALICZKI_STAWKI ORDER BY 2, 3",
          "SELECT 'SD', RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT FROM STAWKI_DOKUMENTU ORDER BY 2, 3, "
          "4"}) {
        for (const QVariantList& r : WierszeZapytania(db, QString::fromLatin1(sql), {}, 7)) {
            QStringList pola;
            for (const QVariant& v : r)
                pola << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                         : v.toString().trimmed());
            w << pola.join(QLatin1Char(' '));
        }
    }
    return w;
}

// What a clean renewal of every chain makes of the stored figures (rolled back).
inline QStringList KsiegiPoOdnowie(k7::db::Connection& db)
{
    k7::db::TransactionGuard t(db, k7::db::TransactionGuard::Nesting::Refuse,
                               k7::db::Connection::Isolation::ReadCommitted);
    OdnowWszystkieLancuchy(db);
    const QStringList w = Ksiegi(db);
    t.rollback();
    return w;
}

} // namespace k7test
