#pragma once

// Workstations for the tests and bench_workstations: program folders set up for server mode on a
// private server (or for the local file), the workstation driver started on them as processes, and the
// checks of a database that several of them saved into.

#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "workstations/SerwerFirebird.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <sched.h>
#include <vector>

namespace k7test {

// Lock folders of the embedded engine apart from the system's shared one: a process killed while it
// holds one of the engine's shared locks there must block no other program on the machine. The test
// program gets its own; each driver process gets one of its own (see ProcesStanowiska).
inline const bool BlokadyProcesu = [] {
    static QTemporaryDir katalog;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(katalog.path()));
    return true;
}();

// Names the driver gives the goods of the lines, by goods identifier.
inline const std::map<QString, QString>& TowaryStanowisk()
{
    static const std::map<QString, QString> t{{QStringLiteral("T1"), QStringLiteral("Śruba M6")},
                                              {QStringLiteral("T2"), QStringLiteral("Nakrętka M6")},
                                              {QStringLiteral("T3"), QStringLiteral("Podkładka")},
                                              {QStringLiteral("T4"), QStringLiteral("Kołek")}};
    return t;
}
inline constexpr double StanPoczatkowy = 100000;

// The four document families the workstations save by turns: header and line tables, the number column,
// the counter of the numbering row, and the stock's change per unit of a line (sales take, purchases give).
struct RodzinaStanowisk
{
    const char* tabela;
    const char* numer;
    const char* pozycje;
    const char* licznik;
    int magazyn;
};
inline constexpr RodzinaStanowisk RodzinyStanowisk[] = {
    {"FAKTURY", "NR_FAKTURY", "WYST_POZYCJE", "AKTUALNY_NUMER", -1},
    {"FAKTURY_PROFORMA", "NR_F_PROFORMA", "WYST_POZYCJE_PROFORMA", "NRFAKTURYPR", 0},
    {"FAKTURY_ZAL", "NR_F_ZAL", "WYST_POZYCJE_ZAL", "NRFAKTURYZAL", -1},
    {"ZAKUPOWE", "NR_FAKTURY", "POZYCJE_ZAK", "NR_ZAK", 1}};

// A program folder of one workstation.
class FolderStanowiska
{
public:
    // Server mode on the server's database of that name.
    explicit FolderStanowiska(const SerwerFirebird& serwer,
                              const QString& baza = QStringLiteral("Kalvento7.fdb"))
    {
        k7::IniFile ini(plik(QStringLiteral("Kalvento7.ini")));
        const QString s = QStringLiteral("Connection");
        ini.writeBool(s, QStringLiteral("ServerMode"), true);
        ini.writeBool(s, QStringLiteral("AutoConnect"), true);
        ini.writeString(s, QStringLiteral("Server"), serwer.serwer());
        ini.writeString(s, QStringLiteral("Database"), serwer.sciezka(baza));
        ini.writeString(s, QStringLiteral("Username"), QStringLiteral("SYSDBA"));
        ini.writeString(s, QStringLiteral("Password"), serwer.haslo());
        kursy();
    }
    // Local file mode: the databases of the folder itself.
    FolderStanowiska() { kursy(); }

    // Local file mode: the databases and settings of another local folder after its first start.
    explicit FolderStanowiska(const FolderStanowiska& wzor, bool kopiaBaz)
    {
        kursy();
        if (!kopiaBaz)
            return;
        QDir(m_katalog.path()).mkpath(QStringLiteral("db"));
        for (const char* n : {"db/Kalvento7.fdb", "db/Kalvento7tmp.fdb", "KODY.fdb", "Kalvento7.ini"})
            QFile::copy(wzor.plik(QLatin1String(n)), plik(QLatin1String(n)));
    }

