#include "platform/system/ServiceStarter.h"

#include "platform/system/Launcher.h"

namespace k7 {

namespace {
QStringList currentCommand;
int timeoutMs = 30000;
// systemctl's exit code for a unit it does not know (LSB "program is not installed").
constexpr int unitNotInstalled = 5;
} // namespace

QStringList ServiceStarter::defaultCommand()
{
    return {QStringLiteral("systemctl"), QStringLiteral("start"), QStringLiteral("firebird3.0")};
}

QStringList ServiceStarter::command()
{
    return currentCommand.isEmpty() ? defaultCommand() : currentCommand;
}

void ServiceStarter::setCommand(const QStringList& command)
{
    currentCommand = command;
}

void ServiceStarter::setTimeout(int ms)
{
    timeoutMs = ms;
}

ServiceStarter::Result ServiceStarter::startDatabaseServer()
{
    const QStringList cmd = command();
    const RunResult r = Launcher::instance().run(cmd.first(), cmd.mid(1), QString(), timeoutMs);
    switch (r.status) {
    case RunResult::Status::FailedToStart:
        return Result::Unavailable;
    case RunResult::Status::TimedOut:
    case RunResult::Status::Crashed:
        return Result::Failed;
    case RunResult::Status::Finished:
        break;
    }
    if (r.exitCode == 0)
        return Result::Started;
    return r.exitCode == unitNotInstalled ? Result::Unavailable : Result::Failed;
}

} // namespace k7
