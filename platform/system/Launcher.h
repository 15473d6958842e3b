#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace k7 {

// Outcome of a program run to its end.
struct RunResult
{
    enum class Status {
        Finished,      // the program ended by itself; exitCode holds its code
        FailedToStart, // not found or not executable
        TimedOut,      // still running at the deadline; it was killed
        Crashed        // ended by a signal
    };
    Status status = Status::FailedToStart;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool ok() const { return status == Status::Finished && exitCode == 0; }
};

// Starts outside programs and opens links and files with the desktop's default handler. Programs
// always get an argument vector, never a command line for a shell, so no argument is re-read, and
// inherit no open file of this program but its standard input, output and error.
// The program calls the installed launcher; tests install a RecordingLauncher.
class Launcher
{
public:
    virtual ~Launcher() = default;

    // Starts the program and returns at once; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory = QString());
    // Runs the program to its end, or kills it after timeoutMs (negative: no limit).
    virtual RunResult run(const QString& program, const QStringList& arguments,
                          const QString& workingDirectory = QString(), int timeoutMs = 30000);
    // A web address, a "mailto:" link or a local file, through the desktop's default handler.
    virtual bool openUrl(const QUrl& url);
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

    // The launcher in use; the desktop one unless another was installed.
    static Launcher& instance();
    // Installs a launcher (not owned) and returns the previous one; nullptr restores the desktop one.
    static Launcher* install(Launcher* launcher);
};

// For tests: records what would be started or opened and starts nothing, except that run() goes to
// the real launcher unless recordRuns is set (archiving runs a real zip).
class RecordingLauncher : public Launcher
{
public:
    struct Call
    {
        enum class Kind { StartDetached, Run, OpenUrl };
        Kind kind;
        QString program; // the URL's text for OpenUrl
        QStringList arguments;
        QString workingDirectory;
    };

    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory = QString()) override;
    RunResult run(const QString& program, const QStringList& arguments,
                  const QString& workingDirectory = QString(), int timeoutMs = 30000) override;
    bool openUrl(const QUrl& url) override;

    const QList<Call>& calls() const { return m_calls; }
    QStringList openedUrls() const;
    void clear() { m_calls.clear(); }

    bool recordRuns = false;
    bool startResult = true; // answer of startDetached and openUrl
    RunResult recordedRunResult{RunResult::Status::Finished, 0, {}, {}};

private:
    QList<Call> m_calls;
};

// Installs a launcher for the life of a scope.
class ScopedLauncher
{
public:
    explicit ScopedLauncher(Launcher* launcher) : m_previous(Launcher::install(launcher)) {}
    ~ScopedLauncher() { Launcher::install(m_previous); }
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    Launcher* m_previous;
};

} // namespace k7
