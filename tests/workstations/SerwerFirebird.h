#pragma once

// A private Firebird 3 server for the workstation tests and bench_workstations: the server binary of the
// Debian package started with a configuration folder of its own (firebird.conf, databases.conf, a
// security database made here with its own SYSDBA password), its own port, lock and temporary folders.
// No system service is used or touched. The server ends with the object, at the exit of the process
// (atexit) and, through the kernel, when the process that started it dies in any other way.

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace k7test {

class SerwerFirebird
{
public:
    // Starts the server; throws std::runtime_error with the reason when it cannot. adres: the loopback
    // address it listens on (another than 127.0.0.1 stands for a server of another machine); haslo: its
    // SYSDBA password, a random one when empty; procesory: the processors it runs on, any when empty.
    explicit SerwerFirebird(const QString& adres = QStringLiteral("127.0.0.1"),
                            const QString& haslo = QString(), const QList<int>& procesory = {})
        : m_adres(adres)
    {
        if (!m_katalog.isValid())
            throw std::runtime_error("no temporary folder for the server");
        m_haslo = haslo.isEmpty() ? QString::number(QRandomGenerator::global()->generate64(), 36) : haslo;
        QDir k(m_katalog.path());
        for (const char* f : {"lock", "tmp", "dane"})
            k.mkpath(QLatin1String(f));
        const QString korzen = pakiet();
        m_port = wolnyPort();
        pisz(QStringLiteral("firebird.conf"),
             QStringLiteral("RemoteServicePort = %1\n"
                            "RemoteBindAddress = %4\n"
                            "SecurityDatabase = %2\n"
                            "ServerMode = Super\n"
                            "AuthServer = Srp\n"
                            "AuthClient = Srp\n"
                            "UserManager = Srp\n"
                            "WireCrypt = Enabled\n"
                            "IpcName = k7test_%1\n"
                            "RemotePipeName = k7test_%1\n"
                            "TempDirectories = %3\n")
                 .arg(m_port)
                 .arg(plik(QStringLiteral("security3.fdb")), plik(QStringLiteral("tmp")), m_adres));
        pisz(QStringLiteral("databases.conf"),
             QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\n")
                 .arg(plik(QStringLiteral("security3.fdb"))));
        QFile::copy(korzen + QStringLiteral("/plugins.conf"), plik(QStringLiteral("plugins.conf")));
        QFile::link(korzen + QStringLiteral("/firebird.msg"), plik(QStringLiteral("firebird.msg")));
        // The character sets are found under the configuration folder; a link to the package's folder
        // is not taken (the engine then knows no WIN1250), a copy is.
        k.mkpath(QStringLiteral("intl"));
        for (const QFileInfo& f : QDir(korzen + QStringLiteral("/intl")).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), plik(QStringLiteral("intl/") + f.fileName()));

        // The security database, made by the embedded engine under this configuration, so that the user
        // it creates lands in it.
        QProcess isql;
        isql.setProcessEnvironment(srodowisko());
        isql.start(program({QStringLiteral("isql-fb"), QStringLiteral("isql")}), {QStringLiteral("-q")});
        isql.write(QStringLiteral("CREATE DATABASE '%1' USER SYSDBA;\n"
                                  "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
                                  "COMMIT;\n")
                       .arg(plik(QStringLiteral("security3.fdb")), m_haslo)
                       .toUtf8());
        isql.closeWriteChannel();
        if (!isql.waitForFinished(30000) || isql.exitCode() != 0)
            throw std::runtime_error("cannot make the security database: " +
                                     isql.readAllStandardError().toStdString());

        m_serwer.setProcessEnvironment(srodowisko());
        m_serwer.setProcessChannelMode(QProcess::MergedChannels);
        m_serwer.setStandardOutputFile(plik(QStringLiteral("serwer.log")), QIODevice::Append);
        // The server dies with the process that started it, however that one ends.
        cpu_set_t zbior;
        CPU_ZERO(&zbior);
        for (int c : procesory)
            CPU_SET(c, &zbior);
        const bool przypisz = !procesory.isEmpty();
        m_serwer.setChildProcessModifier([zbior, przypisz] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (przypisz)
                ::sched_setaffinity(0, sizeof zbior, &zbior);
        });
        uruchom();
    }
    ~SerwerFirebird() { zatrzymaj(); }
    SerwerFirebird(const SerwerFirebird&) = delete;
    SerwerFirebird& operator=(const SerwerFirebird&) = delete;

    // Starts the server again after zatrzymaj(), on the same port and databases (a server restart).
    void uruchom()
    {
        if (m_serwer.state() != QProcess::NotRunning)
            return;
        m_serwer.start(program({QStringLiteral("firebird")}), {});
        if (!m_serwer.waitForStarted(10000))
            throw std::runtime_error("the Firebird server did not start: " +
                                     m_serwer.errorString().toStdString());
        uruchomione().insert(m_serwer.processId());
        static const bool rejestr = [] { return std::atexit(zatrzymajWszystkie) == 0; }();
        (void)rejestr;
        for (int i = 0; i < 200; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress(m_adres), quint16(m_port));
            if (s.waitForConnected(100))
                return;
            if (m_serwer.state() != QProcess::Running)
                break;
            QThread::msleep(50);
        }
        zatrzymaj();
        throw std::runtime_error("the Firebird server does not answer on its port");
    }

    void zatrzymaj()
    {
        if (m_serwer.state() == QProcess::NotRunning)
            return;
        uruchomione().erase(m_serwer.processId());
        m_serwer.kill();
        m_serwer.waitForFinished(10000);
    }

    int port() const { return m_port; }
    QString haslo() const { return m_haslo; }
    // The server text of the program's settings: "127.0.0.1/port".
    QString serwer() const { return QStringLiteral("%1/%2").arg(m_adres).arg(m_port); }
    // The configuration folder: a client whose FIREBIRD names it takes this server's port as the default
    // one of a connection that names none (as a machine's own server is reached).
    QString konfiguracja() const { return m_katalog.path(); }
    // Path on the server of a database in its data folder.
    QString sciezka(const QString& nazwa) const { return plik(QStringLiteral("dane/") + nazwa); }
    // The connection text of that database: "127.0.0.1/port:path".
    QString baza(const QString& nazwa) const { return serwer() + QLatin1Char(':') + sciezka(nazwa); }

