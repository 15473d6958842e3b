#include "platform/system/Launcher.h"

#include <QDesktopServices>
#include <QProcess>

#include <csignal>
#include <pthread.h>

namespace k7 {

namespace {
Launcher& desktopLauncher()
{
    static Launcher launcher;
    return launcher;
}
Launcher* installed = nullptr;
} // namespace

Launcher& Launcher::instance()
{
    return installed ? *installed : desktopLauncher();
}

Launcher* Launcher::install(Launcher* launcher)
{
    Launcher* previous = installed;
    installed = launcher;
    return previous;
}

bool Launcher::startDetached(const QString& program, const QStringList& arguments,
                             const QString& workingDirectory)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

RunResult Launcher::run(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                        int timeoutMs)
{
    RunResult result;
    if (program.isEmpty())
        return result;
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program started while the start holds the termination signals back must not inherit that.
    process.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    });
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs < 0 ? -1 : qMax(timeoutMs, 1000))) {
        result.status = RunResult::Status::FailedToStart;
        return result;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.status = RunResult::Status::TimedOut;
        result.standardOutput = process.readAllStandardOutput();
        result.standardError = process.readAllStandardError();
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (process.exitStatus() == QProcess::CrashExit) {
        result.status = RunResult::Status::Crashed;
        return result;
    }
    result.status = RunResult::Status::Finished;
    result.exitCode = process.exitCode();
    return result;
}

bool Launcher::openUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool RecordingLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingDirectory)
{
    m_calls.append({Call::Kind::StartDetached, program, arguments, workingDirectory});
    return startResult;
}

RunResult RecordingLauncher::run(const QString& program, const QStringList& arguments,
                                 const QString& workingDirectory, int timeoutMs)
{
    m_calls.append({Call::Kind::Run, program, arguments, workingDirectory});
    if (recordRuns)
        return recordedRunResult;
    return Launcher::run(program, arguments, workingDirectory, timeoutMs);
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    m_calls.append({Call::Kind::OpenUrl, url.toString(), {}, {}});
    return startResult;
}

QStringList RecordingLauncher::openedUrls() const
{
    QStringList urls;
    for (const Call& c : m_calls)
        if (c.kind == Call::Kind::OpenUrl)
            urls << c.program;
    return urls;
}

} // namespace k7
