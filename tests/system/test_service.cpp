/*
 * Checks which command startDatabaseServer() runs by default and how the outcome of a command
 * becomes a Result. The first test only records the run, so no service is touched; the second runs
 * harmless commands in its place. Command and timeout are shared settings, which CommandGuard
 * resets after each test.
 */
#include "platform/system/Launcher.h"
#include "platform/system/ServiceStarter.h"

#include <gtest/gtest.h>

using k7::ServiceStarter;

namespace {
struct CommandGuard
{
    ~CommandGuard()
    {
        ServiceStarter::setCommand({});
        ServiceStarter::setTimeout(30000);
    }
};
} // namespace

TEST(ServiceStarter, DefaultCommandIsAnArgumentVectorForTheServiceManager)
{
    CommandGuard guard;
    k7::RecordingLauncher rec;
    // Without this the run would be carried out and systemctl really called.
    rec.recordRuns = true;
    k7::ScopedLauncher scope(&rec);
    EXPECT_EQ(ServiceStarter::startDatabaseServer(), ServiceStarter::Result::Started);
    ASSERT_EQ(rec.calls().size(), 1);
    EXPECT_EQ(rec.calls()[0].program, QStringLiteral("systemctl"));
    EXPECT_EQ(rec.calls()[0].arguments,
              (QStringList{QStringLiteral("start"), QStringLiteral("firebird3.0")}));
}

TEST(ServiceStarter, ResultsOfTheServiceManager)
{
    CommandGuard guard;
    // Short, so that the sleep of 10 seconds in the last case runs into the timeout after 300 ms.
    ServiceStarter::setTimeout(300);
    // Exit code 5 and a program that cannot be started both mean Unavailable; codes 1 and 4 and a
    // timeout mean Failed.
    const struct
    {
        QStringList command;
        ServiceStarter::Result expected;
    } cases[] = {
        {{QStringLiteral("true")}, ServiceStarter::Result::Started},
        {{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 5")},
         ServiceStarter::Result::Unavailable},
        {{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 1")},
         ServiceStarter::Result::Failed},
        {{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 4")},
         ServiceStarter::Result::Failed},
        {{QStringLiteral("/nonexistent/systemctl")}, ServiceStarter::Result::Unavailable},
        {{QStringLiteral("sleep"), QStringLiteral("10")}, ServiceStarter::Result::Failed},
    };
    for (const auto& c : cases) {
        ServiceStarter::setCommand(c.command);
        EXPECT_EQ(ServiceStarter::startDatabaseServer(), c.expected) << c.command.join(' ').toStdString();
    }
}
