// Faults at the workstation: a process killed (SIGKILL) at random moments of its saves leaves no
// half-written document and no counter ahead of the stored numbers, on the embedded engine (which dies
// with it) and on the server alike; SIGTERM, SIGINT and SIGHUP close the program as the user does, with
// the settings written, the database closed and the lock released, and a save under way finished first.

#include "workstations/Stanowiska.h"

#include "platform/system/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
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

// The engine's validation finds nothing to repair in the file. After a kill, pages the engine had
// allocated but not yet linked (orphan data and index pages: space, never data) are allowed;
// so are warnings (back versions left by the killed transaction); any record, blob, data, pointer,
// transaction or inventory error is not.
void bezNaprawy(const QString& plik, bool poZabiciu = false)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix (firebird3.0-utils) is needed";
    QProcess g;
    g.setProcessChannelMode(QProcess::MergedChannels);
    g.start(gfix, {"-v", "-full", "-n", "-user", "SYSDBA", plik});
    ASSERT_TRUE(g.waitForFinished(30000));
    const QString wynik = QString::fromUtf8(g.readAll()).trimmed();
    EXPECT_EQ(g.exitCode(), 0) << wynik.toStdString();
    if (!poZabiciu) {
        EXPECT_EQ(wynik, QString()) << plik.toStdString();
        return;
    }
    for (const QString& linia : wynik.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString l = linia.trimmed();
        const bool dozwolona =
            l.startsWith(QLatin1String("Summary of validation errors")) ||
            l.startsWith(QLatin1String("Number of database page errors")) ||
            l.startsWith(QLatin1String("Number of index page errors")) ||
            (l.startsWith(QLatin1String("Number of ")) && l.contains(QLatin1String("warnings")));
        EXPECT_TRUE(dozwolona) << plik.toStdString() << ":\n" << wynik.toStdString();
    }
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

// Four workstations at once, two on local files and two on server databases, each killed five times.
TEST_F(Sygnaly, KilledAtRandomMomentsOfItsSavesLeavesOnlyWholeDocuments)
{
    struct Tor
    {
        std::unique_ptr<FolderStanowiska> folder;
        bool lokalny = false;
        QString baza;
        std::unique_ptr<ProcesStanowiska> proces;
        qint64 zabij = -1; // when the running process gets its SIGKILL
        int zabite = 0;
    };
    std::vector<Tor> tory(4);
    for (int i = 0; i < 4; ++i) {
        Tor& t = tory[i];
        t.lokalny = i < 2;
        t.baza = QStringLiteral("zabijana%1.fdb").arg(i);
        t.folder = t.lokalny ? std::make_unique<FolderStanowiska>()
                             : std::make_unique<FolderStanowiska>(*serwer, t.baza);
        t.proces =
            std::make_unique<ProcesStanowiska>(Stanowisko, t.folder->sciezka(), QStringList{"--przygotuj"});
    }
    for (Tor& t : tory) {
        ASSERT_TRUE(t.proces->zakoncz()) << t.proces->wyjscie().toStdString();
        ASSERT_EQ(t.proces->proces().exitCode(), 0) << t.proces->wyjscie().toStdString();
        t.proces.reset();
    }
    const quint32 ziarno = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(ziarno));
    QRandomGenerator los(ziarno);
    QElapsedTimer zegar;
    zegar.start();
    int zapisane = 0, koniec = 0;
    while (koniec < int(tory.size())) {
        ASSERT_LT(zegar.elapsed(), 600000) << "the kills take too long";
        for (Tor& t : tory) {
            if (t.zabite == 5)
                continue;
            if (!t.proces) {
                t.proces = std::make_unique<ProcesStanowiska>(Stanowisko, t.folder->sciezka(),
                                                              QStringList{"--n", "0", "--znak", "A"});
                t.zabij = -1;
                continue;
            }
            if (t.zabij < 0) {
                // Killed at a random moment once it saves.
                if (t.proces->wypisal("gotowe"))
                    t.zabij = zegar.elapsed() + los.bounded(50, 700);
                ASSERT_NE(t.proces->proces().state(), QProcess::NotRunning)
                    << t.proces->wyjscie().toStdString();
                continue;
            }
            if (zegar.elapsed() < t.zabij)
                continue;
            ::kill(pid_t(t.proces->pid()), SIGKILL);
            ASSERT_TRUE(t.proces->proces().waitForFinished(5000));
            zapisane += int(t.proces->linieZ("zapisano ").size());
            EXPECT_TRUE(t.proces->linieZ("blad:").isEmpty()) << t.proces->wyjscie().toStdString();
            t.proces.reset();
            ++t.zabite;
            k7::db::Connection db(t.lokalny ? t.folder->plik("db/Kalvento7.fdb") : serwer->baza(t.baza),
                                  QStringLiteral("SYSDBA"), t.lokalny ? QString() : serwer->haslo());
            const QStringList bledy = k7test::SprawdzBazeStanowisk(db);
            ASSERT_TRUE(bledy.isEmpty()) << t.baza.toStdString() << " after kill " << t.zabite << ":\n"
                                         << bledy.join('\n').toStdString();
            if (t.zabite == 5)
                ++koniec;
        }
        // The drivers' output is read by the event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_GT(zapisane, 0) << "the kills came while saving";
    bezNaprawy(tory[0].folder->plik("db/Kalvento7.fdb"), true);
}

