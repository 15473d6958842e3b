#pragma once

// Stored advance invoices written as their save writes them, by plain parameterised INSERTs.

#include "data/PodzialZaliczki.h"
#include "platform/dataset/Connection.h"

#include <QDate>
#include <QString>

#include <vector>

namespace zaliczkitest {

struct Linia
{
    const char* vat;
    double netto, kwotaVat;
};

// The lines of a stored document numbered from 1, each gross its net plus its VAT.
inline void linieDokumentu(k7::db::Connection& db, const QString& tabela, const QString& kolumnaNumeru,
                           const QString& nr, const std::vector<Linia>& linie)
{
    int lp = 0;
    for (const Linia& l : linie)
        db.execSql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + kolumnaNumeru +
                       QStringLiteral(", LP, NAZWA, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, :LP, 'towar', "
                                      ":VAT, :N, :KV, :B)"),
                   {{"NR", nr},
                    {"LP", ++lp},
                    {"VAT", QString::fromUtf8(l.vat)},
                    {"N", l.netto},
                    {"KV", l.kwotaVat},
                    {"B", l.netto + l.kwotaVat}});
}

// A stored advance invoice as its save writes it: the whole order's lines and totals, its rows per
// rate, the amount paid with it, the advance it follows (empty for the first) and whether it settles the
// chain.
inline void zaliczka(k7::db::Connection& db, const QString& nr, const QDate& data,
                     const std::vector<Linia>& linie, double wplacono, const QString& poprzednia = {},
                     bool koncowa = false)
{
    double n = 0, v = 0;
    for (const Linia& l : linie) {
        n += l.netto;
        v += l.kwotaVat;
    }
    db.execSql(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, "
                              "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, KURS, WPLACONO, POZOSTALO, "
                              "NR_POD, KONCOWA) VALUES (:NR, 'O''Brien', 'KLIENT', 6, :N, :V, :B, :D, :D, "
                              "1, :W, :P, :POD, :K)"),
               {{"NR", nr},
                {"N", n},
                {"V", v},
                {"B", n + v},
                {"D", data},
                {"W", wplacono},
                {"P", n + v - wplacono},
                {"POD", poprzednia},
                {"K", koncowa ? 1 : 0}});
    linieDokumentu(db, QStringLiteral("WYST_POZYCJE_ZAL"), QStringLiteral("NR_F_ZAL"), nr, linie);
    // Its rows per rate, as the save stores them; a final settlement inserted before its advances deducts
    // them as if saved after them.
    db.execSql(
        QStringLiteral("DELETE FROM ZALICZKI_STAWKI WHERE NR_F_ZAL IN (SELECT NR_F_ZAL FROM FAKTURY_ZAL "
                       "WHERE KONCOWA = 1)"));
    UzupelnijZaliczki(db);
}

} // namespace zaliczkitest
