// The program itself killed (SIGKILL) while it upgrades a database of version 40: at moments counted from
// its first write to the database file. The start after each kill ends at the current version with the
// tables, views, rows and indexes of an upgrade that was not interrupted.

#include "data/schema_fixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

using namespace k7test;

namespace {

// When the file was last written, in nanoseconds.
qint64 zapisany(const QString& plik)
{
    struct stat s
    {
    };
    if (::stat(QFile::encodeName(plik).constData(), &s) != 0)
        return -1;
    return qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// A program folder with the program and a copy of the version-40 database.
struct Folder
{
    QTemporaryDir katalog;
    QProcess proces;

    QString plik(const QString& nazwa) const { return QDir(katalog.path()).filePath(nazwa); }

    void przygotuj()
    {
        kopiujBazy(WzorceBaz::instance().wersja40(), katalog.path());
        QFile::copy(plikUstawien(WzorceBaz::instance().wersja40()), plikUstawien(katalog.path()));
        QFile(plik("waluty.ini")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QFile::copy(QStringLiteral(K7_PROGRAM), plik("Kalvento7")));
    }
    // Starts the program and kills it `po` ms after it first wrote the database file; false when it never
    // wrote it within 60 s.
    bool zabij(int po)
    {
        const QString baza = plik(PlikBazyGlownej);
        const qint64 przed = zapisany(baza);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proces.setProcessEnvironment(env);
        proces.setProcessChannelMode(QProcess::MergedChannels);
        proces.start(plik("Kalvento7"), {});
        if (!proces.waitForStarted())
            return false;
        QElapsedTimer t;
        t.start();
        while (zapisany(baza) == przed && proces.state() == QProcess::Running && t.elapsed() < 60000)
            QThread::usleep(200);
        const bool zapisal = zapisany(baza) != przed;
        QThread::msleep(po);
        ::kill(pid_t(proces.processId()), SIGKILL);
        proces.waitForFinished(10000);
        return zapisal;
    }
};

} // namespace

TEST(AktualizacjaProgramu, KilledFromItsFirstWriteTheNextStartFinishesTheUpgrade)
{
    ProgramFolder folder;
    QStringList oczekiwany;
    {
        Folder f;
        f.przygotuj();
        ScriptedMessages boxes;
        ASSERT_TRUE(UtworzBazy(f.katalog.path()));
        k7::db::Connection DB(f.plik(PlikBazyGlownej));
        k7::db::Connection DB2(f.plik(PlikBazyRoboczej));
        ASSERT_EQ(AktualizujBaze(DB, DB2, plikUstawien(f.katalog.path())), AktualnaWersjaBazy);
        oczekiwany = obrazBazy(DB);
    }
    // A bounded number of kills, spread over the start and its upgrade.
    for (const int po : {0, 40, 120, 250, 400, 600, 900, 1300}) {
        SCOPED_TRACE("killed " + std::to_string(po) + " ms after its first write");
        Folder f;
        f.przygotuj();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(f.zabij(po)) << f.proces.readAll().toStdString();
        EXPECT_EQ(f.proces.exitStatus(), QProcess::CrashExit);
        // The next start: its check of the files, then the upgrade.
        ScriptedMessages boxes;
        EXPECT_TRUE(UtworzBazy(f.katalog.path()));
        k7::db::Connection DB(f.plik(PlikBazyGlownej));
        k7::db::Connection DB2(f.plik(PlikBazyRoboczej));
        EXPECT_EQ(AktualizujBaze(DB, DB2, plikUstawien(f.katalog.path())), AktualnaWersjaBazy);
        EXPECT_EQ(boxes->texts(), QStringList());
        EXPECT_EQ(obrazBazy(DB), oczekiwany);
    }
}