TEST_F(Sygnaly, TermIntAndHupCloseTheProgramAsTheUserDoes)
{
    FolderStanowiska wzor;
    pierwszyStart(wzor);
    if (HasFatalFailure())
        return;
    struct Przypadek
    {
        int sygnal;
        std::unique_ptr<FolderStanowiska> folder;
        std::unique_ptr<ProcesStanowiska> proces;
    };
    std::vector<Przypadek> przypadki;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        Przypadek p{s, std::make_unique<FolderStanowiska>(wzor, true), nullptr};
        k7::IniFile(p.folder->plik("Kalvento7.ini")).deleteKey("MainForm", "Top");
        p.proces =
            std::make_unique<ProcesStanowiska>(Stanowisko, p.folder->sciezka(), QStringList{"--edytuj"});
        przypadki.push_back(std::move(p));
    }
    for (Przypadek& p : przypadki) {
        SCOPED_TRACE(::strsignal(p.sygnal));
        ASSERT_TRUE(p.proces->czekajNa("gotowe")) << p.proces->wyjscie().toStdString();
        const qint64 ms = sygnal(p.proces->proces(), p.sygnal);
        ASSERT_GE(ms, 0) << "still running 5 s after the signal";
        EXPECT_EQ(p.proces->proces().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.proces->proces().exitCode(), 0) << p.proces->wyjscie().toStdString();
        EXPECT_EQ(p.proces->liczba("sygnaly"), 1) << p.proces->wyjscie().toStdString();
        const FolderStanowiska& f = *p.folder;
        EXPECT_TRUE(k7::IniFile(f.plik("Kalvento7.ini")).valueExists("MainForm", "Top"))
            << "settings written";
        {
            k7::SingleInstance druga(f.sciezka());
            EXPECT_EQ(druga.acquire(200), k7::SingleInstance::Result::Acquired) << "the lock is released";
        }
        // The edited document was not saved, as on a close without saving.
        {
            k7::db::Connection db(f.plik("db/Kalvento7.fdb"));
            EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt(), 0);
        }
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

// The termination signals in a mask of /proc/PID/status ("SigBlk" held back, "SigCgt" caught).
bool sygnalyW(qint64 pid, const char* maska)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const quint64 bity = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(maska) &&
            (l.mid(l.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16) & bity) == bity)
            return true;
    return false;
}

