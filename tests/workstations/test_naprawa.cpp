// The check a start makes of a server database after a pass of the upgrade cut short: the engine's
// validation told apart from the warnings a killed process leaves, the repair of a database damaged on
// purpose (one backup of the file beside it first, with the file's rights, one box naming it), a check that
// cannot run or a backup without room said as such, left due and ending the start, damage left to the
// user's word, a repair killed at any moment, a second workstation that waits for the first one's repair
// instead of checking beside it, and the service actions each waited to its end. After each, the engine's
// full validation and its log are clean.

#include "workstations/Stanowiska.h"
#include "workstations/ZestawSerwera.h"

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/NaprawaBazy.h"
#include "data/SchemaBazy.h"
#include "data/Usluga.h"
#include "data/WersjaBazy.h"
#include "platform/settings/IniFile.h"
#include "support/ScriptedMessages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using k7test::FolderStanowiska;
using k7test::ProcesStanowiska;
using k7test::SerwerFirebird;

TEST(OcenaWalidacji, ErrorsAreToldFromTheWarningsAKilledProcessLeaves)
{
    struct Przypadek
    {
        const char* nazwa;
        QStringList linie;
        QStringList bledy, ostrzezenia, niesprawdzone = {};
    };
    const Przypadek przypadki[] = {
        {"nothing reported", {}, {}, {}},
        {"orphan back versions of a killed transaction",
         {"Summary of validation errors", "\tNumber of record level warnings\t: 3"},
         {},
         {"Number of record level warnings\t: 3"}},
        {"damage beside them",
         {"Summary of validation errors", "Number of record level warnings : 1",
          "Number of data page errors\t: 1", "Number of index page errors : 0"},
         {"Number of data page errors\t: 1"},
         {"Number of record level warnings : 1"}},
        {"a page nothing points at, as a mend leaves it",
         {"Summary of validation errors", "\tNumber of database page warnings\t: 1"},
         {},
         {"Number of database page warnings\t: 1"}},
        {"errors of every kind",
         {"Number of record level errors : 2", "Number of index page errors : 1",
          "Number of transaction page errors : 1"},
         {"Number of record level errors : 2", "Number of index page errors : 1",
          "Number of transaction page errors : 1"},
         {}},
        {"a line the rule does not know",
         {"internal Firebird consistency check"},
         {"internal Firebird consistency check"},
         {}},
        {"the online validation's walk and what it found",
         {"21:49:22.42 Validation started", "21:49:22.42 Relation 128 (FAKTURY)",
          "21:49:22.42   process pointer page    0 of    1", "21:49:22.42 Index 1 (RDB$PRIMARY1)",
          "21:49:22.45 Relation 129 (TOWARY) is ok",
          "21:49:22.42 Error: Data page 187 {sequence 1}, line 0 is bad",
          "21:49:22.45 Relation 128 (FAKTURY) : 1 ERRORS found", "21:49:22.45 Validation finished"},
         {"Error: Data page 187 {sequence 1}, line 0 is bad", "Relation 128 (FAKTURY) : 1 ERRORS found"},
         {}},
        {"errors counted without their text",
         {"Relation 130 (WERSJA_BAZY) : 1 ERRORS found"},
         {"Relation 130 (WERSJA_BAZY) : 1 ERRORS found"},
         {}},
        {"a table another transaction held is not checked, not damaged",
         {"Relation 128 (FAKTURY)", "Acquire relation lock failed", "Relation 128 (FAKTURY) : 1 ERRORS found",
          "Relation 129 (TOWARY)", "Relation 129 (TOWARY) : 1 ERRORS found"},
         {"Relation 129 (TOWARY) : 1 ERRORS found"},
         {},
         {"Relation 128 (FAKTURY)"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const OcenaWalidacji o = OcenWalidacje(p.linie);
        EXPECT_EQ(o.bledy, p.bledy);
        EXPECT_EQ(o.ostrzezenia, p.ostrzezenia);
        EXPECT_EQ(o.niesprawdzone, p.niesprawdzone);
    }
}

// Garbage over the records of a data page (the `ktora`-th) of a table, found in the file (page type 5, its
// relation's number) with the page size of the header page. The database must have no attachment.
struct Uszkodzenie
{
    qint64 strona = -1, rozmiar = 0;
    QByteArray smiec;
};
Uszkodzenie uszkodz(const QString& plik, int relacja, int ktora)
{
    Uszkodzenie u;
    QFile f(plik);
    if (!f.open(QIODevice::ReadWrite))
        return u;
    const QByteArray dane = f.readAll();
    u.rozmiar = quint16(uchar(dane[16])) | quint16(uchar(dane[17])) << 8;
    int znalezione = 0;
    for (qint64 s = 0; u.rozmiar > 0 && (s + 1) * u.rozmiar <= dane.size(); ++s) {
        const char* p = dane.constData() + s * u.rozmiar;
        if (p[0] == 5 && (quint16(uchar(p[20])) | quint16(uchar(p[21])) << 8) == relacja &&
            ++znalezione == ktora) {
            u.strona = s;
            break;
        }
    }
    if (u.strona < 0)
        return u;
    for (qint64 i = 24; i < u.rozmiar; i += 4)
        u.smiec.append("\xa5\x5a\x13\x37", 4);
    u.smiec.truncate(u.rozmiar - 24);
    f.seek(u.strona * u.rozmiar + 24);
    f.write(u.smiec);
    return u;
}

class Naprawa : public k7test::ZestawSerwera
{
protected:
    // One server, and a database at the current version with customers enough for several data pages,
    // copied for each test.
    static void SetUpTestSuite()
    {
        if (!uruchomSerwer())
            return;
        FolderStanowiska wzor(*serwer, QStringLiteral("wzor.fdb"));
        k7test::ScriptedMessages boxes;
        const QString baza = serwer->baza(QStringLiteral("wzor.fdb"));
        ASSERT_TRUE(UtworzBazySerwera(wzor.sciezka(), baza, QStringLiteral("SYSDBA"), serwer->haslo()));
        {
            k7::db::Connection DB(baza, QStringLiteral("SYSDBA"), serwer->haslo());
            k7::db::Connection DB2(wzor.plik(PlikBazyRoboczej));
            ASSERT_EQ(AktualizujBaze(DB, DB2, wzor.plik(QStringLiteral("Kalvento7.ini"))),
                      AktualnaWersjaBazy);
            DB.execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, UWAGI) SELECT FIRST 3000 'K' || ROW_NUMBER() "
                       "OVER (), 'Klient ' || ROW_NUMBER() OVER (), LPAD('', 200, 'ul. Długa ') "
                       "FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B");
        }
        EXPECT_EQ(boxes->texts(), QStringList());
    }
    static void TearDownTestSuite() { zatrzymajSerwer(); }

    void SetUp() override
    {
        ASSERT_NE(serwer, nullptr);
        static int n = 0;
        nazwa = QStringLiteral("baza%1.fdb").arg(++n);
        ASSERT_TRUE(QFile::copy(serwer->sciezka(QStringLiteral("wzor.fdb")), serwer->sciezka(nazwa)));
        folder = std::make_unique<FolderStanowiska>(*serwer, nazwa);
        ustawCzasBlokady(*folder, 2);
        // A pass that was cut short: its mark is left, and no workstation holds the lock.
        k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        db.execSql("UPDATE WERSJA_BAZY SET WERSJA = 43 WHERE ID = 2");
        ASSERT_EQ(PrzerwanyPrzebieg(db), 43);
        logOd = QFileInfo(logSilnika()).size();
    }
    void TearDown() override
    {
        UstawPunktSprawdzenia({});
        UstawPunktNaprawy({});
        // Whatever happened in the test, the engine has logged no damage of its own.
        QFile f(logSilnika());
        if (f.open(QIODevice::ReadOnly) && f.seek(std::max<qint64>(logOd, 0))) {
            const QString nowe = QString::fromLocal8Bit(f.readAll());
            static const QRegularExpression szkoda(
                QStringLiteral("bugcheck|consistency check|corrupt|I/O error|Error while trying to"),
                QRegularExpression::CaseInsensitiveOption);
            EXPECT_FALSE(szkoda.match(nowe).hasMatch()) << nowe.toStdString();
        }
    }

    // The server's own log.
    static QString logSilnika()
    {
        return QDir(serwer->konfiguracja()).filePath(QStringLiteral("firebird.log"));
    }
    // The repair's backups and backups under way beside the database.
    QStringList kopie() const
    {
        const QFileInfo b(serwer->sciezka(nazwa));
        return QDir(b.absolutePath())
            .entryList({b.completeBaseName() + QStringLiteral("_przed_naprawa*")}, QDir::Files, QDir::Name);
    }
    // Waits until the server has closed the database (its file is then written behind its back only).
    void czekajNaZamkniecie()
    {
        const auto [host, sciezka] = SerwerISciezka(baza());
        Usluga u(host, QStringLiteral("SYSDBA"), serwer->haslo());
        QElapsedTimer t;
        t.start();
        while (u.otwarteBazy().contains(sciezka) && t.elapsed() < 60000)
            QThread::msleep(50);
        ASSERT_FALSE(u.otwarteBazy().contains(sciezka)) << "the server keeps the database open";
    }
    // Damages a data page of KONTRAHENCI in the test's database (see uszkodz); its number of customers
    // before.
    int uszkodzBaze(Uszkodzenie* u = nullptr, int ktora = 2);

    QString baza() const { return serwer->baza(nazwa); }
    static void ustawCzasBlokady(const FolderStanowiska& f, int sekundy)
    {
        k7::IniFile(f.plik(QStringLiteral("Kalvento7.ini")))
            .writeInteger(QStringLiteral("Connection"), QStringLiteral("LockTimeout"), sekundy);
    }
    bool start(const FolderStanowiska& f)
    {
        return UtworzBazySerwera(f.sciezka(), baza(), QStringLiteral("SYSDBA"), serwer->haslo());
    }
    // Row 3 of the version table: the check due (its version, empty when none) and the mark of a check
    // under way.
    std::pair<std::optional<int>, int> stanSprawdzenia()
    {
        k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        const QVariant w = db.selectValue("SELECT WERSJA FROM WERSJA_BAZY WHERE ID = 3");
        return {w.isNull() ? std::nullopt : std::optional<int>(w.toInt()),
                db.selectValue("SELECT PRZEBIEGI FROM WERSJA_BAZY WHERE ID = 3").toInt()};
    }
    // What the engine's full validation, run by its own tool, reports as errors.
    QStringList bledyGfix()
    {
        const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
        if (gfix.isEmpty())
            return {"gfix (firebird3.0-utils) is needed"};
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(gfix, {"-v", "-full", "-n", "-user", "SYSDBA", "-password", serwer->haslo(), baza()});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {"gfix: " + QString::fromLocal8Bit(p.readAll())};
        return OcenWalidacje(QString::fromLocal8Bit(p.readAll()).split('\n', Qt::SkipEmptyParts)).bledy;
    }

    QString nazwa;
    std::unique_ptr<FolderStanowiska> folder;
    qint64 logOd = 0;
};

