#include "platform/system/Launcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using k7::Launcher;
using k7::RecordingLauncher;
using k7::RunResult;

TEST(Launcher, ArgumentsReachTheProgramUnchanged)
{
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
    parts.removeLast();
    QStringList got;
    for (const QByteArray& p : parts)
        got << QString::fromUtf8(p);
    EXPECT_EQ(got, args);
}

TEST(Launcher, ExitCodeWorkingFolderMissingProgramAndTimeout)
{
    QTemporaryDir dir;
    RunResult r =
        Launcher::instance().run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")});
    EXPECT_EQ(r.status, RunResult::Status::Finished);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_FALSE(r.ok());

    r = Launcher::instance().run(QStringLiteral("pwd"), {}, dir.path());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(QDir(QString::fromLocal8Bit(r.standardOutput.trimmed())).canonicalPath(),
              QDir(dir.path()).canonicalPath());

    r = Launcher::instance().run(dir.filePath(QStringLiteral("no-such-program")), {});
    EXPECT_EQ(r.status, RunResult::Status::FailedToStart);

    QElapsedTimer t;
    t.start();
    r = Launcher::instance().run(QStringLiteral("sleep"), {QStringLiteral("20")}, QString(), 200);
    EXPECT_EQ(r.status, RunResult::Status::TimedOut);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(Launcher, StartDetachedGetsItsArgumentVector)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a b 'c' \"d\".txt"));
    ASSERT_TRUE(Launcher::instance().startDetached(QStringLiteral("touch"), {target}));
    for (int i = 0; i < 100 && !QFile::exists(target); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(Launcher::instance().startDetached(dir.filePath(QStringLiteral("no-such-program")), {}));
}

TEST(Launcher, RecordingLauncherOpensNothingAndScopeRestores)
{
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
    ASSERT_EQ(rec.calls().size(), 4);
    EXPECT_EQ(rec.openedUrls(), (QStringList{QStringLiteral("https://example.invalid/a b"),
                                             QStringLiteral("file:///tmp/x y.html")}));
    EXPECT_EQ(rec.calls()[2].kind, RecordingLauncher::Call::Kind::StartDetached);
    EXPECT_EQ(rec.calls()[2].workingDirectory, QStringLiteral("/opt/k"));
    EXPECT_EQ(rec.calls()[3].kind, RecordingLauncher::Call::Kind::Run);
}
