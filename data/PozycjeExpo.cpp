/*
 * Copies one row of a data set into an export lines table with a single INSERT. The number,
 * position, tariff code and country come from the arguments, not from the row, so the caller can
 * set them anew.
 */
#include "data/PozycjeExpo.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"

QVariant PoleWiersza(const k7::db::DataSet& linie, int r, const char* pole)
{
    return linie.valueAt(r, linie.fieldByName(QLatin1String(pole))->index());
}

// linie must have the eight fields read through v below. No transaction is opened and no earlier
// line is deleted here; both are left to the caller.
void WstawPozycjeExpo(k7::db::Connection& db, const char* tabela, const k7::db::DataSet& linie, int r,
                      const QVariant& nr, const QVariant& lp, const QVariant& kod, const QVariant& kraj)
{
    const auto v = [&](const char* f) { return PoleWiersza(linie, r, f); };
    // A table name cannot be a bound parameter, so tabela goes into the text itself and must be a
    // constant of the program.
    db.execSql(
        QStringLiteral("INSERT INTO %1 (NR_F_EXPO, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, "
                       "BRUTTO, KODTARYFY, KRAJ) VALUES (:NR, :LP, :NAZWA, :ILOSC, :VAT, :JM, :NETTO, :NJ, "
                       ":KV, :BRUTTO, :KOD, :KRAJ)")
            .arg(QLatin1String(tabela)),
        {{QStringLiteral("NR"), nr},
         {QStringLiteral("LP"), lp},
         {QStringLiteral("NAZWA"), v("NAZWA")},
         {QStringLiteral("ILOSC"), v("ILOSC")},
         {QStringLiteral("VAT"), v("VAT")},
         {QStringLiteral("JM"), v("JM")},
         {QStringLiteral("NETTO"), v("NETTO")},
         {QStringLiteral("NJ"), v("NETTO_JEDN")},
         {QStringLiteral("KV"), v("KWOTAVAT")},
         {QStringLiteral("BRUTTO"), v("BRUTTO")},
         {QStringLiteral("KOD"), kod},
         {QStringLiteral("KRAJ"), kraj}});
}
