// The upgrade chain ended abruptly: a child process runs it over a filled version-0 database (or one of
// version 40) and ends itself (_exit) at a kill point; the next start, a child process again, checks the
// files as a start does and must finish the upgrade without a box, from where the killed one got (no step
// that the killed one finished runs again), leaving every row and every counter as they were. All points
// run at once, each in a folder of its own.
//
// Each test lists its kill points and tries a few of them chosen at random, and prints the seed of the
// choice. K7_PRZERWIJ_ZIARNO=<seed> tries the same points again; K7_PRZERWIJ_WSZYSTKIE=1 tries every
// point (minutes); K7_PRZERWIJ_ILE=<n> tries n of them.

#include "schema_fixture.h"

#include "common/Util.h"
#include "data/WersjaBazy.h"
#include "platform/dataset/DdlHook.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>

using namespace k7test;

namespace {

constexpr int kodPrzerwania = 42;

// The version a step starts at or reached: the database's record, else the settings' copy.
int wersjaTeraz(k7::db::Connection& DB, const QString& katalog)
{
    return WersjaWBazie(DB).value_or(
        k7::IniFile(plikUstawien(katalog)).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0));
}

// Child side: the steps as they run, for UstawPunktKrokow. Each step that moved the version is printed
// ("gotowy <origin>|<start>") once it has written it, before any kill that follows.
struct KrokiDziecka
{
    k7::db::Connection& DB;
    QString katalog;
    int start = 0;