int Naprawa::uszkodzBaze(Uszkodzenie* wynik, int ktora)
{
    int relacja = 0, klienci = 0;
    {
        k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        relacja = db.selectValue(
                        "SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KONTRAHENCI'")
                      .toInt();
        klienci = db.selectValue("SELECT COUNT(*) FROM KONTRAHENCI").toInt();
    }
    czekajNaZamkniecie();
    const Uszkodzenie u = uszkodz(serwer->sciezka(nazwa), relacja, ktora);
    EXPECT_GE(u.strona, 0) << "no data page " << ktora << " of the table";
    EXPECT_FALSE(bledyGfix().isEmpty()) << "the damage is seen by the engine";
    if (wynik)
        *wynik = u;
    return klienci;
}

// The database's file is 0640 of group "users"; the backup gets the same rights, whatever the server's own.
// An older backup and one a repair cut short are there: the new backup replaces the older once whole, and
// one file stays.
TEST_F(Naprawa, ADamagedDatabaseIsBackedUpBesideItThenMendedAndToldInOneBox)
{
    const QByteArray plik = QFile::encodeName(serwer->sciezka(nazwa));
    ASSERT_EQ(::chmod(plik.constData(), 0640), 0);
    ASSERT_EQ(::chown(plik.constData(), uid_t(-1), gid_t(100)), 0) << "group users (100)";
    const QString starsza = PlikKopiiNaprawy(serwer->sciezka(nazwa));
    for (const QString& plik : {starsza, starsza + QStringLiteral(".nowa")}) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kopia z poprzedniej naprawy");
    }
    {
        Uszkodzenie u;
        const int klienci = uszkodzBaze(&u);

        std::vector<SprawdzenieBazy> sprawdzenia;
        UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
        k7test::ScriptedMessages boxes;
        ASSERT_TRUE(start(*folder)) << boxes->texts().join('\n').toStdString();
        ASSERT_EQ(sprawdzenia.size(), 1u);
        const SprawdzenieBazy& s = sprawdzenia[0];
        EXPECT_TRUE(s.pelne);
        EXPECT_EQ(s.niepowodzenie, QString());
        EXPECT_TRUE(s.bledy.join('\n').contains("data page errors")) << s.bledy.join('\n').toStdString();
        EXPECT_TRUE(s.naprawiona) << s.pozostale.join('\n').toStdString();

        // The backup: one file beside the database, the file as it was before this mending (the garbage
        // is in it), with the database's mode and group.
        EXPECT_EQ(s.kopia, PlikKopiiNaprawy(serwer->sciezka(nazwa)));
        EXPECT_EQ(kopie(), QStringList{QFileInfo(s.kopia).fileName()});
        QFile k(s.kopia);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly)) << "no backup file " << s.kopia.toStdString();
        ASSERT_TRUE(k.seek(u.strona * u.rozmiar + 24));
        EXPECT_EQ(k.read(u.smiec.size()), u.smiec) << "the backup keeps the page as it was found";
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(s.kopia).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(st.st_gid, 100u);

        ASSERT_EQ(boxes->texts(), QStringList{TekstSprawdzeniaBazy(s)});
        EXPECT_TRUE(boxes->texts()[0].contains(s.kopia));
        EXPECT_TRUE(boxes->texts()[0].contains("data page errors"));
        EXPECT_TRUE(boxes->texts()[0].contains("Błędy zostały naprawione"));
        EXPECT_TRUE(log(KatalogProgramu()).contains(s.kopia));

        // Mended: the engine's own tool finds nothing, the readable customers are there, the check is done.
        EXPECT_EQ(bledyGfix(), QStringList());
        {
            k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
            const int po = db.selectValue("SELECT COUNT(*) FROM KONTRAHENCI").toInt();
            EXPECT_LT(po, klienci);
            EXPECT_GT(po, klienci / 2);
        }
        EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(), 0));
        sprawdzenia.clear();
        EXPECT_TRUE(start(*folder));
        EXPECT_TRUE(sprawdzenia.empty()) << "nothing is due any more";
    }
}

