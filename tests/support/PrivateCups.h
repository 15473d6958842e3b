#pragma once

// A private CUPS daemon for one test: its own configuration folder, spool and socket in a temporary
// folder, started by the constructor and stopped by the destructor; no system service is touched.
// It has one queue whose device writes every job to a file of its own (job data and job title), so a
// test prints through the real print path (QPrinter -> libcups -> cupsd) and reads what arrived.
//
//   k7test::PrivateCups cups;                 // queue "k7test"
//   K7_REQUIRE_CUPS(cups);                    // skips the test, with the reason, when cupsd cannot run
//   ... print on cups.queue() ...
//   auto jobs = cups.waitForJobs(1);          // jobs[0].title, jobs[0].data
//
// While it lives, the process's CUPS client talks to this daemon only (CUPS_SERVER).

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace k7test {

class PrivateCups
{
public:
    struct Job
    {
        int id = 0;
        QString title;   // the job's name (the document name the program gave it)
        QByteArray data; // what the device received
    };

    explicit PrivateCups(const QString& queue = QStringLiteral("k7test")) : m_queue(queue), m_dir(tempRoot())
    {
        start();
    }

    ~PrivateCups()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(2000);
            }
        }
        if (m_hadServer)
            qputenv("CUPS_SERVER", m_previousServer);
        else
            qunsetenv("CUPS_SERVER");
        resetClient();
    }

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ok() const { return m_ok; }
    QString skipReason() const { return m_reason; }
    QString queue() const { return m_queue; }
    QString socketPath() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    QString jobFolder() const { return m_dir.filePath(QStringLiteral("jobs")); }

    // The jobs written so far, in job order.
    QList<Job> jobs() const
    {
        QList<Job> out;
        const QDir d(jobFolder());
        for (const QString& name : d.entryList({QStringLiteral("*.title")}, QDir::Files)) {
            Job j;
            j.id = QFileInfo(name).baseName().toInt();
            QFile t(d.filePath(name));
            if (t.open(QIODevice::ReadOnly))
                j.title = QString::fromUtf8(t.readAll()).trimmed();
            QFile f(d.filePath(QStringLiteral("%1.prn").arg(j.id)));
            if (f.open(QIODevice::ReadOnly))
                j.data = f.readAll();
            out << j;
        }
        std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return out;
    }

    // Waits until at least n jobs have been written (or the time is up) and returns them.
    QList<Job> waitForJobs(int n, int timeoutMs = 20000) const
    {
        QElapsedTimer t;
        t.start();
        QList<Job> j = jobs();
        while (j.size() < n && t.elapsed() < timeoutMs) {
            QThread::msleep(50);
            j = jobs();
        }
        return j;
    }

    // The daemon's error log, for failure messages.
    QString errorLog() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
    }

