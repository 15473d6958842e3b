// The upgrade chain ended abruptly: a child process runs it over a filled version-0 database and
// ends itself (_exit) right after the Nth statement made durable; the next run must finish the
// upgrade with every row and every counter as they were. The children run four at a time, each in
// its own folder.

#include "schema_fixture.h"

#include "platform/dataset/DdlHook.h"

#include <QCoreApplication>
#include <QProcess>

#include <unistd.h>

#include <chrono>
#include <thread>

using namespace k7test;

namespace {

constexpr int kodPrzerwania = 42;

// Child side: runs only when started by the test below (the environment names its folder).
TEST(PrzerwanieDziecko, DISABLED_Lancuch)
{
    const QString katalog = qEnvironmentVariable("K7_PRZERWIJ_KATALOG");
    const int po = qEnvironmentVariableIntValue("K7_PRZERWIJ_PO");
    ASSERT_FALSE(katalog.isEmpty());
    UstawKatalogProgramu(katalog);
    int licznik = 0;
    k7::db::Connection::setAfterDurableHook([&] {
        if (++licznik == po)
            _exit(kodPrzerwania);
    });
    ScriptedMessages boxes;
    k7::db::Connection DB(QDir(katalog).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(katalog).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
    AktualizujBaze(DB, DB2, plikUstawien(katalog));
    std::printf("wykonano: %d\n", licznik);
}

// Child side of the steps' kill points: runs the chain over the version-40 database in its folder and
// ends itself at step K7_PRZERWIJ_KROK (counted from 1 in the order the chain runs them): after it has
// written its version (K7_PRZERWIJ_DDL 0), or once the engine has run its Nth DDL statement, before that
// statement commits or K7_PRZERWIJ_US microseconds into its commit.
TEST(PrzerwanieDziecko, DISABLED_Krok)
{
    const QString katalog = qEnvironmentVariable("K7_PRZERWIJ_KATALOG");
    const int cel = qEnvironmentVariableIntValue("K7_PRZERWIJ_KROK");
    const int ddl = qEnvironmentVariableIntValue("K7_PRZERWIJ_DDL");
    ASSERT_FALSE(katalog.isEmpty());
    UstawKatalogProgramu(katalog);
    int krok = 0, wKroku = 0;
    UstawPunktKrokow([&](const QString&, bool koniec) {
        if (!koniec) {
            ++krok;
            wKroku = 0;
        } else if (krok == cel && ddl == 0)
            _exit(kodPrzerwania);
    });
    const int opoznienie = qEnvironmentVariableIntValue("K7_PRZERWIJ_US");
    k7::db::setBeforeDdlCommitHook([&] {
        if (krok == cel && ++wKroku == ddl) {
            if (opoznienie <= 0)
                _exit(kodPrzerwania);
            // During the commit: the engine is making the objects the statement named.
            std::thread([opoznienie] {
                std::this_thread::sleep_for(std::chrono::microseconds(opoznienie));
                _exit(kodPrzerwania);
            }).detach();
        }
    });
    ScriptedMessages boxes;
    k7::db::Connection DB(QDir(katalog).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(katalog).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
    std::printf("wersja: %d\n", AktualizujBaze(DB, DB2, plikUstawien(katalog)));
}

class Przerwanie : public BazyTest
{
protected:
    // A version-0 database in use: counters advanced (one scheme without a pattern), documents with
    // lines, parties and goods.
    static void wypelnij(k7::db::Connection& db)
    {
        db.execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 57, NRFAKTURYPR = 5, NRFAKTURYZAL = 3");
        db.execSql(
            "INSERT INTO NUMERACJE (ID_NUMERACJI, AKTUALNY_NUMER, NRFAKTURYKOR) VALUES (2, 2000000000, 8)");
        for (int i = 1; i <= 3; ++i) {
            const QString nr = QStringLiteral("%1/03/2024").arg(i);
            db.execSql("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, NETTO, UWAGI, ZAMOWIENIE) "
                       "VALUES (:N, 'Kowalski', :K, 'Zapłacono gotówką', 'zam. 7')",
                       {{"N", nr}, {"K", 100 * i}});
            db.execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, NETTO) VALUES (:N, 1, "
                       "'Śruba', 2, :K)",
                       {{"N", nr}, {"K", 100 * i}});
        }
        db.execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, UWAGI) VALUES ('1/ZAL', '12345', 'zaliczka')");
        db.execSql("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ZAMOWIENIE) VALUES ('1/PRO', 'z')");
        db.execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('Kowalski', 'Jan Kowalski')");
        db.execSql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('Ja', 'Moja firma', 1)");
        db.execSql("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN) VALUES ('T1', 'Śruba', 40)");
    }

    // The filled set, made once for the test program.
    static QString wzorzec()
    {
        static QTemporaryDir dir;
        static bool gotowe = false;
        if (!gotowe) {
            gotowe = true;
            kopiujBazy(WzorceBaz::instance().wersja0(), dir.path());
            k7::db::Connection db(QDir(dir.path()).filePath(PlikBazyGlownej));
            db.open();
            wypelnij(db);
            db.close();
        }
        return dir.path();
    }

    // Every row and counter of the filled set, after a complete upgrade.
    void sprawdzCaloscDanych()
    {
        EXPECT_EQ(wartosc("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1").toLongLong(), 57);
        EXPECT_EQ(wartosc("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 2").toLongLong(),
                  2000000000LL);
        EXPECT_EQ(wartosc("SELECT NRFAKTURYPR FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(), 5);
        EXPECT_EQ(wartosc("SELECT NRFAKTURYZAL FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(), 3);
        EXPECT_EQ(wartosc("SELECT NRFAKTURYKOR FROM NUMERACJE WHERE ID_NUMERACJI = 2").toInt(), 8);
        // Counters added by the chain start at 1, never empty.
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM NUMERACJE WHERE NR_NK = 1 AND NR_RRFUN = 1 AND NR_KP = 1 "
                          "AND NR_ZAK = 1 AND NR_PKPIR = 1 AND FORMAT IS NOT NULL")
                      .toInt(),
                  2);
        EXPECT_EQ(wartosc("SELECT SUM(NETTO) FROM FAKTURY").toInt(), 600);
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NAZWA = :N", {{"N", "Śruba"}}).toInt(), 3);
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM FAKTURY WHERE UWAGI = :U AND ZAMOWIENIE = 'zam. 7'",
                          {{"U", "Zapłacono gotówką"}})
                      .toInt(),
                  3);
        EXPECT_EQ(wartosc("SELECT NR_POD FROM FAKTURY_ZAL").toString(), "12345");
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM FAKTURY_PROFORMA").toInt(), 1);
        EXPECT_EQ(wartosc("SELECT FIRMA FROM KONTRAHENCI").toString(), "Jan Kowalski");
        EXPECT_EQ(wartosc("SELECT FIRMA FROM SPRZEDAWCY").toString(), "Moja firma");
        EXPECT_EQ(wartosc("SELECT MAGAZYN FROM TOWARY").toInt(), 40);
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM ZDARZENIA").toInt(), 5);
        DB->clearMetadataCache();
        EXPECT_EQ(DB->tableNames().size(), 36); // with the schema version's table and the three tables of rows per rate
        EXPECT_EQ(DB->viewNames().size(), 19);
        EXPECT_TRUE(kolumny(*DB2, "POZYCJE").contains("RABATOLD"));
    }
};

struct Dziecko
{
    QTemporaryDir katalog;
    QProcess proces;
    int po = 0;