// A database file owned by another account (a server installed for the system owns its files): this account
// renames nothing in its folder; the server writes the backup under the kept name itself, and the mend runs.
TEST_F(Naprawa, ADatabaseFileNotOursIsBackedUpByTheServerItself)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the database file to another account needs root";
    const QString plik = serwer->sciezka(nazwa);
    ASSERT_EQ(::chown(QFile::encodeName(plik).constData(), uid_t(12345), gid_t(-1)), 0);
    uszkodzBaze();
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    k7test::ScriptedMessages boxes;
    EXPECT_TRUE(start(*folder)) << boxes->texts().join("\n").toStdString();
    ASSERT_EQ(sprawdzenia.size(), 1u) << boxes->texts().join("\n").toStdString();
    EXPECT_TRUE(sprawdzenia[0].naprawiona) << sprawdzenia[0].niepowodzenie.toStdString();
    EXPECT_EQ(sprawdzenia[0].kopia, PlikKopiiNaprawy(plik));
    EXPECT_EQ(kopie(), QStringList{QFileInfo(PlikKopiiNaprawy(plik)).fileName()});
    EXPECT_EQ(bledyGfix(), QStringList());
}

// A validation that cannot run (another program attached as it began and stayed) is said as what it is,
// leaves no backup and no mending, ends the start, and the check stays due: the next start makes it.
TEST_F(Naprawa, ACheckThatCouldNotRunIsSaidAsSuchAndStaysDue)
{
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    std::unique_ptr<k7::db::Connection> inny;
    UstawPunktNaprawy([&](bool koniec) {
        if (koniec)
            return;
        inny = std::make_unique<k7::db::Connection>(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        inny->open();
    });
    {
        k7test::ScriptedMessages boxes;
        ASSERT_FALSE(start(*folder)) << "nothing else runs on a database whose check could not run";
        ASSERT_EQ(sprawdzenia.size(), 1u);
        EXPECT_FALSE(sprawdzenia[0].pelne);
        EXPECT_TRUE(sprawdzenia[0].niepowodzenie.contains("secondary server attachments"))
            << sprawdzenia[0].niepowodzenie.toStdString();
        EXPECT_EQ(sprawdzenia[0].kopia, QString());
        ASSERT_EQ(boxes->texts().size(), 1);
        EXPECT_TRUE(
            boxes->texts()[0].startsWith("Nie udało się sprawdzić bazy danych po przerwanej aktualizacji:"));
        EXPECT_TRUE(boxes->texts()[0].contains(sprawdzenia[0].niepowodzenie));
        EXPECT_TRUE(boxes->texts()[0].contains("Program zostanie zamknięty: baza danych nie zostanie "
                                               "zaktualizowana ani otwarta"));
        EXPECT_FALSE(boxes->texts()[0].contains("inne stanowisko", Qt::CaseInsensitive));
    }
    EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(43), 0)) << "due, and under way no more";
    inny.reset();
    UstawPunktNaprawy({});
    sprawdzenia.clear();
    k7test::ScriptedMessages boxes;
    ASSERT_TRUE(start(*folder));
    ASSERT_EQ(sprawdzenia.size(), 1u);
    EXPECT_TRUE(sprawdzenia[0].czysta());
    EXPECT_EQ(sprawdzenia[0].bledy, QStringList());
    EXPECT_EQ(boxes->texts(), QStringList()) << "a sound database is no news";
    EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(), 0));
}

