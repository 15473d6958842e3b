// The register's basic list on N invoices of ten lines (bench_fill's invoices): the first screen of
// the list in its start-up order, the move to the last row, a period filter, a title-click sort and
// the search for a sold item's name, each through the program's statements, data set and grid, and
// the same SQL run raw through Qt SQL in the same run, reading the same rows.
//
//   bench_register [--n N] [--dir DIR]
//
// Prints one "key value" line per figure (milliseconds): for each step the program's time through the
// data set, the raw time and the time until the grid has painted its first screen; "ratio" (the largest
// of the program's data times divided by the raw time of the same step) comes last.

#include "bench/BenchCommon.h"
#include "bench/DaneFaktur.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/DataGrid.h"
#include "register/ListyRejestru.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

void Wypisz(const char* klucz, double wartosc)
{
    std::printf("%s %.1f\n", klucz, wartosc);
    std::fflush(stdout);
}

// The raw driver: the statement with its values, then `wiersze` rows read, every column
// (all the rows when wiersze < 0).
double Surowo(QSqlDatabase& db, const ZapytanieSql& z, int wiersze)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Named parameters as the layer binds them: in order of appearance, as "?".
    QString sql = z.sql;
    QVariantList wartosci;
    static const QRegularExpression nazwa(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = nazwa.globalMatch(z.sql); it.hasNext();) {
        const auto m = it.next();
        wartosci << z.parametry.value(m.captured(1).toUpper());
    }
    sql.replace(nazwa, QStringLiteral("?"));
    if (!q.prepare(sql))
        bench::fail(q.lastError().text());
    for (int i = 0; i < wartosci.size(); ++i)
        q.bindValue(i, wartosci[i]);
    bench::Wykonaj(q);
    const int kolumny = q.record().count();
    int n = 0;
    while ((wiersze < 0 || n < wiersze) && q.next()) {
        for (int k = 0; k < kolumny; ++k)
            q.value(k);
        ++n;
    }
    q.finish();
    return double(t.nsecsElapsed()) / 1e6;
}