private:
    QString plik(const QString& nazwa) const { return QDir(m_katalog.path()).filePath(nazwa); }

    void pisz(const QString& nazwa, const QString& tekst) const
    {
        QFile f(plik(nazwa));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + nazwa.toStdString());
        f.write(tekst.toUtf8());
    }

    QProcessEnvironment srodowisko() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), m_katalog.path());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), plik(QStringLiteral("lock")));
        env.insert(QStringLiteral("FIREBIRD_TMP"), plik(QStringLiteral("tmp")));
        env.insert(QStringLiteral("FIREBIRD_MSG"), m_katalog.path());
        return env;
    }

    // The package's own folder: plugins.conf and the message file.
    static QString pakiet()
    {
        for (const char* k :
             {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
              "/usr/lib/firebird/3.0", "/opt/firebird"})
            if (QFile::exists(QLatin1String(k) + QStringLiteral("/firebird.msg")))
                return QLatin1String(k);
        throw std::runtime_error("the Firebird files (firebird.msg) are not installed");
    }

    static QString program(const QStringList& nazwy)
    {
        for (const QString& n : nazwy) {
            const QString p =
                QStandardPaths::findExecutable(n, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                   QStringLiteral("/opt/firebird/bin")});
            if (!p.isEmpty())
                return p;
        }
        throw std::runtime_error("not installed: " + nazwy.join(QLatin1Char(' ')).toStdString() +
                                 " (the Debian package firebird3.0-server)");
    }

    // A port nobody listens on now; the server takes it a moment later.
    static int wolnyPort()
    {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("no free port");
        return s.serverPort();
    }

    static std::set<qint64>& uruchomione()
    {
        static std::set<qint64> pidy;
        return pidy;
    }
    static void zatrzymajWszystkie()
    {
        for (qint64 pid : uruchomione())
            ::kill(pid_t(pid), SIGKILL);
        uruchomione().clear();
    }

    QTemporaryDir m_katalog;
    QString m_adres;
    QString m_haslo;
    int m_port = 0;
    QProcess m_serwer;
};

} // namespace k7test