    void start(int n)
    {
        po = n;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("K7_PRZERWIJ_KATALOG", katalog.path());
        env.insert("K7_PRZERWIJ_PO", QString::number(n));
        proces.setProcessEnvironment(env);
        proces.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=PrzerwanieDziecko.DISABLED_Lancuch"});
    }
};

} // namespace

TEST_F(Przerwanie, ChainKilledAfterAnyStatementIsFinishedByTheNextStart)
{
    // How many durable statements a whole run makes, counted in this process on a copy.
    int wszystkich = 0;
    QList<int> wersje; // the version the chain stood at when each statement ran
    {
        przygotuj(wzorzec(), -1);
        k7::db::Connection::setAfterDurableHook([&] {
            ++wszystkich;
            wersje << dbVer();
        });
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        k7::db::Connection::setAfterDurableHook({});
        sprawdzCaloscDanych();
        TearDown();
    }
    ASSERT_GT(wszystkich, 20);
    ASSERT_EQ(wersje.size(), wszystkich);

    // Kill points: every statement of the steps that move or fill values (the first counter, the
    // counter column's start, the logo, the events), the first four of the step that adds two more
    // counters, a sample of the rest of the counter rework, and every tenth statement of the steps
    // that only add tables, columns and views, whose repeat the catalogue tests cover.
    QList<int> punkty;
    int odDwunastki = 0, odTrzydziestkiDwa = 0;
    for (int n = 1; n <= wszystkich; ++n) {
        const int v = wersje[n - 1];
        if (v <= 0 || v == 15 || v == 33 || n == wszystkich)
            punkty << n;
        else if (v == 32) {
            if (odTrzydziestkiDwa++ < 4)
                punkty << n;
        } else if (v == 12) {
            if (odDwunastki < 3 || odDwunastki % 6 == 0)
                punkty << n;
            ++odDwunastki;
        } else if (n % 10 == 0)
            punkty << n;
    }
    constexpr int naRaz = 4;
    for (int i = 0; i < punkty.size(); i += naRaz) {
        std::vector<std::unique_ptr<Dziecko>> dzieci;
        for (int j = i; j < i + naRaz && j < punkty.size(); ++j) {
            auto d = std::make_unique<Dziecko>();
            kopiujBazy(wzorzec(), d->katalog.path());
            d->start(punkty[j]);
            dzieci.push_back(std::move(d));
        }
        for (auto& d : dzieci) {
            SCOPED_TRACE("killed after statement " + std::to_string(d->po));
            ASSERT_TRUE(d->proces.waitForFinished(60000));
            ASSERT_EQ(d->proces.exitCode(), kodPrzerwania) << d->proces.readAllStandardOutput().toStdString();

            // The next start, in this process, on what the killed one left.
            DB = std::make_unique<k7::db::Connection>(QDir(d->katalog.path()).filePath(PlikBazyGlownej));
            DB2 = std::make_unique<k7::db::Connection>(QDir(d->katalog.path()).filePath(PlikBazyRoboczej));
            DB->open();
            DB2->open();
            ScriptedMessages boxes;
            EXPECT_EQ(AktualizujBaze(*DB, *DB2, plikUstawien(d->katalog.path())), AktualnaWersjaBazy);
            EXPECT_EQ(boxes->texts(), QStringList());
            sprawdzCaloscDanych();
            TearDown();
            DB.reset();
            DB2.reset();
        }
    }
}

