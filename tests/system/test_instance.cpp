#include "platform/system/ProgramIdentity.h"
#include "platform/system/SingleInstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using k7::SingleInstance;

namespace {

const char* resultName(SingleInstance::Result r)
{
    switch (r) {
    case SingleInstance::Result::Acquired:
        return "Acquired";
    case SingleInstance::Result::OtherRaised:
        return "OtherRaised";
    case SingleInstance::Result::OtherNoAnswer:
        return "OtherNoAnswer";
    case SingleInstance::Result::Failed:
        return "Failed";
    }
    return "?";
}

// Runs this test program again as another copy in the role given; the parent keeps its event loop
// running meanwhile, so its local server can answer.
struct Child
{
    QProcess process;
    QByteArray output;

    // The child's answer line (gtest prints its own lines around it).
    QByteArray result() const
    {
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith("result: "))
                return line.mid(8).trimmed();
        return QByteArray();
    }

    void start(const QString& role, const QString& dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("K7_INSTANCE_ROLE"), role);
        env.insert(QStringLiteral("K7_INSTANCE_DIR"), dir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=InstanceChild.*")});
        ASSERT_TRUE(process.waitForStarted(5000));
    }
    // Waits with a running event loop until the child prints a line or ends.
    void waitForLine()
    {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
            output += process.readAllStandardOutput();
            if (!result().isEmpty())
                loop.quit();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    void waitForEnd()
    {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec();
        output += process.readAllStandardOutput();
    }
};

} // namespace

// The copy started by the tests below, registered only in a child. It behaves as the program's entry
// does: a copy that does not get the lock ends with exit code 1.
class InstanceChild : public ::testing::Test
{
public:
    void TestBody() override
    {
        const QByteArray role = qgetenv("K7_INSTANCE_ROLE");
        SingleInstance instance(QString::fromLocal8Bit(qgetenv("K7_INSTANCE_DIR")));
        const auto r = instance.acquire(3000);
        std::printf("result: %s\n", resultName(r));
        std::fflush(stdout);
        if (r != SingleInstance::Result::Acquired)
            std::_Exit(1);
        if (role == "hold")
            QThread::sleep(60); // killed by the test while it holds the lock
        std::_Exit(0);
    }
};

const bool childRegistered = [] {
    if (qEnvironmentVariableIsEmpty("K7_INSTANCE_ROLE"))
        return false;
    ::testing::RegisterTest("InstanceChild", "Role", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new InstanceChild; });
    return true;
}();

TEST(SingleInstance, SecondCopyRaisesTheFirstWindowAndEndsWithOne)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_EQ(first.acquire(), SingleInstance::Result::Acquired);
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.windowState() & Qt::WindowMinimized);
    first.setWindow(&window);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    Child second;
    second.start(QStringLiteral("second"), dir.path());
    second.waitForEnd();

    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 1);
    EXPECT_EQ(second.result(), "OtherRaised");
    EXPECT_EQ(raised.count(), 1);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(first.isHeld());
}

TEST(SingleInstance, HeldLockWithoutWindowIsReportedAsNoAnswer)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path()); // running, but its main window does not exist yet
    ASSERT_EQ(first.acquire(), SingleInstance::Result::Acquired);

    Child second;
    second.start(QStringLiteral("second"), dir.path());
    second.waitForEnd();
    EXPECT_EQ(second.process.exitCode(), 1);
    EXPECT_EQ(second.result(), "OtherNoAnswer");
}

TEST(SingleInstance, LockOfAKilledCopyDoesNotBlockTheNextStart)
{
    QTemporaryDir dir;
    Child holder;
    holder.start(QStringLiteral("hold"), dir.path());
    holder.waitForLine();
    ASSERT_EQ(holder.result(), "Acquired");

    // While it lives, the holder blocks a start; it answers nobody (no event loop, no window).
    {
        SingleInstance other(dir.path());
        EXPECT_EQ(other.acquire(500), SingleInstance::Result::OtherNoAnswer);
        EXPECT_FALSE(other.isHeld());
    }

    holder.process.kill();
    holder.process.waitForFinished(5000);
    ASSERT_TRUE(QFile::exists(SingleInstance(dir.path()).lockFileName())); // left behind

    SingleInstance next(dir.path());
    EXPECT_EQ(next.acquire(), SingleInstance::Result::Acquired);

    // and the new copy's own server answers a later copy
    QWidget window;
    next.setWindow(&window);
    Child later;
    later.start(QStringLiteral("second"), dir.path());
    later.waitForEnd();
    EXPECT_EQ(later.result(), "OtherRaised");
    EXPECT_EQ(later.process.exitCode(), 1);
}

TEST(SingleInstance, InstallationsInOtherFoldersAreIndependentAndReleaseFreesTheLock)
{
    QTemporaryDir a, b;
    SingleInstance first(a.path()), other(b.path());
    EXPECT_NE(first.serverName(), other.serverName());
    EXPECT_EQ(first.acquire(), SingleInstance::Result::Acquired);
    EXPECT_EQ(other.acquire(), SingleInstance::Result::Acquired);

    first.release();
    EXPECT_FALSE(QFile::exists(first.lockFileName()));
    SingleInstance again(a.path());
    EXPECT_EQ(again.acquire(), SingleInstance::Result::Acquired);
}

TEST(SingleInstance, LockAndSocketAreNamedAfterTheProgram)
{
    QTemporaryDir dir;
    const QString user = QString::fromLatin1(qgetenv("USER"));
    k7::setProgramIdentity({});
    // Unset, the program file's name, however the application names itself meanwhile.
    const QString applicationName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Inna nazwa"));
    EXPECT_EQ(SingleInstance(dir.path()).lockFileName(), dir.filePath(QStringLiteral("system_test_instance.lock")));
    QCoreApplication::setApplicationName(applicationName);

    k7::setProgramIdentity({QStringLiteral("Sklep2"), QString()});
    {
        SingleInstance sklep(dir.path());
        EXPECT_EQ(sklep.lockFileName(), dir.filePath(QStringLiteral("Sklep2.lock")));
        EXPECT_TRUE(sklep.serverName().startsWith(QStringLiteral("sklep2-") + user + QLatin1Char('-')));
        ASSERT_EQ(sklep.acquire(), SingleInstance::Result::Acquired);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Sklep2.lock"))));

        // Another program in the same folder has a lock of its own.
        k7::setProgramIdentity({QStringLiteral("Magazyn"), QString()});
        SingleInstance magazyn(dir.path());
        EXPECT_NE(magazyn.serverName(), sklep.serverName());
        EXPECT_EQ(magazyn.acquire(), SingleInstance::Result::Acquired);
    }
    k7::setProgramIdentity({});
}

TEST(SingleInstance, MissingFolderFails)
{
    QTemporaryDir dir;
    SingleInstance instance(dir.filePath(QStringLiteral("no/such/folder")));
    EXPECT_EQ(instance.acquire(), SingleInstance::Result::Failed);
}