// Two workstations start together after the pass cut short on a damaged database: the first one checks and
// mends; the second waits for it
// without an attachment that would stop the validation (one lock timeout, then "Ponów"/"Zakończ"; the
// program's default is to wait on), never checks beside it, and starts once the check has ended.
TEST_F(Naprawa, ASecondDeskWaitsForTheFirstOnesRepairAndNeverChecksBesideIt)
{
    uszkodzBaze();
    FolderStanowiska drugi(*serwer, nazwa);
    ustawCzasBlokady(drugi, 2);
    std::unique_ptr<ProcesStanowiska> b;
    bool czekal = false;
    UstawPunktNaprawy([&](bool koniec) {
        if (koniec)
            return;
        // The first one has let go of the lock and begins the validation: the second starts now, and is
        // seen attached (looking at the mark) before the first goes on, a lock timeout and more later.
        b = std::make_unique<ProcesStanowiska>(K7_STANOWISKO, drugi.sciezka(), QStringList{});
        const qint64 pid = b->pid();
        QElapsedTimer t;
        t.start();
        while (!czekal && t.elapsed() < 60000) {
            k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
            czekal =
                db.selectValue("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = :P", {{"P", pid}})
                    .toInt() > 0;
            db.close();
            QThread::msleep(50);
        }
        QThread::msleep(3500);
    });
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    k7test::ScriptedMessages boxes;
    ASSERT_TRUE(start(*folder));
    ASSERT_TRUE(czekal) << "the second workstation did not reach the database";
    ASSERT_EQ(sprawdzenia.size(), 1u);
    EXPECT_TRUE(sprawdzenia[0].naprawiona) << sprawdzenia[0].niepowodzenie.toStdString();
    EXPECT_EQ(boxes->texts(), QStringList{TekstSprawdzeniaBazy(sprawdzenia[0])});

    ASSERT_TRUE(b->zakoncz());
    const QString wyjscie = b->wyjscie();
    EXPECT_EQ(b->proces().exitCode(), 0) << wyjscie.toStdString();
    EXPECT_TRUE(b->wypisal("uwaga: : " + TekstOczekiwaniaNaSprawdzenie())) << wyjscie.toStdString();
    EXPECT_TRUE(
        b->wypisal("start: Sprawdzenie bazy danych: " + TekstSprawdzeniaInnego(2).section('\n', 0, 0)))
        << "one lock timeout, then the question: " << wyjscie.toStdString();
    EXPECT_FALSE(wyjscie.contains("blad:")) << wyjscie.toStdString();
    EXPECT_FALSE(log(drugi.sciezka()).contains("Sprawdzenie bazy danych po przerwanej aktualizacji"))
        << "the second one checked too: " << log(drugi.sciezka()).toStdString();
    EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(), 0));
    EXPECT_EQ(bledyGfix(), QStringList());
}

