// Faults at the workstation: a process killed (SIGKILL) at random moments of its saves leaves no
// half-written document and no counter ahead of the stored numbers, on the embedded engine (which dies
// with it) and on the server alike; SIGTERM, SIGINT and SIGHUP close the program as the user does, with
// the settings written, the database closed and the lock released, and a save under way finished first.

#include "workstations/Stanowiska.h"

#include "platform/system/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using k7test::FolderStanowiska;
using k7test::ProcesStanowiska;

const QString Stanowisko = QStringLiteral(K7_STANOWISKO);

// The first start on a folder: databases made, the seller, customers, goods and numbering put in.
void pierwszyStart(const FolderStanowiska& f)
{
    ProcesStanowiska p(Stanowisko, f.sciezka(), {"--przygotuj"});
    ASSERT_TRUE(p.zakoncz()) << p.wyjscie().toStdString();
    ASSERT_EQ(p.proces().exitCode(), 0) << p.wyjscie().toStdString();
}

// Sends the signal and waits for the end; the milliseconds it took, -1 when it did not end in 5 s.
qint64 sygnal(QProcess& p, int s)
{
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(p.processId()), s);
    if (!p.waitForFinished(5000))
        return -1;
    return t.elapsed();
}

// The engine's validation finds nothing to repair in the file.
void bezNaprawy(const QString& plik)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix (firebird3.0-utils) is needed";
    QProcess g;
    g.setProcessChannelMode(QProcess::MergedChannels);
    g.start(gfix, {"-v", "-full", "-n", "-user", "SYSDBA", plik});
    ASSERT_TRUE(g.waitForFinished(30000));
    EXPECT_EQ(g.exitCode(), 0) << g.readAll().toStdString();
    EXPECT_EQ(g.readAll().trimmed(), QByteArray()) << plik.toStdString();
}

class Sygnaly : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        try {
            serwer = new k7test::SerwerFirebird();
        } catch (const std::exception& e) {
            blad = e.what();
        }
    }
    static void TearDownTestSuite()
    {
        delete serwer;
        serwer = nullptr;
    }
    void SetUp() override { ASSERT_NE(serwer, nullptr) << blad; }

    static k7test::SerwerFirebird* serwer;
    static std::string blad;
};
k7test::SerwerFirebird* Sygnaly::serwer = nullptr;
std::string Sygnaly::blad;

TEST_F(Sygnaly, KilledAtRandomMomentsOfItsSavesLeavesOnlyWholeDocuments)
{
    FolderStanowiska lokalny;
    FolderStanowiska sieciowy(*serwer, "zabijana.fdb");
    pierwszyStart(lokalny);
    pierwszyStart(sieciowy);
    if (HasFatalFailure())
        return;
    const quint32 ziarno = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(ziarno));
    QRandomGenerator los(ziarno);
    int zapisane = 0;
    for (int i = 0; i < 20; ++i) {
        // By turns the local file, whose engine dies with the process, and the server database.
        const bool lokalnie = i % 2 == 0;
        const FolderStanowiska& f = lokalnie ? lokalny : sieciowy;
        {
            ProcesStanowiska p(Stanowisko, f.sciezka(), {"--n", "0", "--znak", lokalnie ? "L" : "S"});
            ASSERT_TRUE(p.czekajNa("gotowe")) << p.wyjscie().toStdString();
            p.proces().waitForFinished(int(los.bounded(50, 700)));
            ::kill(pid_t(p.pid()), SIGKILL);
            ASSERT_TRUE(p.proces().waitForFinished(5000));
            zapisane += int(p.linieZ("zapisano ").size());
            EXPECT_TRUE(p.linieZ("blad:").isEmpty()) << p.wyjscie().toStdString();
        }
        k7::db::Connection db(lokalnie ? f.plik("db/Kalvento7.fdb") : serwer->baza("zabijana.fdb"),
                              QStringLiteral("SYSDBA"), lokalnie ? QString() : serwer->haslo());
        const QStringList bledy = k7test::SprawdzBazeStanowisk(db);
        ASSERT_TRUE(bledy.isEmpty()) << "after kill " << i + 1 << ":\n" << bledy.join('\n').toStdString();
    }
    EXPECT_GT(zapisane, 0) << "the kills came while saving";
    bezNaprawy(lokalny.plik("db/Kalvento7.fdb"));
}