// The program: the list's statement opened through the data set (the same rows the raw path reads),
// then the first screen painted in the grid. Returns both times and the rows the open read.
std::tuple<double, double, int> Program(QApplication& app, k7::db::Query& l, k7::DataGrid& g,
                                        const ZapytanieSql& z)
{
    QElapsedTimer t;
    t.start();
    UstawZapytanie(l, z);
    l.open();
    const double otwarcie = double(t.nsecsElapsed()) / 1e6;
    const int wiersze = l.fetchedRowCount();
    g.viewport()->repaint();
    app.processEvents();
    return {otwarcie, double(t.nsecsElapsed()) / 1e6, wiersze};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bench::Args argumenty = bench::parseArgs(100000, 10);
    const int n = argumenty.n;
    const QString katalog = argumenty.dir;
    std::printf("n %d\n", n);
    try {
        UstawKatalogProgramu(katalog);
        const bool gotowa = QFile::exists(TForm_Engine_FireBird::SciezkaBazy()) &&
                            QFile::exists(katalog + QStringLiteral("n.txt")) && [&] {
                                QFile f(katalog + QStringLiteral("n.txt"));
                                return f.open(QIODevice::ReadOnly) && f.readAll().toInt() == n;
                            }();
        if (!gotowa) {
            // A run on a folder filled before for the same N reuses its invoices.
            for (const QString& plik : QDir(katalog).entryList({QStringLiteral("*.fdb")}))
                QFile::remove(katalog + plik);
            QElapsedTimer t;
            t.start();
            bench::upgradedDatabases(katalog);
            {
                k7::db::Connection db(TForm_Engine_FireBird::SciezkaBazy());
                db.open();
                bench::Kontrahenci(db);
                QSqlDatabase s = db.sqlDatabase();
                bench::WypelnijSurowo(s, 0, n, 1000);
            }
            QFile f(katalog + QStringLiteral("n.txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray::number(n));
            Wypisz("fill_ms", t.elapsed());
        }

        TForm_Engine_FireBird E;
        E.DB->open();
        k7::db::Query& l = *E.L_Faktury;
        k7::DataGrid g;
        g.resize(1200, 700);
        g.setDataSource(E.DS_LFaktury);
        g.show();
        app.processEvents();

        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("surowa"));
        raw.setDatabaseName(TForm_Engine_FireBird::SciezkaBazy());
        raw.setUserName(QStringLiteral("SYSDBA"));
        raw.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        // The embedded engine serves both connections inside this process.
        if (!raw.open())
            bench::fail(raw.lastError().text());

        const QString startowy = *PorzadekTytulu(0, QStringLiteral("Data wyst."));
        FiltrFaktur okres;
        okres.wlaczony = true;
        okres.od = QDate(2025, 3, 1);
        okres.do_ = QDate(2025, 3, 31);
        struct Krok
        {
            const char* nazwa;
            ZapytanieSql z;
        };
        const Krok kroki[] = {
            {"first_screen", ZapytanieFaktur(FiltrFaktur{}, startowy)},
            {"period_filter", ZapytanieFaktur(okres, startowy)},
            {"title_sort",
             ZapytanieFaktur(FiltrFaktur{}, *PorzadekTytulu(0, QStringLiteral("Wartość brutto")))},
            {"item_search",
             {QStringLiteral(
                  "SELECT * FROM FAKTURY WHERE NR_FAKTURY IN (SELECT NR_FAKTURY FROM WYST_POZYCJE WHERE "
                  "NAZWA LIKE :T ESCAPE '\\') ORDER BY NR_FAKTURY"),
              {{QStringLiteral("T"), WzorzecZawiera(QString::fromUtf8("Usługa nr 7"))}}}},
        };
        // Warm the engine's cache once, so that neither path pays the first read of the file.
        Surowo(raw, kroki[0].z, -1);

        double najgorszy = 0;
        for (const Krok& k : kroki) {
            // The better of three runs of each path, taking turns.
            double p = 1e18, ekran = 1e18, s = 1e18;
            for (int proba = 0; proba < 3; ++proba) {
                const auto [otwarcie, zEkranem, wiersze] = Program(app, l, g, k.z);
                p = std::min(p, otwarcie);
                ekran = std::min(ekran, zEkranem);
                s = std::min(s, Surowo(raw, k.z, wiersze));
            }
            Wypisz(qPrintable(QStringLiteral("%1_ms").arg(QLatin1String(k.nazwa))), p);
            Wypisz(qPrintable(QStringLiteral("%1_raw_ms").arg(QLatin1String(k.nazwa))), s);
            Wypisz(qPrintable(QStringLiteral("%1_painted_ms").arg(QLatin1String(k.nazwa))), ekran);
            najgorszy = std::max(najgorszy, p / s);
        }
        // The last row: the list opened in its start-up order and moved to its end, every row read;
        // raw, the statement and every row.
        {
            double p = 1e18, s = 1e18;
            for (int proba = 0; proba < 3; ++proba) {
                QElapsedTimer t;
                t.start();
                UstawZapytanie(l, kroki[0].z);
                l.open();
                l.last();
                g.viewport()->repaint();
                app.processEvents();
                p = std::min(p, double(t.nsecsElapsed()) / 1e6);
                s = std::min(s, Surowo(raw, kroki[0].z, -1));
            }
            std::printf("rows %d\n", l.recordCount());
            Wypisz("last_row_ms", p);
            Wypisz("last_row_raw_ms", s);
            najgorszy = std::max(najgorszy, p / s);
        }
        // The data module's FAKTURY table following the list to its newest invoice (the first move of
        // the list positions it; later moves find the rows already read).
        {
            QElapsedTimer t;
            t.start();
            E.Faktury->setIndexFieldNames(QStringLiteral("DATA_WYST DESC"));
            E.Faktury->open();
            E.Faktury->locate(QStringLiteral("NR_FAKTURY"), bench::DaneFaktury(n - 1).nr);
            Wypisz("table_follow_first_ms", double(t.nsecsElapsed()) / 1e6);
            t.restart();
            E.Faktury->locate(QStringLiteral("NR_FAKTURY"), bench::DaneFaktury(n / 2).nr);
            Wypisz("table_follow_next_ms", double(t.nsecsElapsed()) / 1e6);
        }
        l.close();
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("surowa"));
        Wypisz("ratio", najgorszy);
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