// A start that finds another workstation's check under way waits for it detached, one lock timeout at a
// time, then asks; "Ponów" waits once more, "Zakończ" ends the start without a check of its own.
TEST_F(Naprawa, AStartBehindAnotherChecksWaitsTheLockTimeoutThenAsks)
{
    {
        k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        db.execSql("UPDATE WERSJA_BAZY SET WERSJA = 43, PRZEBIEGI = DATEDIFF(SECOND FROM TIMESTAMP "
                   "'2000-01-01 00:00:00' TO CURRENT_TIMESTAMP) WHERE ID = 3");
    }
    const auto przed = stanSprawdzenia();
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    k7test::ScriptedMessages boxes;
    boxes->answer(k7::MessageButton::Retry);
    boxes->answer(k7::MessageButton::Abort);
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_FALSE(start(*folder)) << "ended at the question";
    const qint64 czekal = zegar.elapsed();
    ASSERT_EQ(boxes->messages().size(), 2u);
    for (const k7::MessageRecord& r : boxes->messages()) {
        EXPECT_EQ(r.text, TekstSprawdzeniaInnego(2));
        EXPECT_EQ(r.buttons, k7::MessageButton::Retry | k7::MessageButton::Abort);
    }
    EXPECT_GE(czekal, 2 * 2000);
    EXPECT_LT(czekal, 2 * 2000 + 3000) << "a lock timeout at a time, not a wait without a limit";
    EXPECT_TRUE(sprawdzenia.empty()) << "no check beside the other one";
    EXPECT_EQ(stanSprawdzenia(), przed);
}

