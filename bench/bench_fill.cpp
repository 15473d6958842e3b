// Fills a database with invoices of ten lines through the data module's tables, and a second database
// with the same rows through the raw Qt SQL driver, then reads a year of the VAT register.
//
//   bench_fill [--n N] [--dir DIR]
//
// Prints one "key value" line per figure (times in milliseconds); "ratio" (data-set layer time per
// invoice divided by the raw driver's) comes last.

#include "bench/BenchCommon.h"
#include "bench/DaneFaktur.h"
#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using namespace bench;

// Positional marks suit the raw driver; the layer's query in main names them :OD and :DO. Both
// must keep the same view and the same range, or the two register times no longer measure the same
// work. BETWEEN takes in both end dates.
const QString SqlRejestru =
    QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_VATN WHERE DATA_WYSTAWIENIA BETWEEN ? AND ?");

// CPU time of the whole process (the embedded engine runs inside it), in milliseconds.
double CzasProcesora()
{
    // Wall time counts waiting for the disk, this clock does not, so the two figures together show
    // how much of an invoice is computing.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined: 2 s and 500000000 ns give 2500 ms.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Each figure is flushed at once, so a reader on a pipe gets it without waiting for the end of the
// program.
void Wypisz(const char* klucz, double wartosc)
{
    std::printf("%s %.4f\n", klucz, wartosc);
    std::fflush(stdout);
}

// Invoices [od, do) through the data module's tables, each in a transaction of its own.
double WypelnijWarstwa(TForm_Engine_FireBird& E, int od, int doN)
{
    k7::db::Table& F = *E.Faktury;
    k7::db::Table& P = *E.Wyst_pozycje;
    QElapsedTimer t;
    t.start();
    for (int i = od; i < doN; ++i) {
        const Faktura f = DaneFaktury(i);
        // The header and its ten lines share one commit, as in WypelnijSurowo with its default of
        // one invoice per transaction. Equal numbers of commits keep the ratio fair.
        E.DB->startTransaction(k7::db::Connection::Isolation::Snapshot);
        try {
            F.append();
            // The fields and values repeat the column list of SqlFaktury and the values bound
            // there; a change on one side needs the same change on the other.
            F.fieldByName("NR_FAKTURY")->setAsString(f.nr);
            F.fieldByName("ID_SPRZEDAWCY")->setAsString("Firma");
            F.fieldByName("ID_KONTRAHENTA")->setAsString("Klient");
            F.fieldByName("RODZAJ")->setAsInteger(0);
            F.fieldByName("NETTO")->setAsFloat(f.netto);
            F.fieldByName("WARTOSCVAT")->setAsFloat(f.vat);
            F.fieldByName("BRUTTO")->setAsFloat(f.brutto);
            F.fieldByName("DATA_WYST")->setAsDate(f.data);
            F.fieldByName("DATA_PL")->setAsDate(f.data.addDays(14));
            F.fieldByName("DATA_SP")->setAsDate(f.data);
            F.fieldByName("TERMIN_PL")->setAsString("14 dni");
            F.fieldByName("FORMA_PL")->setAsString("przelewem");
            F.fieldByName("ZAPLACONA")->setAsInteger(1);
            F.fieldByName("NUMERFAKT")->setAsInteger(i + 1);
            F.fieldByName("WPLACONO")->setAsFloat(0);
            F.fieldByName("POZOSTALO")->setAsFloat(f.brutto);
            F.fieldByName("MIEJSCE_WYST")->setAsString("Kraków");
            F.fieldByName("WALUTA")->setAsString("PLN");
            F.fieldByName("KURS")->setAsFloat(1);
            F.fieldByName("LICZOD")->setAsString("netto");
            F.post();
            // The lines add up to the header: ten times 30 net and 6.9 VAT make 300 and 69, which
            // is the 369 in f.brutto.
            for (int lp = 1; lp <= LiniiNaFakture; ++lp) {
                P.append();
                P.fieldByName("NR_FAKTURY")->setAsString(f.nr);
                P.fieldByName("LP")->setAsInteger(lp);
                P.fieldByName("NAZWA")->setAsString(QString::fromUtf8("Usługa nr %1").arg(lp));
                P.fieldByName("ILOSC")->setAsFloat(3);
                P.fieldByName("VAT")->setAsString("23");
                P.fieldByName("JM")->setAsString("szt.");
                P.fieldByName("NETTO")->setAsFloat(30);
                P.fieldByName("NETTO_JEDN")->setAsFloat(10);
                P.fieldByName("KWOTAVAT")->setAsFloat(6.9);
                P.fieldByName("BRUTTO")->setAsFloat(36.9);
                P.fieldByName("RABATPR")->setAsFloat(0);
                P.fieldByName("WYDANO")->setAsInteger(0);
                P.post();
            }
            E.DB->commit();
        } catch (...) {
            // Undoes the half-written invoice, then passes the exception on to main, which ends
            // the run; a partial fill yields no timings.
            E.DB->rollback();
            throw;
        }
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The minimum of 1 matters below, where the totals are divided by n.
    const bench::Args argumenty = bench::parseArgs(100000, 1);
    const int n = argumenty.n;
    const QString katalog = argumenty.dir;
    const QString warstwa = QDir(katalog).filePath(QStringLiteral("warstwa"));
    const QString surowa = QDir(katalog).filePath(QStringLiteral("surowa"));
    // A rerun with the same --dir must not meet the databases of the last one. Only these two
    // subfolders are emptied; whatever else the folder holds stays.
    QDir(warstwa).removeRecursively();
    QDir(surowa).removeRecursively();
    QDir().mkpath(warstwa);
    QDir().mkpath(surowa);

    try {
        // Both databases start as the same upgraded file with one seller and one contractor.
        UstawKatalogProgramu(warstwa);
        if (!UtworzBazy(warstwa))
            bench::fail(QStringLiteral("cannot create the databases"));
        {
            // Both connections live only in this block, so they are gone before the file is
            // copied.
            k7::db::Connection db(TForm_Engine_FireBird::SciezkaBazy());
            k7::db::Connection db2(TForm_Engine_FireBird::SciezkaBazyRoboczej());
            db.open();
            db2.open();
            if (AktualizujBaze(db, db2, KatalogProgramu() + QStringLiteral("Kalvento7.ini")) !=
                AktualnaWersjaBazy)
                bench::fail(QStringLiteral("the schema upgrade did not finish"));
            // Added before the copy, so both databases hold the "Firma" and "Klient" rows that the
            // invoices refer to.
            Kontrahenci(db);
        }
        const QString plikSurowy = QDir(surowa).filePath(QStringLiteral("Kalvento7.fdb"));
        // QFile::copy refuses to overwrite, which is why the target folder had to be emptied
        // first.
        if (!QFile::copy(TForm_Engine_FireBird::SciezkaBazy(), plikSurowy))
            bench::fail(QStringLiteral("cannot copy the database"));

        std::printf("n %d\n", n);
        double msWarstwa = 0, msSurowo = 0, msRejestr = 0, msRejestrSurowo = 0, cpuWarstwa = 0, cpuSurowo = 0;
        int wiersze = 0;
        {
            // The figures are declared outside this block because the data module ends with it and
            // they are printed afterwards.
            TForm_Engine_FireBird E;
            E.DB->open();
            E.Faktury->open();
            E.Wyst_pozycje->open();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("surowa"));
            db.setDatabaseName(plikSurowy);
            db.setUserName(QStringLiteral("SYSDBA"));
            // Connection options count only when set before open(). The character set lets the
            // Polish letters in the rows pass as UTF-8.
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            if (!db.open())
                bench::fail(db.lastError().text());

            // The two paths take turns in small blocks, so that both meet the same load of the disk
            // (every commit waits for it) and of the machine.
            constexpr int Blok = 50;
            // The last block may be short: n = 120 gives 0-50, 50-100 and 100-120. Both paths get
            // the same range, so they write the same invoices.
            for (int od = 0; od < n; od += Blok) {
                const int doN = std::min(n, od + Blok);
                const double c0 = CzasProcesora();
                msWarstwa += WypelnijWarstwa(E, od, doN);
                // One reading ends the layer's share and starts the raw one. The clock covers the
                // whole process, so the shares can be told apart only because the paths run one
                // after the other.
                const double c1 = CzasProcesora();
                msSurowo += WypelnijSurowo(db, od, doN);
                cpuWarstwa += c1 - c0;
                cpuSurowo += CzasProcesora() - c1;
            }

            // The same year of the register read raw, every column of every row.
            {
                QElapsedTimer t;
                t.start();
                QSqlQuery q(db);
                // Has to be set before the query runs; it spares the driver from keeping rows that
                // have been passed.
                q.setForwardOnly(true);
                if (!q.prepare(SqlRejestru))
                    bench::fail(q.lastError().text());
                q.bindValue(0, PoczatekRoku);
                q.bindValue(1, KoniecRoku);
                Wykonaj(q);
                const int kolumny = q.record().count();
                // The values are thrown away; asking for each one makes the driver deliver every
                // column, not just step over the rows.
                while (q.next())
                    for (int k = 0; k < kolumny; ++k)
                        q.value(k);
                msRejestrSurowo = double(t.nsecsElapsed()) / 1e6;
            }
            db.close();
            // removeDatabase expects no live copy of the connection. The query went with its block
            // above, and this assignment drops the last handle.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("surowa"));

            k7::db::Query& R = *E.R_Q1;
            // The query belongs to the data module, so it is closed before its text is replaced.
            R.close();
            R.setSql(QStringLiteral(
                "SELECT * FROM V_REJESTR_FAKTUR_VATN WHERE DATA_WYSTAWIENIA BETWEEN :OD AND :DO"));
            R.paramByName(QStringLiteral("OD"))->setAsDate(PoczatekRoku);
            R.paramByName(QStringLiteral("DO"))->setAsDate(KoniecRoku);
            QElapsedTimer t;
            t.start();
            R.open();
            // Counting is inside the timed part, so the figure covers opening the result and
            // finding its number of rows.
            wiersze = R.recordCount();
            msRejestr = double(t.nsecsElapsed()) / 1e6;
            R.close();
        }

        Wypisz("layer_fill_ms", msWarstwa);
        Wypisz("raw_fill_ms", msSurowo);
        Wypisz("layer_invoice_ms", msWarstwa / n);
        Wypisz("raw_invoice_ms", msSurowo / n);
        Wypisz("layer_invoice_cpu_ms", cpuWarstwa / n);
        Wypisz("raw_invoice_cpu_ms", cpuSurowo / n);
        std::printf("register_rows %d\n", wiersze);
        Wypisz("register_year_ms", msRejestr);
        Wypisz("register_year_raw_ms", msRejestrSurowo);
        // Above 1 the layer is the slower path: 300 ms against 200 ms gives 1.5. Dividing the
        // totals equals dividing the times per invoice, as n cancels out.
        Wypisz("ratio", msWarstwa / msSurowo);
    } catch (const std::exception& e) {
        // fail() exits with code 1, so the return below is reached only after every figure has
        // been printed.
        bench::fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
