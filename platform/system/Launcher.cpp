#include "platform/system/Launcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace k7 {

namespace {

// The functions below run in a child between fork and exec, so they make async-signal-safe calls only.
// They mark every descriptor but the standard three to be closed by the exec: a started program must
// not keep the files of this one open. The embedded engine locks the database files through their
// descriptors, and a program holding inherited ones keeps the next start of this one out of them.

bool closeRangeOnExec()
{
#ifdef SYS_close_range
    return ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0;
#else
    return false;
#endif
}

// Older kernels: the open descriptors as /proc lists them, read without opendir (it allocates).
bool closeOnExecByProc()
{
    const int dir = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    alignas(8) char buffer[1024];
    long n;
    while ((n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
        for (long offset = 0; offset < n;) {
            // struct linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name
            unsigned short length;
            __builtin_memcpy(&length, buffer + offset + 16, sizeof length);
            const char* name = buffer + offset + 19;
            int fd = 0;
            bool number = *name != '\0';
            for (const char* c = name; *c && number; ++c) {
                number = *c >= '0' && *c <= '9';
                fd = fd * 10 + (*c - '0');
            }
            if (number && fd > 2 && fd != dir)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            offset += length;
        }
    }
    ::close(dir);
    return n == 0;
}

// Without /proc: every number up to the process's limit.
void closeOnExecUpToLimit()
{
    rlimit limit{};
    const int last =
        ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? int(limit.rlim_cur) : 65536;
    for (int fd = 3; fd < last; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Also between fork and exec: a program started while the start holds the termination signals back
// must not inherit that.
void unblockAllSignals()
{
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

void writeError(int fd, int error)
{
    while (::write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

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
    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    const QByteArray executable = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(workingDirectory);
    std::vector<QByteArray> texts;
    texts.reserve(size_t(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(program));
    for (const QString& a : arguments)
        texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    // The exec closes this pipe's writing end: nothing read means the program runs, an errno its failure.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // A session of its own, and a grandchild that this program never waits for: the program
        // outlives this one and is reaped by the system.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0)
                writeError(report[1], errno);
            ::_exit(0);
        }
        unblockAllSignals();
        ::signal(SIGPIPE, SIG_DFL);
        if (!closeRangeOnExec() && !closeOnExecByProc())
            closeOnExecUpToLimit();
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) {
            writeError(report[1], errno);
            ::_exit(127);
        }
        ::execv(executable.constData(), argv.data());
        writeError(report[1], errno);
        ::_exit(127);
    }
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return false;
    }
    int error = 0;
    ssize_t n;
    do
        n = ::read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return n == 0;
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
    // QProcess runs this on a small stack of the child's own: no buffer for the /proc walk there.
    process.setChildProcessModifier([] {
        unblockAllSignals();
        if (!closeRangeOnExec())
            closeOnExecUpToLimit();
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
    // The desktop's opener started as any program is: a viewer or browser left open must not hold this
    // program's databases. Without it, Qt's own search for another opener.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return startDetached(opener,
                             {url.isLocalFile() ? url.toLocalFile() : QString::fromLatin1(url.toEncoded())});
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