TEST_F(Sygnaly, TermIntAndHupCloseTheProgramAsTheUserDoes)
{
    FolderStanowiska f;
    pierwszyStart(f);
    if (HasFatalFailure())
        return;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(s));
        k7::IniFile(f.plik("Kalvento7.ini")).deleteKey("MainForm", "Top");
        ProcesStanowiska p(Stanowisko, f.sciezka(), {"--edytuj"});
        ASSERT_TRUE(p.czekajNa("gotowe")) << p.wyjscie().toStdString();
        const qint64 ms = sygnal(p.proces(), s);
        ASSERT_GE(ms, 0) << "still running 5 s after the signal";
        EXPECT_EQ(p.proces().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.proces().exitCode(), 0) << p.wyjscie().toStdString();
        EXPECT_EQ(p.liczba("sygnaly"), 1) << p.wyjscie().toStdString();
        EXPECT_TRUE(k7::IniFile(f.plik("Kalvento7.ini")).valueExists("MainForm", "Top"))
            << "settings written";
        {
            k7::SingleInstance druga(f.sciezka());
            EXPECT_EQ(druga.acquire(200), k7::SingleInstance::Result::Acquired) << "the lock is released";
        }
        // The unsaved document went as on a close without saving; nothing of it was stored.
        k7::db::Connection tmp(f.plik("db/Kalvento7tmp.fdb"));
        EXPECT_EQ(tmp.selectValue("SELECT COUNT(*) FROM POZYCJE").toInt(), 0);
        tmp.close();
        k7::db::Connection db(f.plik("db/Kalvento7.fdb"));
        EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt(), 0);
        db.close();
        bezNaprawy(f.plik("db/Kalvento7.fdb"));
    }
}

TEST_F(Sygnaly, ASignalDuringSavesLetsTheSaveUnderWayFinish)
{
    FolderStanowiska f(*serwer, "zapisy.fdb");
    pierwszyStart(f);
    if (HasFatalFailure())
        return;
    ProcesStanowiska p(Stanowisko, f.sciezka(), {"--n", "0", "--linie", "20"});
    ASSERT_TRUE(p.czekajNa("zapisano")) << p.wyjscie().toStdString();
    const qint64 ms = sygnal(p.proces(), SIGTERM);
    ASSERT_GE(ms, 0) << "still running 5 s after the signal";
    EXPECT_EQ(p.proces().exitCode(), 0) << p.wyjscie().toStdString();
    EXPECT_TRUE(p.linieZ("blad:").isEmpty()) << p.wyjscie().toStdString();
    k7::db::Connection db(serwer->baza("zapisy.fdb"), QStringLiteral("SYSDBA"), serwer->haslo());
    QHash<QString, int> dokumenty;
    const QStringList bledy = k7test::SprawdzBazeStanowisk(db, &dokumenty);
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join('\n').toStdString();
    EXPECT_EQ(dokumenty.value("A"), p.liczba("zapisane"))
        << "every save it reported is stored, and only those";
    EXPECT_EQ(p.liczba("zapisane"), p.linieZ("zapisano ").size());
}

// The program itself, copied into a folder of its own (its folder is that of its file).
TEST_F(Sygnaly, TheProgramEndsOnSigtermWithItsDatabaseOpen)
{
    FolderStanowiska f;
    pierwszyStart(f);
    if (HasFatalFailure())
        return;
    const QString program = f.plik("Kalvento7");
    ASSERT_TRUE(QFile::copy(QStringLiteral(K7_PROGRAM), program));
    k7::IniFile(f.plik("Kalvento7.ini")).deleteKey("MainForm", "Top");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted());
    // Connected once its main database is among its open files.
    const QString baza = QFileInfo(f.plik("db/Kalvento7.fdb")).canonicalFilePath();
    bool otwarta = false;
    for (int i = 0; i < 600 && !otwarta && p.state() == QProcess::Running; ++i) {
        const QDir fd(QStringLiteral("/proc/%1/fd").arg(p.processId()));
        for (const QFileInfo& d : fd.entryInfoList(QDir::Files | QDir::System))
            if (d.symLinkTarget() == baza)
                otwarta = true;
        if (!otwarta)
            p.waitForFinished(50);
    }
    ASSERT_TRUE(otwarta) << p.readAll().toStdString();
    p.waitForFinished(300);
    const qint64 ms = sygnal(p, SIGTERM);
    ASSERT_GE(ms, 0) << "still running 5 s after the signal";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(k7::IniFile(f.plik("Kalvento7.ini")).valueExists("MainForm", "Top")) << "settings written";
    k7::SingleInstance druga(f.sciezka());
    EXPECT_EQ(druga.acquire(200), k7::SingleInstance::Result::Acquired) << "the lock is released";
    bezNaprawy(f.plik("db/Kalvento7.fdb"));
}

} // namespace
