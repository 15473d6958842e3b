// The upgrade chain ended abruptly: a child process runs it over a filled version-0 database (or one of
// version 40 or 42) and ends itself (_exit) at a kill point; the database file it leaves is the one it
// started from, or the upgraded one once its copy was in place; the next start, a child process again,
// checks the files as a start does and must finish the upgrade without a box (no step runs again after the
// copy was in place), leaving every row and every counter as they were, a file the engine's validation
// finds sound (as the kill left it, and after the next start), and what the upgrade changed told once.
// All points run at once, each in a folder of its own.
//
// Each test lists its kill points and tries a few of them chosen at random, and prints the seed of the
// choice. K7_PRZERWIJ_ZIARNO=<seed> tries the same points again; K7_PRZERWIJ_WSZYSTKIE=1 tries every
// point (minutes); K7_PRZERWIJ_ILE=<n> tries n of them.

#include "schema_fixture.h"

#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "data/NaprawaBazy.h"
#include "data/WersjaBazy.h"
#include "data/ZmianyZapisanych.h"
#include "platform/dataset/DdlHook.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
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
    ScriptedMessages boxes;
    k7::db::Connection DB(QDir(katalog).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(katalog).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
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
    std::printf("wersja: %d\n", AktualizujBaze(DB, DB2, plikUstawien(katalog)));
}

// Child side of the kill points of a whole pass: ends itself at the K7_PRZERWIJ_PUNKT-th point the chain
// calls once something is done (a step's version written, the copy in place, the changes told).
TEST(PrzerwanieDziecko, DISABLED_Punkt)
{
    const QString katalog = qEnvironmentVariable("K7_PRZERWIJ_KATALOG");
    const int cel = qEnvironmentVariableIntValue("K7_PRZERWIJ_PUNKT");
    ASSERT_FALSE(katalog.isEmpty());
    UstawKatalogProgramu(katalog);
    ScriptedMessages boxes;
    k7::db::Connection DB(QDir(katalog).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(katalog).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
    int punkt = 0;
    UstawPunktKrokow([&](const QString&, bool koniec) {
        if (koniec && ++punkt == cel)
            _exit(kodPrzerwania);
    });
    std::printf("wersja: %d\n", AktualizujBaze(DB, DB2, plikUstawien(katalog)));
}

// Child side of the next start in the folder a killed child left: the check of the files, then the
// upgrade. Prints each step as it starts ("krok <origin>"), the version reached and each box.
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
            std::printf("krok %s\n", qPrintable(krok));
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

    // The version the main database in `katalog` records (0 when none) and what it holds.
    static std::pair<int, QStringList> stanBazy(const QString& katalog)
    {
        k7::db::Connection c(QDir(katalog).filePath(PlikBazyGlownej));
        c.open();
        const int wersja = c.tableExists(QStringLiteral("WERSJA_BAZY")) ? WersjaWBazie(c).value_or(0) : 0;
        return {wersja, obrazBazy(c)};
    }

    // What the engine's own validation finds in the main database of `katalog` (nothing: empty). A killed
    // process may leave orphan back versions of records (space not yet given back, nothing pointing at it),
    // which the engine counts as record level warnings, not damage: warnings alone are nothing
    // (OcenWalidacje, the rule the server's repair follows too).
    static QString walidacja(const QString& katalog)
    {
        const QString gfix = QStandardPaths::findExecutable("gfix");
        if (gfix.isEmpty())
            return QString();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(gfix, {"-v", "-full", "-user", "SYSDBA", QDir(katalog).filePath(PlikBazyGlownej)});
        if (!p.waitForFinished(120000))
            return QStringLiteral("gfix did not end");
        const QString wynik = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (p.exitCode() != 0)
            return QStringLiteral("gfix %1: %2").arg(p.exitCode()).arg(wynik);
        return OcenWalidacje(wynik.split(QLatin1Char('\n'), Qt::SkipEmptyParts)).bledy.isEmpty() ? QString()
                                                                                                 : wynik;
    }

    // Runs every point at once: its killed child, started by `start` in the point's folder, then the next
    // start there once that one has ended; then checks each: the kill came and left the database it
    // started from (`przed`) or, when the upgraded copy was in place, the upgraded one (`po`, and the next
    // start runs no step); the next start reached the current version with the boxes `okna` asks for
    // (none by default), left no copy behind, and `sprawdz` holds on what it left (DB and DB2 open on the
    // folder); the engine's validation finds nothing.
    void uruchomDzieci(int ile, const std::function<void(int, Dziecko&)>& start, const QStringList& przed,
                       const QStringList& po, const std::function<void(Dziecko&)>& sprawdz,
                       const std::function<void(const QStringList&)>& okna = {})
    {
        std::vector<std::unique_ptr<Dziecko>> dzieci;
        std::vector<bool> naMiejscu;
        for (int i = 0; i < ile; ++i) {
            dzieci.push_back(std::make_unique<Dziecko>());
            start(i, *dzieci.back());
        }
        for (auto& d : dzieci) {
            SCOPED_TRACE(d->opis.toStdString());
            const bool skonczyl = d->proces.waitForFinished(120000);
            d->zabity = d->proces.readAllStandardOutput();
            EXPECT_TRUE(skonczyl && d->proces.exitCode() == kodPrzerwania) << d->zabity.toStdString();
            // The file as the kill left it, before any attachment could collect what it left behind.
            EXPECT_EQ(walidacja(d->katalog.path()), QString()) << "the file the kill left";
            const auto [wersja, obraz] = stanBazy(d->katalog.path());
            naMiejscu.push_back(wersja == AktualnaWersjaBazy);
            EXPECT_EQ(obraz, naMiejscu.back() ? po : przed)
                << "the database file after the kill, at " << wersja;
            d->start(QStringLiteral("DISABLED_Ponowny"));
        }
        for (size_t i = 0; i < dzieci.size(); ++i) {
            Dziecko* d = dzieci[i].get();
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
            if (okna)
                okna(Dziecko::linie(d->ponowny, "okno: "));
            else
                EXPECT_EQ(Dziecko::linie(d->ponowny, "okno: "), QStringList());
            if (naMiejscu[i]) {
                EXPECT_EQ(Dziecko::linie(d->ponowny, "krok "), QStringList()) << "steps ran again";
            }
            EXPECT_FALSE(QFileInfo::exists(KopiaDoAktualizacji(QDir(katalog).filePath(PlikBazyGlownej))));

            DB = std::make_unique<k7::db::Connection>(QDir(katalog).filePath(PlikBazyGlownej));
            DB2 = std::make_unique<k7::db::Connection>(QDir(katalog).filePath(PlikBazyRoboczej));
            DB->open();
            DB2->open();
            sprawdz(*d);
            TearDown();
            DB.reset();
            DB2.reset();
            EXPECT_EQ(walidacja(katalog), QString());
        }
    }
};