    QString sciezka() const { return m_katalog.path(); }
    QString plik(const QString& nazwa) const { return QDir(m_katalog.path()).filePath(nazwa); }

private:
    // The exchange-rate table that the editor loads at its creation (without it, it says so in a box).
    void kursy()
    {
        QFile f(plik(QStringLiteral("waluty.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write(
                "[Ogolne]\r\nIlosc=0\r\nData=2026-01-02\r\n[0]\r\nKod=PLN\r\nPrzelicznik=1\r\nKurs=1\r\n");
    }

    QTemporaryDir m_katalog;
};

// The workstation driver running on a folder (see tests/workstations/stanowisko.cpp).
class ProcesStanowiska
{
public:
    // konfiguracja: the Firebird configuration folder of the workstation's own machine (its local server,
    // through which the scratch file is reached when the main database is on another machine); empty: the
    // one of the test. procesory: the processors it runs on, any when empty.
    ProcesStanowiska(const QString& program, const QString& folder, const QStringList& argumenty,
                     const QString& konfiguracja = QString(), const QList<int>& procesory = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), m_blokady.path());
        if (!konfiguracja.isEmpty()) {
            env.insert(QStringLiteral("FIREBIRD"), konfiguracja);
            env.insert(QStringLiteral("FIREBIRD_MSG"), konfiguracja);
        }
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::SeparateChannels);
        if (!procesory.isEmpty()) {
            cpu_set_t zbior;
            CPU_ZERO(&zbior);
            for (int c : procesory)
                CPU_SET(c, &zbior);
            m_p.setChildProcessModifier([zbior] { ::sched_setaffinity(0, sizeof zbior, &zbior); });
        }
        m_p.start(program, QStringList{folder} + argumenty);
    }
    ~ProcesStanowiska()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }

    QProcess& proces() { return m_p; }
    qint64 pid() const { return m_p.processId(); }

    // Whether the driver has printed a line starting with `poczatek`, without waiting.
    bool wypisal(const QString& poczatek)
    {
        czytaj();
        for (const QString& l : m_linie)
            if (l.startsWith(poczatek))
                return true;
        return false;
    }
    // Waits until the driver printed a line starting with `poczatek` (true) or ended (false).
    bool czekajNa(const QString& poczatek, int ms = 120000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (wypisal(poczatek))
                return true;
            if (m_p.state() == QProcess::NotRunning)
                return wypisal(poczatek);
            m_p.waitForReadyRead(20);
        }
        return false;
    }
    bool zakoncz(int ms = 300000)
    {
        const bool ok = m_p.waitForFinished(ms);
        czytaj();
        return ok;
    }

    const QStringList& linie()
    {
        czytaj();
        return m_linie;
    }
    QStringList linieZ(const QString& poczatek)
    {
        QStringList w;
        for (const QString& l : linie())
            if (l.startsWith(poczatek))
                w << l;
        return w;
    }
    // A figure of the final line ("koniec zapisane=3 ..."), -1 when missing.
    long long liczba(const QString& nazwa)
    {
        for (const QString& l : linieZ(QStringLiteral("koniec ")))
            for (const QString& pole : l.split(QLatin1Char(' ')))
                if (pole.startsWith(nazwa + QLatin1Char('=')))
                    return pole.mid(nazwa.size() + 1).toLongLong();
        return -1;
    }
    QString wyjscie()
    {
        czytaj();
        return m_linie.join(QLatin1Char('\n')) + QLatin1Char('\n') + m_bledy;
    }

private:
    void czytaj()
    {
        m_bufor += m_p.readAllStandardOutput();
        m_bledy += QString::fromUtf8(m_p.readAllStandardError());
        int i;
        while ((i = m_bufor.indexOf('\n')) >= 0) {
            m_linie << QString::fromUtf8(m_bufor.left(i));
            m_bufor.remove(0, i + 1);
        }
    }

    QTemporaryDir m_blokady; // the engine's lock files of this process alone
    QProcess m_p;
    QByteArray m_bufor;
    QString m_bledy;
    QStringList m_linie;
};