// SIGTERM and SIGINT at moments spread over the whole start of the program itself, on a local file and
// on the server: every run ends as a close does (exit 0, not by the signal, no crash in the database
// client), with its settings written, its lock released and the database whole. The moments count from
// the program's first instruction, where it holds the signals back, to the end of its start, where it
// lets them through again (both seen in its signal mask); the first run of each kind measures that span.
TEST_F(Sygnaly, ASignalAtAnyMomentOfTheStartEndsTheProgramAsACloseDoes)
{
    // Shares of the start: the libraries, the databases' checks, the first connection (where the client
    // sets handlers of its own), the data module, the forms.
    const double chwile[] = {0, 0.02, 0.07, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9};
    struct Tor
    {
        bool lokalny;
        int sygnal;
        std::unique_ptr<FolderStanowiska> folder;
        QString baza;
        QString program;
        std::unique_ptr<QProcess> proces;
        int i = -1;          // the run: -1 measures the start, then the shares of it
        qint64 start = -1;   // milliseconds from holding the signals to letting them through
        qint64 moment = -1;  // of this run, from holding the signals
        QElapsedTimer zegar; // since the process began, then since it held the signals, then since the signal
        bool trzyma = false, wyslany = false;
    };
    std::vector<Tor> tory;
    for (const bool lokalny : {true, false})
        for (const int s : {SIGTERM, SIGINT}) {
            Tor t{lokalny, s};
            t.baza = QStringLiteral("start%1.fdb").arg(tory.size());
            t.folder = lokalny ? std::make_unique<FolderStanowiska>()
                               : std::make_unique<FolderStanowiska>(*serwer, t.baza);
            tory.push_back(std::move(t));
        }
    {
        std::vector<std::unique_ptr<ProcesStanowiska>> pierwsze;
        for (Tor& t : tory)
            pierwsze.push_back(std::make_unique<ProcesStanowiska>(Stanowisko, t.folder->sciezka(),
                                                                  QStringList{"--przygotuj"}));
        for (auto& p : pierwsze) {
            ASSERT_TRUE(p->zakoncz()) << p->wyjscie().toStdString();
            ASSERT_EQ(p->proces().exitCode(), 0) << p->wyjscie().toStdString();
        }
    }
    for (Tor& t : tory) {
        t.program = t.folder->plik("Kalvento7");
        ASSERT_TRUE(QFile::copy(QStringLiteral(K7_PROGRAM), t.program));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    const int przebiegi = int(std::size(chwile));
    size_t gotowe = 0;
    while (gotowe < tory.size()) {
        for (Tor& t : tory) {
            if (t.i == przebiegi)
                continue;
            const std::string przypadek =
                std::string(t.lokalny ? "local file, " : "server, ") + ::strsignal(t.sygnal) +
                (t.i < 0 ? std::string(" at the end of the start")
                         : " after " + std::to_string(t.moment) + " of " + std::to_string(t.start) + " ms");
            if (!t.proces) {
                k7::IniFile(t.folder->plik("Kalvento7.ini")).deleteKey("MainForm", "Top");
                t.proces = std::make_unique<QProcess>();
                t.proces->setProcessEnvironment(env);
                t.proces->start(t.program, {});
                ASSERT_TRUE(t.proces->waitForStarted()) << przypadek;
                t.zegar.start();
                t.trzyma = t.wyslany = false;
                continue;
            }
            QProcess& p = *t.proces;
            if (!t.wyslany) {
                ASSERT_EQ(p.state(), QProcess::Running) << przypadek << "\n" << p.readAll().toStdString();
                ASSERT_LT(t.zegar.elapsed(), 60000) << przypadek << ": the start does not end";
                if (!t.trzyma) {
                    if (!sygnalyW(p.processId(), "SigBlk:"))
                        continue;
                    t.trzyma = true;
                    t.zegar.start();
                }
                const bool puszcza =
                    !sygnalyW(p.processId(), "SigBlk:") && sygnalyW(p.processId(), "SigCgt:");
                if (t.i < 0 ? !puszcza : t.zegar.elapsed() < t.moment)
                    continue;
                if (t.i < 0)
                    t.start = t.zegar.elapsed();
                ::kill(pid_t(p.processId()), t.sygnal);
                t.wyslany = true;
                t.zegar.start();
                continue;
            }
            if (p.state() != QProcess::NotRunning) {
                ASSERT_LT(t.zegar.elapsed(), 60000) << przypadek << ": still running after the signal";
                continue;
            }
            SCOPED_TRACE(przypadek);
            const std::string wyjscie = p.readAll().toStdString();
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << wyjscie;
            EXPECT_EQ(p.exitCode(), 0) << wyjscie;
            EXPECT_TRUE(k7::IniFile(t.folder->plik("Kalvento7.ini")).valueExists("MainForm", "Top"))
                << "settings written";
            {
                k7::SingleInstance druga(t.folder->sciezka());
                EXPECT_EQ(druga.acquire(200), k7::SingleInstance::Result::Acquired) << "the lock is released";
            }
            t.proces.reset();
            if (++t.i < przebiegi) {
                t.moment = qint64(chwile[t.i] * double(t.start));
                continue;
            }
            ++gotowe;
            std::printf("%s, %s: the start took %lld ms\n", t.lokalny ? "local file" : "server",
                        ::strsignal(t.sygnal), t.start);
            k7::db::Connection db(t.lokalny ? t.folder->plik("db/Kalvento7.fdb") : serwer->baza(t.baza),
                                  QStringLiteral("SYSDBA"), t.lokalny ? QString() : serwer->haslo());
            const QStringList bledy = k7test::SprawdzBazeStanowisk(db);
            EXPECT_TRUE(bledy.isEmpty()) << bledy.join('\n').toStdString();
            db.close();
            if (t.lokalny)
                bezNaprawy(t.folder->plik("db/Kalvento7.fdb"));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(500);
    }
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
    // Connected once its main and scratch databases have been open together for a while (the start's
    // checks open the main one only briefly, before the scratch one).
    const QString baza = QFileInfo(f.plik("db/Kalvento7.fdb")).canonicalFilePath();
    const QString tmp = QFileInfo(f.plik("db/Kalvento7tmp.fdb")).canonicalFilePath();
    QElapsedTimer otwarte;
    for (int i = 0; i < 1200 && p.state() == QProcess::Running; ++i) {
        bool b = false, t = false;
        const QDir fd(QStringLiteral("/proc/%1/fd").arg(p.processId()));
        for (const QFileInfo& d : fd.entryInfoList(QDir::Files | QDir::System)) {
            b = b || d.symLinkTarget() == baza;
            t = t || d.symLinkTarget() == tmp;
        }
        if (!(b && t))
            otwarte.invalidate();
        else if (!otwarte.isValid())
            otwarte.start();
        else if (otwarte.elapsed() > 500)
            break;
        p.waitForFinished(50);
    }
    ASSERT_TRUE(otwarte.isValid() && otwarte.elapsed() > 500) << p.readAll().toStdString();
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