private:
    // Unix socket paths are short: keep the folder under /tmp.
    static QString tempRoot() { return QStringLiteral("/tmp/k7cups-XXXXXX"); }

    bool write(const QString& rel, const QByteArray& text, QFile::Permissions perms = {})
    {
        QFile f(m_dir.filePath(rel));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            return fail(QStringLiteral("cannot write %1").arg(f.fileName()));
        f.close();
        if (perms)
            f.setPermissions(perms);
        return true;
    }

    bool fail(const QString& why)
    {
        m_ok = false;
        m_reason = why;
        return false;
    }

    void start()
    {
        const QString cupsd = QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
                                  ? QStringLiteral("/usr/sbin/cupsd")
                                  : QStandardPaths::findExecutable(QStringLiteral("cupsd"));
        if (cupsd.isEmpty()) {
            fail(QStringLiteral("cupsd is not installed (package cups-daemon)"));
            return;
        }
        if (!m_dir.isValid()) {
            fail(QStringLiteral("no temporary folder"));
            return;
        }
        const QString root = m_dir.path();
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QDir d(root);
        for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "jobs", "bin/backend"})
            d.mkpath(QString::fromLatin1(sub));
        // The job folder is written by the backend, which may run as the daemon's unprivileged user.
        QFile::setPermissions(d.filePath(QStringLiteral("jobs")), QFile::Permissions(0x7777));
        // The daemon's helper programs come from the system; the backend is ours.
        for (const char* sub : {"daemon", "notifier", "filter"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub),
                        d.filePath(QStringLiteral("bin/") + QString::fromLatin1(sub)));
        const QByteArray r = root.toUtf8();
        if (!write(QStringLiteral("bin/backend/k7file"),
                   "#!/bin/sh\n"
                   "# Listing run: the device kind. Job run: job user title copies options [file].\n"
                   "[ $# -eq 0 ] && { echo 'direct k7file \"Unknown\" \"k7 test file\"'; exit 0; }\n"
                   "dir=\"${DEVICE_URI#k7file:}\"\n"
                   "if [ -n \"$6\" ]; then cat \"$6\" > \"$dir/$1.prn\"; else cat > \"$dir/$1.prn\"; fi\n"
                   "printf '%s\\n' \"$3\" > \"$dir/$1.title.tmp\" && mv \"$dir/$1.title.tmp\" \"$dir/$1.title\"\n"
                   "exit 0\n",
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return;
        if (!write(QStringLiteral("conf/cupsd.conf"),
                   "Listen " + r + "/cups.sock\n"
                   "LogLevel warn\nErrorPolicy abort-job\nDefaultAuthType None\nBrowsing Off\n"
                   "WebInterface No\nJobRetryLimit 0\nPreserveJobHistory Yes\nPreserveJobFiles No\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"))
            return;
        if (!write(QStringLiteral("conf/cups-files.conf"),
                   "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nCacheDir " + r +
                       "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nAccessLog " + r +
                       "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                       "/log/page_log\nDataDir /usr/share/cups\nServerBin " + r +
                       "/bin\nSandboxing Relaxed\nFileDevice No\n"))
            return;
        if (!write(QStringLiteral("conf/printers.conf"),
                   "<Printer " + m_queue.toUtf8() + ">\nInfo k7 test queue\nDeviceURI k7file:" + r +
                       "/jobs\nState Idle\nAccepting Yes\nShared No\n</Printer>\n"))
            return;

        m_daemon.setProgram(cupsd);
        m_daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("conf/cupsd.conf")),
                               QStringLiteral("-s"), d.filePath(QStringLiteral("conf/cups-files.conf"))});
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000)) {
            fail(QStringLiteral("cupsd did not start: %1").arg(m_daemon.errorString()));
            return;
        }
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socketPath()) && m_daemon.state() == QProcess::Running && t.elapsed() < 10000)
            QThread::msleep(20);
        if (!QFileInfo::exists(socketPath())) {
            m_daemon.waitForFinished(200);
            fail(QStringLiteral("cupsd did not open its socket: %1 %2")
                     .arg(QString::fromUtf8(m_daemon.readAll()), errorLog()));
            return;
        }
        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_previousServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", socketPath().toUtf8());
        resetClient();
        m_ok = true;
    }

    // libcups remembers its server per thread; forget it so the next call reads CUPS_SERVER again.
    static void resetClient()
    {
        using SetServer = void (*)(const char*);
        void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib)
            lib = dlopen("libcups.so.2", RTLD_LAZY);
        if (!lib)
            return;
        if (auto set = reinterpret_cast<SetServer>(dlsym(lib, "cupsSetServer")))
            set(nullptr);
    }

    QString m_queue;
    QTemporaryDir m_dir;
    QProcess m_daemon;
    bool m_ok = false;
    QString m_reason;
    bool m_hadServer = false;
    QByteArray m_previousServer;
};

} // namespace k7test

#define K7_REQUIRE_CUPS(cups)                                                                                \
    do {                                                                                                     \
        if (!(cups).ok())                                                                                    \
            GTEST_SKIP() << "private CUPS daemon unavailable: " << (cups).skipReason().toStdString();        \
    } while (0)