// What the database of the workstations must show whatever happened to them: each family's stored
// numbers are exactly 1..k of its counter with the counter at k + 1 (none repeated, none lost, none
// ahead), every document has all the lines its remarks announce ("X:i:lines", positions 1..lines), and
// the stock of each goods is its first stock less the lines of sales plus those of purchases.
// Returns the faults found, empty when none. `dokumenty` receives the documents per workstation letter.
inline QStringList SprawdzBazeStanowisk(k7::db::Connection& db, QHash<QString, int>* dokumenty = nullptr)
{
    QStringList bledy;
    db.open();
    for (const RodzinaStanowisk& r : RodzinyStanowisk) {
        const QString tabela = QLatin1String(r.tabela), numer = QLatin1String(r.numer),
                      pozycje = QLatin1String(r.pozycje);
        QSqlQuery q(db.sqlDatabase());
        q.exec(QStringLiteral("SELECT h.%1, h.UWAGI, (SELECT COUNT(*) FROM %2 p WHERE p.%1 = h.%1), "
                              "(SELECT MIN(p.LP) FROM %2 p WHERE p.%1 = h.%1), "
                              "(SELECT MAX(p.LP) FROM %2 p WHERE p.%1 = h.%1) FROM %3 h")
                   .arg(numer, pozycje, tabela));
        std::vector<int> liczniki;
        while (q.next()) {
            const QString nr = q.value(0).toString();
            const QStringList uwagi = q.value(1).toString().split(QLatin1Char(':'));
            const int linie = uwagi.value(2).toInt();
            liczniki.push_back(nr.section(QLatin1Char('/'), 0, 0).toInt());
            if (dokumenty)
                (*dokumenty)[uwagi.value(0)]++;
            if (linie <= 0 || q.value(2).toInt() != linie || q.value(3).toInt() != 1 ||
                q.value(4).toInt() != linie)
                bledy << QStringLiteral("%1 %2: %3 lines stored of %4")
                             .arg(tabela, nr)
                             .arg(q.value(2).toInt())
                             .arg(linie);
        }
        // Lines without their document.
        const int sieroty =
            db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 p WHERE NOT EXISTS (SELECT 1 FROM %2 h "
                                          "WHERE h.%3 = p.%3)")
                               .arg(pozycje, tabela, numer))
                .toInt();
        if (sieroty)
            bledy << QStringLiteral("%1: %2 lines without their document").arg(pozycje).arg(sieroty);
        std::sort(liczniki.begin(), liczniki.end());
        for (size_t i = 0; i < liczniki.size(); ++i)
            if (liczniki[i] != int(i) + 1) {
                bledy << QStringLiteral("%1: the numbers are not 1..%2 (at %3: %4)")
                             .arg(tabela)
                             .arg(liczniki.size())
                             .arg(i + 1)
                             .arg(liczniki[i]);
                break;
            }
        const int licznik = db.selectValue(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1")
                                               .arg(QLatin1String(r.licznik)))
                                .toInt();
        if (licznik != int(liczniki.size()) + 1)
            bledy << QStringLiteral("%1: counter %2 after %3 documents")
                         .arg(tabela)
                         .arg(licznik)
                         .arg(liczniki.size());
    }
    for (const auto& [ident, nazwa] : TowaryStanowisk()) {
        const auto suma = [&](const char* tabela) {
            return db
                .selectValue(QStringLiteral("SELECT COALESCE(SUM(ILOSC), 0) FROM %1 WHERE NAZWA = :N")
                                 .arg(QLatin1String(tabela)),
                             {{QStringLiteral("N"), nazwa}})
                .toDouble();
        };
        const double oczekiwany =
            StanPoczatkowy - suma("WYST_POZYCJE") - suma("WYST_POZYCJE_ZAL") + suma("POZYCJE_ZAK");
        const double stan = db.selectValue(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = :I"),
                                           {{QStringLiteral("I"), ident}})
                                .toDouble();
        if (std::abs(stan - oczekiwany) > 1e-6)
            bledy << QStringLiteral("stock of %1: %2, lines say %3").arg(ident).arg(stan).arg(oczekiwany);
    }
    return bledy;
}

} // namespace k7test