    void operator()(const QString& krok, bool koniec)
    {
        const int teraz = wersjaTeraz(DB, katalog);
        if (!koniec) {
            start = teraz;
        } else if (teraz > start) {
            std::printf("gotowy %s|%d\n", qPrintable(krok), start);
            std::fflush(stdout);
        }
    }
};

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
    UstawPunktKrokow(KrokiDziecka{DB, katalog});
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
    ScriptedMessages boxes;
    k7::db::Connection DB(QDir(katalog).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(katalog).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
    int krok = 0, wKroku = 0;
    KrokiDziecka wypisz{DB, katalog};
    UstawPunktKrokow([&](const QString& nazwa, bool koniec) {
        wypisz(nazwa, koniec);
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
    std::printf("wersja: %d\n", AktualizujBaze(DB, DB2, plikUstawien(katalog)));
}

// Child side of the next start in the folder a killed child left: the check of the files, then the
// upgrade. Prints each step as it starts ("krok <origin>|<version>"), the version reached and each box.
TEST(PrzerwanieDziecko, DISABLED_Ponowny)
{
    const QString katalog = qEnvironmentVariable("K7_PRZERWIJ_KATALOG");
    ASSERT_FALSE(katalog.isEmpty());
    UstawKatalogProgramu(katalog);
    ScriptedMessages boxes;
    ASSERT_TRUE(UtworzBazy(katalog));
    k7::db::Connection DB(QDir(katalog).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(katalog).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
    UstawPunktKrokow([&](const QString& krok, bool koniec) {
        if (!koniec)
            std::printf("krok %s|%d\n", qPrintable(krok), wersjaTeraz(DB, katalog));
    });
    std::printf("wersja: %d\n", AktualizujBaze(DB, DB2, plikUstawien(katalog)));
    for (QString t : boxes->texts())
        std::printf("okno: %s\n", qPrintable(t.replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

// The points a run tries: a few of `wszystkie` at random, or every one (see the top of the file).
template <class T> QList<T> wybierzPunkty(const QList<T>& wszystkie, int domyslnie)
{
    if (qEnvironmentVariableIntValue("K7_PRZERWIJ_WSZYSTKIE") != 0) {
        std::printf("kill points: all %d\n", int(wszystkie.size()));
        return wszystkie;
    }
    bool podane = false;
    quint32 ziarno = qEnvironmentVariable("K7_PRZERWIJ_ZIARNO").toUInt(&podane);
    if (!podane)
        ziarno = QRandomGenerator::system()->generate();
    const int ile = qEnvironmentVariableIsSet("K7_PRZERWIJ_ILE")
                        ? qEnvironmentVariableIntValue("K7_PRZERWIJ_ILE")
                        : domyslnie;
    std::vector<int> kolejnosc(wszystkie.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    QRandomGenerator los(ziarno);
    std::shuffle(kolejnosc.begin(), kolejnosc.end(), los);
    kolejnosc.resize(std::min<size_t>(kolejnosc.size(), size_t(std::max(ile, 1))));
    std::sort(kolejnosc.begin(), kolejnosc.end());
    std::printf("kill points: %zu of %d, seed %u (K7_PRZERWIJ_ZIARNO=%u tries them again, "
                "K7_PRZERWIJ_WSZYSTKIE=1 tries all)\n",
                kolejnosc.size(), int(wszystkie.size()), ziarno, ziarno);
    std::fflush(stdout);
    ::testing::Test::RecordProperty("kill_point_seed", std::to_string(ziarno));
    QList<T> wybrane;
    for (int i : kolejnosc)
        wybrane << wszystkie[i];
    return wybrane;
}

// One kill point: the killed child and the next start after it, in a folder of their own.
struct Dziecko
{
    QTemporaryDir katalog;
    QProcess proces;
    QByteArray zabity, ponowny; // what each printed
    QString opis;               // the kill point, for the failure messages

    void start(const QString& test, const QList<std::pair<const char*, int>>& zmienne = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("K7_PRZERWIJ_KATALOG", katalog.path());
        for (const auto& [nazwa, wartosc] : zmienne)
            env.insert(nazwa, QString::number(wartosc));
        // Lock tables of the point's own: a child killed while it holds the engine's lock table must not
        // stall the other points.
        const QString blokady = QDir(katalog.path()).filePath("blokady");
        QDir().mkpath(blokady);
        env.insert("FIREBIRD_LOCK", blokady);
        proces.setProcessEnvironment(env);
        proces.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=PrzerwanieDziecko." + test});
    }
    // The lines a child printed that start with `poczatek`, without it.
    static QStringList linie(const QByteArray& wyjscie, const char* poczatek)
    {
        QStringList w;
        for (const QByteArray& l : wyjscie.split('\n'))
            if (l.startsWith(poczatek))
                w << QString::fromUtf8(l.mid(qstrlen(poczatek)));
        return w;
    }
};

} // namespace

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

    // Runs every point at once: its killed child, started by `start` in the point's folder, then the next
    // start there once that one has ended; then checks each: the kill came, the next start reached the
    // current version without a box and ran no step the killed one finished, and `sprawdz` holds on what
    // it left (DB and DB2 open on the folder).
    void uruchomDzieci(int ile, const std::function<void(int, Dziecko&)>& start,
                       const std::function<void()>& sprawdz)
    {
        std::vector<std::unique_ptr<Dziecko>> dzieci;
        for (int i = 0; i < ile; ++i) {
            dzieci.push_back(std::make_unique<Dziecko>());
            start(i, *dzieci.back());
        }
        for (auto& d : dzieci) {
            const bool skonczyl = d->proces.waitForFinished(120000);
            d->zabity = d->proces.readAllStandardOutput();
            EXPECT_TRUE(skonczyl && d->proces.exitCode() == kodPrzerwania)
                << d->opis.toStdString() << ": " << d->zabity.toStdString();
            d->start(QStringLiteral("DISABLED_Ponowny"));
        }
        for (auto& d : dzieci) {
            SCOPED_TRACE(d->opis.toStdString());
            const bool skonczyl = d->proces.waitForFinished(120000);
            d->ponowny = d->proces.readAllStandardOutput() + d->proces.readAllStandardError();
            const QString katalog = d->katalog.path();
            ASSERT_TRUE(skonczyl && d->proces.exitCode() == 0) << d->ponowny.toStdString();
            EXPECT_EQ(Dziecko::linie(d->ponowny, "wersja: "),
                      QStringList{QString::number(AktualnaWersjaBazy)})
                << "the record: " << [&] {
                       QFile log(QDir(katalog).filePath(QLatin1String(PlikLogu)));
                       return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()).toStdString()
                                                            : std::string("none");
                   }();
            EXPECT_EQ(Dziecko::linie(d->ponowny, "okno: "), QStringList());
            // Steps the killed one had finished (by their origin and the version they started at).
            const QStringList gotowe = Dziecko::linie(d->zabity, "gotowy ");
            QStringList ponownie;
            for (const QString& k : Dziecko::linie(d->ponowny, "krok "))
                if (gotowe.contains(k))
                    ponownie << k;
            EXPECT_EQ(ponownie, QStringList()) << "steps the killed start had finished ran again";

            DB = std::make_unique<k7::db::Connection>(QDir(katalog).filePath(PlikBazyGlownej));
            DB2 = std::make_unique<k7::db::Connection>(QDir(katalog).filePath(PlikBazyRoboczej));
            DB->open();
            DB2->open();
            sprawdz();
            TearDown();
            DB.reset();
            DB2.reset();
        }
    }
};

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
    punkty = wybierzPunkty(punkty, 5);
    uruchomDzieci(
        int(punkty.size()),
        [&](int i, Dziecko& d) {
            kopiujBazy(wzorzec(), d.katalog.path());
            d.opis = QStringLiteral("killed after statement %1").arg(punkty[i]);
            d.start(QStringLiteral("DISABLED_Lancuch"), {{"K7_PRZERWIJ_PO", punkty[i]}});
        },
        [&] { sprawdzCaloscDanych(); });
}

// A version-40 database killed at each step from 40 on: after the step wrote its version, and in the
// middle of its DDL (its first, middle and last statement, each before its commit; the first also during
// its commit). The steps are those the chain runs, counted on an uninterrupted run. The next start ends at
// the current version with every table, view, row and index of the uninterrupted upgrade, and without a
// box.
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
    // Five steps make tables and columns before the version moves, then one step per version.
    ASSERT_EQ(kroki.size(), 5 + AktualnaWersjaBazy - 40);

    struct Punkt
    {
        int krok, ddl, us = 0;
    };
    QList<Punkt> punkty;
    for (int k = 1; k <= kroki.size(); ++k) {
        punkty.append({k, 0});
        const int n = kroki[k - 1].ddl;
        // A step that writes data only (no DDL) is killed after it ends.
        for (int d : {1, (n + 1) / 2, n})
            if (d > 0 && d <= n && (punkty.back().krok != k || punkty.back().ddl != d))
                punkty.append({k, d});
        // A kill while the engine commits the step's first statement: a table it makes leaves its pages
        // behind, under a relation number that goes back unused.
        if (n > 0)
            for (int us : {300, 1000})
                punkty.append({k, 1, us});
    }
    punkty = wybierzPunkty(punkty, 5);
    uruchomDzieci(
        int(punkty.size()),
        [&](int i, Dziecko& d) {
            const Punkt& p = punkty[i];
            kopiujBazy(WzorceBaz::instance().wersja40(), d.katalog.path());
            QFile::copy(plikUstawien(WzorceBaz::instance().wersja40()), plikUstawien(d.katalog.path()));
            d.opis = QStringLiteral("step %1, DDL statement %2, %3 us into its commit")
                         .arg(kroki[p.krok - 1].nazwa)
                         .arg(p.ddl)
                         .arg(p.us);
            d.start(QStringLiteral("DISABLED_Krok"),
                    {{"K7_PRZERWIJ_KROK", p.krok}, {"K7_PRZERWIJ_DDL", p.ddl}, {"K7_PRZERWIJ_US", p.us}});
        },
        [&] { EXPECT_EQ(obrazBazy(*DB), oczekiwany); });
}