TEST_F(Przerwanie, ChainKilledAfterAnyStatementIsFinishedByTheNextStart)
{
    // How many durable statements a whole run makes, counted in this process on a copy.
    int wszystkich = 0;
    QList<int> wersje; // the version the chain stood at when each statement ran
    QStringList przed, po;
    {
        przygotuj(wzorzec(), -1);
        przed = obrazBazy(*DB);
        int wersja = 0;
        UstawPunktKrokow([&](const QString&, bool koniec) {
            if (!koniec)
                wersja = WersjaWBazie(*DB).value_or(0);
        });
        k7::db::Connection::setAfterDurableHook([&] {
            ++wszystkich;
            wersje << wersja;
        });
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        k7::db::Connection::setAfterDurableHook({});
        UstawPunktKrokow({});
        sprawdzCaloscDanych();
        po = obrazBazy(*DB);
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
        przed, po, [&](Dziecko&) { sprawdzCaloscDanych(); });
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
    QStringList przed, oczekiwany;
    {
        przygotuj(WzorceBaz::instance().wersja40(), 40);
        przed = obrazBazy(*DB);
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
        przed, oczekiwany, [&](Dziecko&) { EXPECT_EQ(obrazBazy(*DB), oczekiwany); });
}

// A version-42 database whose upgrade restates figures already filed (an advance's correction and its final
// settlement): killed at the end of any step, once its copy is in place, and once it has told what
// changed. Whatever the point, the folder ends with exactly one list of the changes, the one an
// uninterrupted upgrade writes, the next start tells it in its one box, and no figures file is left.
TEST_F(Przerwanie, UpgradeKilledAtAnyPointTellsWhatChangedOnce)
{
    static QTemporaryDir wzor;
    {
        kopiujBazy(WzorceBaz::instance().aktualne(), wzor.path());
        k7::db::Connection db(QDir(wzor.path()).filePath(PlikBazyGlownej));
        db.open();
        for (const char* sql :
             {"DELETE FROM WERSJA_BAZY", "ALTER TABLE FAKTURY DROP ZAPLACONA_ZRODLO",
              "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WPLACONO) VALUES ('Z/1', "
              "'', 0, '2026-11-20', 1, 4000)",
              "INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('Z/1', 1, "
              "'23', 3252.03, 747.97, 4000)",
              "INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('Z/1', 1, "
              "'23', 3252.03, 747.97, 4000)",
              "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WPLACONO) VALUES ('Z/2', "
              "'Z/1', 1, '2026-12-01', 1, 5790.96)",
              "INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('Z/2', 1, "
              "'23', 7960.13, 1830.83, 9790.96)",
              "INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('Z/2', 1, "
              "'23', 4708.10, 1082.86, 5790.96)"})
            db.execSql(QString::fromLatin1(sql));
        db.close();
        k7::IniFile(plikUstawien(wzor.path())).writeInteger("ADMIN", "DB_VER", 42);
    }
    const auto raporty = [](const QString& katalog) {
        return QDir(katalog).entryList({"zmiany-aktualizacji-*.txt"}, QDir::Files);
    };
    // The list without its heading (which names the moment and the folder).
    const auto lista = [](const QString& plik) {
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QString t = QString::fromUtf8(f.readAll());
        return t.mid(t.indexOf(QLatin1String("Numer\t")));
    };

    // The uninterrupted upgrade: its points, its list and its box.
    QStringList punkty, przed, po;
    QString oczekiwana;
    {
        przygotuj(wzor.path(), 42);
        przed = obrazBazy(*DB);
        UstawPunktKrokow([&](const QString& krok, bool koniec) {
            if (koniec)
                punkty << krok;
        });
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        UstawPunktKrokow({});
        po = obrazBazy(*DB);
        const QString katalog = QFileInfo(DB->database()).absolutePath();
        TearDown();
        ASSERT_EQ(boxes->texts().size(), 1);
        EXPECT_TRUE(boxes->texts()[0].contains("Po aktualizacji bazy danych zmieniły się zapisane kwoty"));
        ASSERT_EQ(raporty(katalog).size(), 1);
        oczekiwana = lista(QDir(katalog).filePath(raporty(katalog)[0]));
        EXPECT_TRUE(oczekiwana.contains("Z/2\t2026-12-01\tnależność: do zapłaty"))
            << oczekiwana.toStdString();
        EXPECT_FALSE(QFileInfo::exists(PlikKwotPrzed(QDir(katalog).filePath("Kalvento7.fdb"))));
    }
    ASSERT_GE(punkty.size(), 3);
    ASSERT_EQ(punkty.mid(punkty.size() - 2), (QStringList{"UmiescKopieAktualizacji()", "ZglosZmianyKwot()"}));

    // Always the end of the last step, the copy in place and the list told; a few of the others.
    QList<int> wybrane;
    for (int n = 1; n <= punkty.size() - 3; ++n)
        wybrane << n;
    wybrane = wybierzPunkty(wybrane, 2);
    for (int n = int(punkty.size()) - 2; n <= punkty.size(); ++n)
        wybrane << n;
    uruchomDzieci(
        int(wybrane.size()),
        [&](int i, Dziecko& d) {
            kopiujBazy(wzor.path(), d.katalog.path());
            QFile::copy(plikUstawien(wzor.path()), plikUstawien(d.katalog.path()));
            d.opis = QStringLiteral("killed after %1 (point %2)").arg(punkty[wybrane[i] - 1]).arg(wybrane[i]);
            d.start(QStringLiteral("DISABLED_Punkt"), {{"K7_PRZERWIJ_PUNKT", wybrane[i]}});
        },
        przed, po,
        [&](Dziecko&) {
            const QString katalog = QFileInfo(DB->database()).absolutePath();
            const QStringList r = raporty(katalog);
            ASSERT_EQ(r.size(), 1) << r.join(' ').toStdString();
            EXPECT_EQ(lista(QDir(katalog).filePath(r[0])), oczekiwana);
            EXPECT_FALSE(QFileInfo::exists(PlikKwotPrzed(DB->database())));
            EXPECT_EQ(QDir(katalog).entryList({"*.odlozony-*"}, QDir::Files), QStringList());
        },
        [&](const QStringList& okna) {
            ASSERT_EQ(okna.size(), 1) << "the next start tells the list once";
            EXPECT_TRUE(okna[0].contains("Po aktualizacji bazy danych zmieniły się zapisane kwoty"));
        });
}