// A check under way whose workstation died with it (its mark long set, nobody attached) is taken over.
TEST_F(Naprawa, ACheckLeftByADeadDeskIsTakenOver)
{
    {
        k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        db.execSql("UPDATE WERSJA_BAZY SET WERSJA = 43, PRZEBIEGI = DATEDIFF(SECOND FROM TIMESTAMP "
                   "'2000-01-01 00:00:00' TO CURRENT_TIMESTAMP) - 600 WHERE ID = 3");
    }
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    k7test::ScriptedMessages boxes;
    ASSERT_TRUE(start(*folder));
    ASSERT_EQ(sprawdzenia.size(), 1u);
    EXPECT_TRUE(sprawdzenia[0].czysta());
    EXPECT_EQ(boxes->texts(), QStringList()) << "no wait and no question";
    EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(), 0));
}

// A tmpfs mounted over a folder (root only), taken off when the object ends.
struct Tmpfs
{
    Tmpfs(const QString& katalog, qint64 bajty) : k(QFile::encodeName(katalog))
    {
        QDir().mkpath(katalog);
        zamontowany = ::mount("tmpfs", k.constData(), "tmpfs", 0, opcje(bajty).constData()) == 0;
        if (!zamontowany)
            powod = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~Tmpfs()
    {
        if (zamontowany)
            ::umount2(k.constData(), MNT_DETACH);
    }
    bool powieksz(qint64 bajty)
    {
        return ::mount("tmpfs", k.constData(), "tmpfs", MS_REMOUNT, opcje(bajty).constData()) == 0;
    }
    static QByteArray opcje(qint64 bajty) { return "size=" + QByteArray::number(bajty / 1024) + "k"; }

    QByteArray k;
    bool zamontowany = false;
    QString powod;
};

// The database on a disk with room for itself but not for its backup and the margin: the repair says so,
// naming the folder, writes nothing beside the database, mends nothing and ends the start; the check stays
// due. With room made, the next start backs up and mends.
TEST_F(Naprawa, ABackupWithoutRoomIsToldAndNothingIsMended)
{
    const qint64 rozmiar = QFileInfo(serwer->sciezka(nazwa)).size();
    const QString katalog = QFileInfo(serwer->sciezka(QStringLiteral("pelny/x"))).absolutePath();
    Tmpfs dysk(katalog, rozmiar + 4 * 1024 * 1024);
    if (!dysk.zamontowany)
        GTEST_SKIP() << "no tmpfs can be mounted here (" << dysk.powod.toStdString()
                     << "): the test needs root";
    const QString stara = serwer->sciezka(nazwa);
    nazwa = QStringLiteral("pelny/") + nazwa;
    ASSERT_TRUE(QFile::copy(stara, serwer->sciezka(nazwa)));
    folder = std::make_unique<FolderStanowiska>(*serwer, nazwa);
    ustawCzasBlokady(*folder, 2);
    uszkodzBaze();
    const QStringList bledy = bledyGfix();

    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    {
        k7test::ScriptedMessages boxes;
        EXPECT_FALSE(start(*folder)) << "nothing runs on a database whose repair could not run";
        ASSERT_EQ(sprawdzenia.size(), 1u);
        EXPECT_TRUE(sprawdzenia[0].brakMiejsca) << sprawdzenia[0].niepowodzenie.toStdString();
        EXPECT_EQ(sprawdzenia[0].kopia, QString());
        ASSERT_EQ(boxes->texts().size(), 1);
        const QString t = boxes->texts()[0];
        EXPECT_TRUE(t.contains("Brak miejsca na dysku na kopię bazy danych przed naprawą (folder " + katalog))
            << t.toStdString();
        EXPECT_TRUE(t.contains("Zwolnij miejsce na dysku serwera")) << t.toStdString();
        EXPECT_TRUE(t.contains("Program zostanie zamknięty")) << t.toStdString();
    }
    EXPECT_EQ(kopie(), QStringList()) << "nothing written beside the database";
    EXPECT_EQ(bledyGfix(), bledy) << "nothing mended without a backup";
    EXPECT_EQ(stanSprawdzenia().first, std::optional<int>(43));

    ASSERT_TRUE(dysk.powieksz(3 * rozmiar + 64 * 1024 * 1024));
    sprawdzenia.clear();
    k7test::ScriptedMessages boxes;
    EXPECT_TRUE(start(*folder));
    ASSERT_EQ(sprawdzenia.size(), 1u);
    EXPECT_TRUE(sprawdzenia[0].naprawiona) << sprawdzenia[0].niepowodzenie.toStdString();
    EXPECT_EQ(kopie(), QStringList{QFileInfo(PlikKopiiNaprawy(serwer->sciezka(nazwa))).fileName()});
    EXPECT_EQ(bledyGfix(), QStringList());
}

// Damage that only the online check sees (another desk is attached, so no repair can run): the start asks;
// "Zakończ", the default, ends it, "Uruchom mimo to" goes on. The check stays due either way, and the next
// start alone on the database mends it.
TEST_F(Naprawa, DamageLeftUnmendedIsTheUsersToStartWith)
{
    uszkodzBaze();
    auto inny = std::make_unique<k7::db::Connection>(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
    inny->open();
    const struct
    {
        k7::MessageButton odpowiedz;
        bool dalej;
    } przypadki[] = {{k7::MessageButton::Abort, false}, {k7::MessageButton::Ignore, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dalej);
        std::vector<SprawdzenieBazy> sprawdzenia;
        UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
        k7test::ScriptedMessages boxes;
        boxes->answer(p.odpowiedz);
        EXPECT_EQ(start(*folder), p.dalej);
        ASSERT_EQ(sprawdzenia.size(), 1u);
        EXPECT_FALSE(sprawdzenia[0].pelne);
        EXPECT_FALSE(sprawdzenia[0].bledy.isEmpty());
        ASSERT_EQ(boxes->messages().size(), 1u);
        const k7::MessageRecord r = boxes->messages()[0];
        EXPECT_EQ(r.buttons, k7::MessageButton::Abort | k7::MessageButton::Ignore);
        EXPECT_EQ(r.defaultButton, k7::MessageButton::Abort);
        EXPECT_TRUE(r.text.contains("„Uruchom mimo to” otwiera bazę danych z błędami."))
            << r.text.toStdString();
        EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(43), 0));
    }
    inny.reset();
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    k7test::ScriptedMessages boxes;
    EXPECT_TRUE(start(*folder));
    ASSERT_EQ(sprawdzenia.size(), 1u);
    EXPECT_TRUE(sprawdzenia[0].naprawiona);
    EXPECT_EQ(bledyGfix(), QStringList());
}

