#pragma once

// The invoices the benchmarks fill their databases with: invoice i of the run, with ten lines, one
// seller and one contractor, and the raw Qt SQL path that writes them.

#include "bench/BenchCommon.h"
#include "platform/dataset/Connection.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <algorithm>

namespace bench {

inline constexpr int LiniiNaFakture = 10;
inline const QDate PoczatekRoku(2025, 1, 1);
inline const QDate KoniecRoku(2025, 12, 31);
// The values of one invoice and its lines, the same for both paths.
struct Faktura
{
    QString nr;
    QDate data;
    double netto, vat, brutto;
};

inline Faktura DaneFaktury(int i)
{
    Faktura f;
    f.nr = QStringLiteral("%1/%2/2025").arg(i + 1).arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
    f.data = PoczatekRoku.addDays(i % 365);
    f.netto = LiniiNaFakture * 30.0;
    f.vat = LiniiNaFakture * 6.9;
    f.brutto = f.netto + f.vat;
    return f;
}

// Seller and contractor that every invoice names, so the register's joins find rows.
inline void Kontrahenci(k7::db::Connection& db)
{
    db.execSql(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA) VALUES (:I, :F)"),
               {{"I", "Firma"}, {"F", QString::fromUtf8("Firma Sp. z o.o.")}});
    db.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP) VALUES (:I, :F, :N)"),
               {{"I", "Klient"}, {"F", QString::fromUtf8("Klient Łódź")}, {"N", "123-456-78-90"}});
}

inline void Wykonaj(QSqlQuery& q)
{
    if (!q.exec())
        bench::fail(q.lastError().text());
}

const QString SqlFaktury = QStringLiteral(
    "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, "
    "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, NUMERFAKT, WPLACONO, POZOSTALO, "
    "MIEJSCE_WYST, WALUTA, KURS, LICZOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?)");
const QString SqlPozycji = QStringLiteral(
    "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, BRUTTO, "
    "RABATPR, WYDANO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The same invoices through QSqlQuery prepared statements of the raw driver.
// Every `naTransakcje` invoices are committed together (1: each in a transaction of its own).
inline double WypelnijSurowo(QSqlDatabase& db, int od, int doN, int naTransakcje = 1)
{
    QElapsedTimer t;
    t.start();
    for (int blok = od; blok < doN; blok += naTransakcje) {
        if (!db.transaction())
            bench::fail(db.lastError().text());
        // A prepared statement belongs to the transaction it was prepared in.
        QSqlQuery F(db), P(db);
        if (!F.prepare(SqlFaktury) || !P.prepare(SqlPozycji))
            bench::fail(F.lastError().text() + P.lastError().text());
        for (int i = blok; i < std::min(doN, blok + naTransakcje); ++i) {
            const Faktura f = DaneFaktury(i);
            const QVariantList v{f.nr,
                                 "Firma",
                                 "Klient",
                                 0,
                                 f.netto,
                                 f.vat,
                                 f.brutto,
                                 f.data,
                                 f.data.addDays(14),
                                 f.data,
                                 "14 dni",
                                 "przelewem",
                                 1,
                                 i + 1,
                                 0.0,
                                 f.brutto,
                                 QString::fromUtf8("Kraków"),
                                 "PLN",
                                 1.0,
                                 "netto"};
            for (int k = 0; k < v.size(); ++k)
                F.bindValue(k, v[k]);
            Wykonaj(F);
            for (int lp = 1; lp <= LiniiNaFakture; ++lp) {
                const QVariantList w{f.nr, lp,   QString::fromUtf8("Usługa nr %1").arg(lp),
                                     3.0,  "23", "szt.",
                                     30.0, 10.0, 6.9,
                                     36.9, 0.0,  0};
                for (int k = 0; k < w.size(); ++k)
                    P.bindValue(k, w[k]);
                Wykonaj(P);
            }
        }
        F.finish();
        P.finish();
        if (!db.commit())
            bench::fail(db.lastError().text());
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace bench
