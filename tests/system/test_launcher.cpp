/*
 * Runs small real programs (printf, sh, pwd, sleep, touch) through Launcher::instance() and checks
 * what reaches them and what comes back: arguments, working folder, exit status and open
 * descriptors. A detached program returns no output, so those tests watch for a file it makes;
 * Listing() waits for such a file and parses it. The last test puts a RecordingLauncher in place
 * of the instance through ScopedLauncher, which notes down calls to open or detach, and checks
 * that it is gone again after the scope.
 */
#include "platform/dataset/Connection.h"
#include "platform/system/Launcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using k7::Launcher;
using k7::RecordingLauncher;
using k7::RunResult;

TEST(Launcher, ArgumentsReachTheProgramUnchanged)
{
    // A shell would change nearly all of these: split at the space, expand $HOME, * and the
    // backquotes, end the command at the semicolon, drop the empty one. They come back equal only
    // when handed over as an argument vector.
    const QStringList args = {QStringLiteral("plain"),
                              QStringLiteral("two words"),
                              QStringLiteral("with \"double\" quotes"),
                              QStringLiteral("it's"),
                              QStringLiteral("$HOME"),
                              QStringLiteral("; rm -rf x"),
                              QStringLiteral("*"),
                              QStringLiteral("back\\slash"),
                              QString(),
                              QStringLiteral("zażółć gęślą"),
                              QStringLiteral("`id` $(id)")};
    // printf repeats its format for every argument: each one comes back followed by a NUL.
    const RunResult r =
        Launcher::instance().run(QStringLiteral("printf"), QStringList{QStringLiteral("%s\\0")} + args);
    ASSERT_EQ(r.status, RunResult::Status::Finished);
    EXPECT_EQ(r.exitCode, 0);
    QList<QByteArray> parts = r.standardOutput.split('\0');
    ASSERT_FALSE(parts.isEmpty());
    // The output ends with a NUL, so the split yields one empty part too many: 11 arguments give
    // 12 parts. Only that last one goes, because the empty part in the middle is a real argument.
    parts.removeLast();
    QStringList got;
    for (const QByteArray& p : parts)
        got << QString::fromUtf8(p);
    // The null QString in args compares equal to the empty string read back, so the empty argument
    // needs no special case.
    EXPECT_EQ(got, args);
}

