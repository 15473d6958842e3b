// The upgrade of a local database of N invoices of ten lines from version 40 (what its release left: the
// views, the rate tables, the later columns and indexes not there yet) to the current version, in place
// and on a copy put in place at the end, each from the same file, in turn, in one run.
//
//   bench_upgrade [--n N] [--dir DIR] [--rounds R]
//
// Prints one "key value" line per figure, times in milliseconds (medians over the rounds); "ratio" (the
// upgrade on a copy divided by the upgrade in place) comes last.

#include "bench/BenchCommon.h"
#include "bench/DaneFaktur.h"
#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/KopiaBazy.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList PlikiBaz{QString::fromLatin1(PlikBazyGlownej), QString::fromLatin1(PlikBazyRoboczej),
                           QString::fromLatin1(PlikBazyKodow)};

void kopiujPliki(const QString& z, const QString& doKatalogu)
{
    QDir(doKatalogu).removeRecursively();
    for (const QString& p : PlikiBaz) {
        const QString cel = doKatalogu + p;
        QDir().mkpath(QFileInfo(cel).absolutePath());
        if (!QFile::copy(z + p, cel))
            bench::fail(QStringLiteral("cannot copy ") + z + p);
    }
    QFile::copy(z + QStringLiteral("Kalvento7.ini"), doKatalogu + QStringLiteral("Kalvento7.ini"));
}

// The upgraded database of a new installation with n invoices, taken back to version 40.
void przygotuj(const QString& katalog, int n)
{
    bench::upgradedDatabases(katalog);
    k7::db::Connection db(katalog + QLatin1String(PlikBazyGlownej));
    db.open();
    bench::Kontrahenci(db);
    bench::WypelnijSurowo(db.sqlDatabase(), 0, n, 500);
    // Every view first (they read what goes), then what the steps from 40 on make.
    db.clearMetadataCache();
    QStringList widoki = db.viewNames();
    for (int proba = 0; proba < 20 && !widoki.isEmpty(); ++proba)
        for (const QString& w : QStringList(widoki))
            try {
                db.execSql(QStringLiteral("DROP VIEW ") + w);
                widoki.removeOne(w);
            } catch (const std::exception&) {
                // still read by another view: dropped in a later pass
            }
    if (!widoki.isEmpty())
        bench::fail(QStringLiteral("views left: ") + widoki.join(QLatin1Char(' ')));
    for (const char* sql :
         {"DROP TABLE KORYG_STAWKI", "DROP TABLE ZALICZKI_STAWKI", "DROP TABLE STAWKI_DOKUMENTU",
          "ALTER TABLE FAKTURY DROP ZAPLACONA_ZRODLO", "DROP INDEX UQ_NOTYKSG",
          "ALTER TABLE FAKTURY_KORYG DROP KOLEJNOSC", "ALTER TABLE FAKTURY_ZAL DROP KURSZ",
          "DROP INDEX IX_KP_FAKTURA", "DROP INDEX IX_FAKTURY_KORYG_NR_FAKTURY",
          "DROP INDEX IX_FAKTURY_ZAL_NR_POD", "DROP INDEX IX_FAKTURY_NOTY_NR_FAKTURY",
          "DROP INDEX IX_POZYCJE_ZAK_NR_FAKTURY", "ALTER TABLE FAKTURY DROP PRZELICZNIK",
          "ALTER TABLE FAKTURY_PROFORMA DROP PRZELICZNIK", "ALTER TABLE FAKTURY_ZAL DROP PRZELICZNIK",
          "DELETE FROM WERSJA_BAZY"})
        db.execSql(QString::fromLatin1(sql));
    db.close();
    k7::IniFile(katalog + QStringLiteral("Kalvento7.ini"))
        .writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 40);
}

// One upgrade of a fresh copy of the version-40 files in `katalog`; its time.
double aktualizuj(const QString& wzor, const QString& katalog, bool naKopii)
{
    kopiujPliki(wzor, katalog);
    UstawKatalogProgramu(katalog);
    UstawAktualizacjeNaKopii(naKopii);
    k7::db::Connection db(katalog + QLatin1String(PlikBazyGlownej));
    k7::db::Connection db2(katalog + QLatin1String(PlikBazyRoboczej));
    db.open();
    db2.open();
    QElapsedTimer t;
    t.start();
    const int wersja = AktualizujBaze(db, db2, katalog + QStringLiteral("Kalvento7.ini"));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    UstawAktualizacjeNaKopii(true);
    if (wersja != AktualnaWersjaBazy)
        bench::fail(QStringLiteral("the upgrade stopped at version %1").arg(wersja));
    if (QFileInfo::exists(KopiaDoAktualizacji(db.database())))
        bench::fail(QStringLiteral("the upgrade left its copy behind"));
    return ms;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args argumenty = bench::parseArgs(10000, 1, {{QStringLiteral("rounds"), 2}});
    const int n = argumenty.n;
    const int rundy = std::max(1, argumenty.options.at(QStringLiteral("rounds")));
    const QString wzor = argumenty.dir + QStringLiteral("wzor/");
    // A box must not stop the measurement: boxes get their default answer and are counted.
    k7::ScriptedMessageService okienka;
    k7::MessageService::install(&okienka);

    try {
        QDir(wzor).removeRecursively();
        QDir().mkpath(wzor);
        UstawKatalogProgramu(wzor);
        QElapsedTimer t;
        t.start();
        przygotuj(wzor, n);
        std::printf("invoices %d\n", n);
        std::printf("fill_ms %.1f\n", t.nsecsElapsed() / 1e6);
        const QString plik = wzor + QLatin1String(PlikBazyGlownej);
        std::printf("file_mb %.1f\n", QFileInfo(plik).size() / 1048576.0);

        // The copy alone, as the upgrade makes it.
        std::vector<double> kopia, wMiejscu, naKopii;
        for (int r = 0; r < rundy; ++r) {
            QFile::remove(KopiaDoAktualizacji(plik));
            t.restart();
            UtworzKopieDoAktualizacji(plik);
            kopia.push_back(t.nsecsElapsed() / 1e6);
            QFile::remove(KopiaDoAktualizacji(plik));
        }
        // In turn, each round starting with the other one, so that both meet the same caches.
        for (int r = 0; r < rundy; ++r) {
            const QString katalog = argumenty.dir + QStringLiteral("runda%1/").arg(r);
            for (const bool c : r % 2 ? std::vector<bool>{true, false} : std::vector<bool>{false, true})
                (c ? naKopii : wMiejscu).push_back(aktualizuj(wzor, katalog, c));
            QDir(katalog).removeRecursively();
        }
        std::printf("rounds %d\n", rundy);
        std::printf("file_copy_ms %.1f\n", mediana(kopia));
        std::printf("upgrade_in_place_ms %.1f\n", mediana(wMiejscu));
        std::printf("upgrade_on_copy_ms %.1f\n", mediana(naKopii));
        std::printf("boxes %d\n", int(okienka.messages().size()));
        std::printf("ratio %.2f\n", mediana(naKopii) / mediana(wMiejscu));
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    k7::MessageService::install(nullptr);
    return 0;
}