// A desk killed at moments through its repair (the validation, the backup, the mend, the box): once the dead
// desk's check is old, the next start takes it over and ends with the database mended, the check done, one
// whole backup at most and none under way.
TEST_F(Naprawa, ARepairKilledAtAnyMomentIsFinishedByTheNextStart)
{
    uszkodzBaze();
    const QString uszkodzona = serwer->sciezka(nazwa + QStringLiteral(".uszkodzona"));
    ASSERT_TRUE(QFile::copy(serwer->sciezka(nazwa), uszkodzona));
    for (const int ms : {150, 300, 450, 600, 750, 900, 1100}) {
        SCOPED_TRACE(ms);
        czekajNaZamkniecie();
        ASSERT_TRUE(QFile::remove(serwer->sciezka(nazwa)));
        ASSERT_TRUE(QFile::copy(uszkodzona, serwer->sciezka(nazwa)));
        {
            ProcesStanowiska a(K7_STANOWISKO, folder->sciezka(), QStringList{});
            QThread::msleep(ms);
            std::cout << "killed at " << ms << " ms, beside the database: " << kopie().join(' ').toStdString()
                      << '\n';
        }
        // What the server still runs for the dead desk ends first.
        czekajNaZamkniecie();
        {
            k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
            db.execSql("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI - 600 WHERE ID = 3 AND PRZEBIEGI <> 0");
        }
        k7test::ScriptedMessages boxes;
        EXPECT_TRUE(start(*folder)) << boxes->texts().join('\n').toStdString();
        EXPECT_EQ(bledyGfix().join('\n').toStdString(), "") << boxes->texts().join('\n').toStdString();
        EXPECT_EQ(stanSprawdzenia(), std::make_pair(std::optional<int>(), 0));
        const QStringList k = kopie();
        EXPECT_LE(k.size(), 1) << k.join(' ').toStdString();
        EXPECT_TRUE(k.filter(".nowa").isEmpty()) << k.join(' ').toStdString();
    }
}

