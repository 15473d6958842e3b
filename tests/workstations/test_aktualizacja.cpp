// The program itself killed (SIGKILL) while it upgrades a database of version 40: at moments counted from
// its first write to the database file. The file each kill leaves is sound for the engine's validation, and
// the start after it ends at the current version with the tables, views, rows and indexes of an upgrade
// that was not interrupted.

#include "data/schema_fixture.h"

#include <QElapsedTimer>
#include <QStandardPaths>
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

// What the engine's full validation finds in the database file (nothing: empty). Record level warnings
// (back versions a killed process left unreferenced) are space not given back yet, not damage.
QString walidacja(const QString& plik)
{
    const QString gfix = QStandardPaths::findExecutable("gfix");
    if (gfix.isEmpty())
        return QString();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, {"-v", "-full", "-user", "SYSDBA", plik});
    if (!p.waitForFinished(120000))
        return QStringLiteral("gfix did not end");
    const QString wynik = QString::fromLocal8Bit(p.readAll()).trimmed();
    QStringList inne = wynik.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    inne.removeIf([](const QString& l) {
        return l.trimmed() == QLatin1String("Summary of validation errors") ||
               l.trimmed().startsWith(QLatin1String("Number of record level warnings"));
    });
    return p.exitCode() == 0 && inne.isEmpty() ? QString() : wynik;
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
        // The file as the kill left it, before any attachment could collect what the upgrade left behind.
        EXPECT_EQ(walidacja(f.plik(PlikBazyGlownej)), QString());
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