// A version-40 database killed at each step from 40 on: after the step wrote its version, and in the
// middle of its DDL (its first, middle and last statement, each before its commit; the first also during
// its commit). The steps are those
// the chain runs, counted on an uninterrupted run. The next start ends at the current version with every
// table, view, row and index of the uninterrupted upgrade, and without a box.
TEST_F(Przerwanie, VersionFortyKilledAtEachStepIsFinishedByTheNextStart)
{
    struct Krok
    {
        QString nazwa;
        int ddl = 0;
    };
    QList<Krok> kroki;
    QStringList oczekiwany;
    {
        przygotuj(WzorceBaz::instance().wersja40(), 40);
        UstawPunktKrokow([&](const QString& krok, bool koniec) {
            if (!koniec)
                kroki.append({krok, 0});
        });
        k7::db::setBeforeDdlCommitHook([&] {
            if (!kroki.isEmpty())
                ++kroki.back().ddl;
        });
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        UstawPunktKrokow({});
        k7::db::setBeforeDdlCommitHook({});
        EXPECT_EQ(boxes->texts(), QStringList());
        oczekiwany = obrazBazy(*DB);
        TearDown();
    }
    // Four steps make tables and columns before the version moves, then one step per version.
    ASSERT_EQ(kroki.size(), 4 + AktualnaWersjaBazy - 40);

    struct Punkt
    {
        int krok, ddl, us = 0;
    };
    QList<Punkt> punkty;
    for (int k = 1; k <= kroki.size(); ++k) {
        punkty.append({k, 0});
        const int n = kroki[k - 1].ddl;
        // A step without statements (a step of another branch, passed through here) is killed only before it.
        for (int d : {1, (n + 1) / 2, n})
            if (d > 0 && d <= n && (punkty.back().krok != k || punkty.back().ddl != d))
                punkty.append({k, d});
        // A kill while the engine commits the step's first statement: a table it makes leaves its pages
        // behind, under a relation number that goes back unused.
        if (n > 0)
            for (int us : {300, 1000})
                punkty.append({k, 1, us});
    }
    constexpr int naRaz = 4;
    for (int i = 0; i < punkty.size(); i += naRaz) {
        std::vector<std::unique_ptr<Dziecko>> dzieci;
        std::vector<Punkt> ich;
        for (int j = i; j < i + naRaz && j < punkty.size(); ++j) {
            auto d = std::make_unique<Dziecko>();
            kopiujBazy(WzorceBaz::instance().wersja40(), d->katalog.path());
            QFile::copy(plikUstawien(WzorceBaz::instance().wersja40()), plikUstawien(d->katalog.path()));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("K7_PRZERWIJ_KATALOG", d->katalog.path());
            env.insert("K7_PRZERWIJ_KROK", QString::number(punkty[j].krok));
            env.insert("K7_PRZERWIJ_DDL", QString::number(punkty[j].ddl));
            env.insert("K7_PRZERWIJ_US", QString::number(punkty[j].us));
            d->proces.setProcessEnvironment(env);
            d->proces.start(
                QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=PrzerwanieDziecko.DISABLED_Krok"});
            dzieci.push_back(std::move(d));
            ich.push_back(punkty[j]);
        }
        for (size_t j = 0; j < dzieci.size(); ++j) {
            Dziecko& d = *dzieci[j];
            SCOPED_TRACE("step " + kroki[ich[j].krok - 1].nazwa.toStdString() + ", DDL statement " +
                         std::to_string(ich[j].ddl) + ", " + std::to_string(ich[j].us) +
                         " us into its commit");
            ASSERT_TRUE(d.proces.waitForFinished(60000));
            ASSERT_EQ(d.proces.exitCode(), kodPrzerwania) << d.proces.readAllStandardOutput().toStdString();

            DB = std::make_unique<k7::db::Connection>(QDir(d.katalog.path()).filePath(PlikBazyGlownej));
            DB2 = std::make_unique<k7::db::Connection>(QDir(d.katalog.path()).filePath(PlikBazyRoboczej));
            DB->open();
            DB2->open();
            ScriptedMessages boxes;
            const QString katalogProgramu = KatalogProgramu();
            UstawKatalogProgramu(d.katalog.path());
            EXPECT_EQ(AktualizujBaze(*DB, *DB2, plikUstawien(d.katalog.path())), AktualnaWersjaBazy)
                << "the record: " << [&] {
                       QFile log(KatalogProgramu() + QLatin1String(PlikLogu));
                       return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()).toStdString()
                                                            : std::string("none");
                   }();
            UstawKatalogProgramu(katalogProgramu);
            EXPECT_EQ(boxes->texts(), QStringList());
            EXPECT_EQ(obrazBazy(*DB), oczekiwany);
            TearDown();
            DB.reset();
            DB2.reset();
        }
    }
}