// A physical backup (its only lines, its statistics, come at its end) and a sweep (which prints nothing) are
// each waited for to their real end: the backup's file is whole when the call returns, and the next action on
// the same attachment starts after it.
TEST_F(Naprawa, AServiceActionThatPrintsNothingIsWaitedToItsEnd)
{
    const auto [host, sciezka] = SerwerISciezka(baza());
    Usluga u(host, QStringLiteral("SYSDBA"), serwer->haslo());
    qint64 rozmiarStrony = 0;
    {
        k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        rozmiarStrony = db.selectValue("SELECT MON$PAGE_SIZE FROM MON$DATABASE").toLongLong();
    }
    std::vector<char> zamiatanie = Usluga::zadanie(isc_action_svc_repair, sciezka);
    Usluga::dopiszLiczbe(zamiatanie, isc_spb_options, isc_spb_rpr_sweep_db);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString plik = serwer->sciezka(nazwa + QStringLiteral(".%1.nbk").arg(i));
        std::vector<char> kopia = Usluga::zadanie(isc_action_svc_nbak, sciezka);
        Usluga::dopisz(kopia, isc_spb_nbk_file, plik.toUtf8(), 2);
        Usluga::dopiszLiczbe(kopia, isc_spb_nbk_level, 0);
        // Its statistics come at its end: the pages it wrote are all in the file when the call returns.
        const QStringList linie = u.wykonaj(kopia);
        const qint64 rozmiar = QFileInfo(plik).size();
        const QStringList zapisane = linie.filter(QRegularExpression("^page writes\\s+\\d+$"));
        ASSERT_EQ(zapisane.size(), 1) << linie.join('\n').toStdString();
        EXPECT_EQ(rozmiar, zapisane[0].section(QRegularExpression("\\s+"), -1).toLongLong() * rozmiarStrony);
        EXPECT_EQ(u.wykonaj(zamiatanie), QStringList());
        QThread::msleep(300);
        EXPECT_EQ(QFileInfo(plik).size(), rozmiar) << "the backup still grew after its call returned";
        QFile::remove(plik);
    }
    std::vector<char> walidacja = Usluga::zadanie(isc_action_svc_repair, sciezka);
    Usluga::dopiszLiczbe(walidacja, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    EXPECT_EQ(OcenWalidacje(u.wykonaj(walidacja)).bledy, QStringList());
}

} // namespace