TEST(Launcher, ExitCodeWorkingFolderMissingProgramAndTimeout)
{
    QTemporaryDir dir;
    RunResult r =
        Launcher::instance().run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")});
    EXPECT_EQ(r.status, RunResult::Status::Finished);
    EXPECT_EQ(r.exitCode, 7);
    // Finished only says that the program ran to its end; ok() also looks at the exit code.
    EXPECT_FALSE(r.ok());

    r = Launcher::instance().run(QStringLiteral("pwd"), {}, dir.path());
    EXPECT_TRUE(r.ok());
    // pwd ends its output with a newline, hence trimmed(). Both sides are made canonical because
    // the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(r.standardOutput.trimmed())).canonicalPath(),
              QDir(dir.path()).canonicalPath());

    r = Launcher::instance().run(dir.filePath(QStringLiteral("no-such-program")), {});
    EXPECT_EQ(r.status, RunResult::Status::FailedToStart);

    QElapsedTimer t;
    t.start();
    r = Launcher::instance().run(QStringLiteral("sleep"), {QStringLiteral("20")}, QString(), 200);
    EXPECT_EQ(r.status, RunResult::Status::TimedOut);
    // The limit leaves a slow machine plenty of room above the 200 ms timeout, yet stays far below
    // the 20 seconds that a wait for the program's own end would take.
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(Launcher, StartDetachedGetsItsArgumentVector)
{
    QTemporaryDir dir;
    // Spaces and both kinds of quotes: a file of exactly this name appears only if the path
    // arrives as one argument with nothing stripped.
    const QString target = dir.filePath(QStringLiteral("a b 'c' \"d\".txt"));
    ASSERT_TRUE(Launcher::instance().startDetached(QStringLiteral("touch"), {target}));
    // A detached start does not wait for the program, so the file is polled for, at most 100 times
    // 50 ms, or 5 seconds.
    for (int i = 0; i < 100 && !QFile::exists(target); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(Launcher::instance().startDetached(dir.filePath(QStringLiteral("no-such-program")), {}));
    // A bare name, to be looked up in PATH, must report the failure just as the full path above
    // does.
    EXPECT_FALSE(Launcher::instance().startDetached(QStringLiteral("no-such-program-k7"), {}));
    // Here the program exists but the working folder does not, which must also count as a failed
    // start.
    EXPECT_FALSE(Launcher::instance().startDetached(QStringLiteral("touch"),
                                                    {dir.filePath(QStringLiteral("x"))},
                                                    dir.filePath(QStringLiteral("no-such-folder"))));
}

namespace {

// The descriptors the listing program was started with (descriptor -> what it names) and its
// working folder under "cwd"; empty when it wrote nothing within ten seconds.
QMap<QString, QString> Listing(const QString& file)
{
    for (int i = 0; i < 200 && !QFile::exists(file); ++i)
        QThread::msleep(50);
    QFile f(file);
    QMap<QString, QString> listing;
    if (!f.open(QIODevice::ReadOnly))
        return listing;
    // Cut at the first space only, so a target with spaces stays whole: "3 /tmp/a b" gives the key
    // "3" and the value "/tmp/a b".
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            listing.insert(QString::fromLocal8Bit(line.left(line.indexOf(' '))),
                           QString::fromLocal8Bit(line.mid(line.indexOf(' ') + 1)));
    return listing;
}

} // namespace

// The embedded engine locks its files through its descriptors: a started program that kept them would
// keep the next start of this program out of its own database.
TEST(Launcher, StartedProgramsInheritOnlyTheStandardDescriptors)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("baza.fdb"));
    k7::db::Connection::createDatabase(database, QStringLiteral("SYSDBA"), QString());
    k7::db::Connection db(database);
    db.open();
    // As a library may open a file: without close-on-exec.
    const int plain = ::open(QFile::encodeName(database).constData(), O_RDONLY);
    ASSERT_GE(plain, 0);
    int held = 0;
    // Each entry here is a link named after a descriptor of this process; those that lead to the
    // database file are counted.
    for (const QFileInfo& fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        held += fd.symLinkTarget() == QFileInfo(database).canonicalFilePath();
    // Without descriptors open on the database in this process, the check on the started programs
    // below would prove nothing.
    ASSERT_GE(held, 2) << "the engine and the plain descriptor hold the database";

    const QString lister = QStringLiteral(K7_DESKRYPTORY);
    const QString folder = dir.filePath(QStringLiteral("folder roboczy"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The three ways to start a program are each tried once: run, startDetached and openFile. Each
    // writes a listing of its own.
    ASSERT_TRUE(Launcher::instance().run(lister, {dir.filePath(QStringLiteral("run.txt"))}).ok());
    ASSERT_TRUE(
        Launcher::instance().startDetached(lister, {dir.filePath(QStringLiteral("detached.txt"))}, folder));
    // The desktop's opener, here the lister under its name: it writes into the file it is to open.
    ASSERT_TRUE(QFile::link(lister, dir.filePath(QStringLiteral("xdg-open"))));
    const QByteArray path = qgetenv("PATH");
    // The temporary folder goes first, so that the link made above is found before a real xdg-open
    // of the desktop.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    const bool opened = Launcher::instance().openFile(dir.filePath(QStringLiteral("opened.txt")));
    // Put back before the result is asserted: a failed ASSERT leaves the test at once and would
    // keep the changed PATH for the tests after it.
    qputenv("PATH", path);
    ASSERT_TRUE(opened);
    for (const char* name : {"run.txt", "detached.txt", "opened.txt"}) {
        QMap<QString, QString> listing = Listing(dir.filePath(QLatin1String(name)));
        // An empty listing would pass the loop below without a single check, so a missing "cwd"
        // has to stop the test here.
        ASSERT_TRUE(listing.contains(QStringLiteral("cwd"))) << name;
        // Only the detached start was given a folder. In both branches "cwd" leaves the map, so
        // that just descriptor numbers remain for the loop.
        if (QLatin1String(name) == QLatin1String("detached.txt"))
            EXPECT_EQ(listing.take(QStringLiteral("cwd")), QDir(folder).canonicalPath());
        else
            listing.remove(QStringLiteral("cwd"));
        // 0, 1 and 2 are standard input, output and error; a higher number is a descriptor that
        // leaked into the started program.
        for (auto it = listing.cbegin(); it != listing.cend(); ++it)
            EXPECT_LE(it.key().toInt(), 2)
                << name << ": " << it.key().toStdString() << " -> " << it.value().toStdString();
    }
    ::close(plain);
}

TEST(Launcher, RecordingLauncherOpensNothingAndScopeRestores)
{
    // Declared outside the inner block, as its recorded calls are read after the scope has ended.
    RecordingLauncher rec;
    {
        k7::ScopedLauncher scope(&rec);
        EXPECT_EQ(&Launcher::instance(), &rec);
        EXPECT_TRUE(Launcher::instance().openUrl(QUrl(QStringLiteral("https://example.invalid/a b"))));
        EXPECT_TRUE(Launcher::instance().openFile(QStringLiteral("/tmp/x y.html")));
        EXPECT_TRUE(
            Launcher::instance().startDetached(QStringLiteral("import"), {}, QStringLiteral("/opt/k")));
        // runs still reach a real program unless recorded
        EXPECT_TRUE(Launcher::instance().run(QStringLiteral("true"), {}).ok());
    }
    EXPECT_NE(&Launcher::instance(), &rec);
    // The calls are kept in the order made: URL, file, detached start, run. The indexes 2 and 3
    // below rest on that, and the run is recorded although it was also carried out.
    ASSERT_EQ(rec.calls().size(), 4);
    // openFile is recorded as a file URL, in one list with the addresses from openUrl.
    EXPECT_EQ(rec.openedUrls(), (QStringList{QStringLiteral("https://example.invalid/a b"),
                                             QStringLiteral("file:///tmp/x y.html")}));
    EXPECT_EQ(rec.calls()[2].kind, RecordingLauncher::Call::Kind::StartDetached);
    EXPECT_EQ(rec.calls()[2].workingDirectory, QStringLiteral("/opt/k"));
    EXPECT_EQ(rec.calls()[3].kind, RecordingLauncher::Call::Kind::Run);
}
