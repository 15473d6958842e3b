/*
 * Exercises the restoring of a database from a ZIP archive, mostly by driving a real TMainWindow
 * with scripted dialog answers and then looking at the files on disk. The fixture keeps two source
 * databases, told apart by a marker row, and gives a test a fresh program folder holding a copy of
 * the current one. A restore that works must turn that marker into the archive's, and a refused
 * one must leave bytes, settings and folder listing as they were. Interrupted restores and
 * abandoned locks need a process that really dies, so this executable starts itself again with a
 * filter that picks one disabled test.
 */
#include "ZipFixture.h"
#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "import/Przywracanie.h"
#include "import/TMainWindow.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Launcher.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/system/SingleInstance.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <utime.h>

using namespace k7test;

namespace {

// toStdString gives UTF-8, so Polish letters survive, and the quotes make an empty text or a
// trailing space visible.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A tiny database that says which one it is.
void NowaBaza(const QString& plik, const QString& znacznik)
{
    // The database file is created inside this folder, so the folder has to come first; mkpath
    // also succeeds when it exists already.
    QDir().mkpath(QFileInfo(plik).path());
    k7::db::Connection::createDatabase(plik, QStringLiteral("SYSDBA"), QString());
    k7::db::Connection db(plik);
    db.open();
    // Markers are limited to 20 characters; "archiwum" has 8 and "bieżąca" 7.
    db.execSql(QStringLiteral("CREATE TABLE ZNACZNIK (S VARCHAR(20))"));
    // The marker travels as a bound parameter, so its text needs no SQL quoting.
    db.execSql(QStringLiteral("INSERT INTO ZNACZNIK VALUES (:S)"), {{QStringLiteral("S"), znacznik}});
    // The tests copy this file and read it as raw bytes later, so the connection is ended before
    // the function returns.
    db.close();
}

// Reads the marker through the database engine, so a right answer also shows that the file opens
// as a database, which a comparison of bytes would not.
QString Znacznik(const QString& plik)
{
    k7::db::Connection db(plik);
    db.open();
    return db.selectValue(QStringLiteral("SELECT S FROM ZNACZNIK")).toString();
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison proves
// something only against bytes known not to be empty.
QByteArray Zawartosc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built anew for a test and only s_zrodla outlives it, so a test may damage its own
// database freely but must leave the two source files alone.
class Przywracanie : public ::testing::Test
{
protected:
    // The two databases are made once and copied afterwards, so a test pays for a file copy and
    // not for creating a database. The identity is set first, before a fixture object exists.
    static void SetUpTestSuite()
    {
        k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
        s_zrodla = new QTemporaryDir;
        NowaBaza(s_zrodla->filePath(QStringLiteral("archiwalna.fdb")), QStringLiteral("archiwum"));
        NowaBaza(s_zrodla->filePath(QStringLiteral("biezaca.fdb")), QStringLiteral("bieżąca"));
    }
    // Deleting the QTemporaryDir also removes its folder and both source databases from the disk.
    static void TearDownTestSuite() { delete s_zrodla; }

    // The steps depend on their order: the db folder must exist before the copy, and the snapshot
    // is read from the finished copy.
    void SetUp() override
    {
        QDir().mkpath(folder.filePath(QStringLiteral("db")));
        ASSERT_TRUE(QFile::copy(s_zrodla->filePath(QStringLiteral("biezaca.fdb")), baza()));
        // QFile::copy carries over the permissions of the source, so they are set outright to
        // reading and writing by the owner.
        QFile::setPermissions(baza(), QFile::ReadOwner | QFile::WriteOwner);
        // DB_VER=21 is the value bezZmian expects to find again. The [Inne] entry has nothing to
        // do with restoring and must survive a successful one.
        folder.writeFile(QStringLiteral("Kalvento7.ini"), "[ADMIN]\r\nDB_VER=21\r\n[Inne]\r\nklucz=moj\r\n");
        przed = Zawartosc(baza());
    }

    QString baza() const { return folder.filePath(QStringLiteral("db/Kalvento7.fdb")); }
    QByteArray archiwalna() const { return Zawartosc(s_zrodla->filePath(QStringLiteral("archiwalna.fdb"))); }
    // A new IniFile is made for the call, so an object created before the restore cannot answer
    // with older values. The empty default keeps a missing key apart from both "21" and "0".
    QString dbVer() const
    {
        return k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
            .readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString());
    }
    // The counter goes up before it is used, giving a1.zip, a2.zip and so on, so one test can hold
    // several archives at once without overwriting.
    QString archiwum(const QList<zip::Entry>& wpisy)
    {
        const QString a = tmp.filePath(QStringLiteral("a%1.zip").arg(++licznik));
        EXPECT_TRUE(zip::write(a, wpisy));
        return a;
    }
    // Chooses the archive, says yes, and clicks the panel of the version.
    void przywroc(TMainWindow& okno, const QString& plik, bool wersja6 = false)
    {
        // Both answers are queued before the click, because the handler opens its dialogs while it
        // runs and the test gets control back only afterwards.
        boxes->answerPath(plik);
        boxes->answer(k7::MessageButton::Yes);
        // Panel1 restores a version 6 archive and Panel4 a version 7 one; the handler gets the
        // panel itself as its sender.
        wersja6 ? okno.Panel1Click(okno.Panel1) : okno.Panel4Click(okno.Panel4);
    }
    // Holds only while the database is still the one SetUp copied. The listing includes hidden
    // names, so a temporary file left behind fails it even when the database is intact.
    void bezZmian(const TMainWindow& okno)
    {
        EXPECT_EQ(Zawartosc(baza()), przed);
        EXPECT_EQ(dbVer(), QStringLiteral("21"));
        EXPECT_FALSE(okno.Zakonczony);
        EXPECT_EQ(QDir(folder.filePath(QStringLiteral("db")))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Kalvento7.fdb")});
    }

    ProgramFolder folder;
    QTemporaryDir tmp;
    ScriptedMessages boxes;
    k7::RecordingLauncher launcher; // run() goes to the real unzip
    // Must stay below launcher: members are destroyed in reverse order, so the replacement ends
    // while the recorder it points to still exists.
    k7::ScopedLauncher zLauncherem{&launcher};
    // The bytes of the database as SetUp left them, the reference for "nothing changed".
    QByteArray przed;
    int licznik = 0;
    // A pointer, because the folder is created in SetUpTestSuite and removed in TearDownTestSuite,
    // not at static initialisation.
    static inline QTemporaryDir* s_zrodla = nullptr;
};

TEST_F(Przywracanie, ArchiveOfTheMainProgramReplacesTheDatabase)
{
    // As the main program writes it: the zip program, run in the program folder, one entry db/Kalvento7.fdb.
    QDir(tmp.path()).mkpath(QStringLiteral("src/db"));
    ASSERT_TRUE(QFile::copy(s_zrodla->filePath(QStringLiteral("archiwalna.fdb")),
                            tmp.filePath(QStringLiteral("src/db/Kalvento7.fdb"))));
    const QString plik = tmp.filePath(QStringLiteral("dane_Kalvento7_2026-12-14.zip"));
    // A plain Launcher makes the archive, so this call does not show up among the recorded ones.
    // Running in src makes the stored name db/Kalvento7.fdb instead of a full path.
    ASSERT_TRUE(k7::Launcher()
                    .run(QStringLiteral("zip"),
                         {QStringLiteral("-q"), plik, QStringLiteral("db/Kalvento7.fdb")},
                         tmp.filePath(QStringLiteral("src")))
                    .ok());

    // Without arguments the window knows no program to start, hence the closing text that asks the
    // user to do it.
    TMainWindow okno({});
    przywroc(okno, plik);
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Czy zastąpić aktualne dane, danymi z archiwum?"));
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Zapytanie"));
    EXPECT_EQ(boxes->messages()[1].text,
              QStringLiteral("Baza danych została skopiowana.\nProszę uruchomić program Kalvento."));
    EXPECT_EQ(boxes->messages()[1].caption, QStringLiteral("Info"));
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    // The version goes from 21 to 0 together with the new file; a restore that left 21 would
    // describe the old database.
    EXPECT_EQ(dbVer(), QStringLiteral("0"));
    EXPECT_TRUE(okno.Zakonczony);
    EXPECT_TRUE(launcher.openedUrls().isEmpty());
    // Nothing but the database is left in its folder.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("db")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Kalvento7.fdb")});
}

// The file dialog opens where the main program writes its archives; Enter alone on the question replaces
// nothing.
TEST_F(Przywracanie, StartsInTheArchiveFolderAndDefaultsToNo)
{
    const QString archiwa = tmp.filePath(QStringLiteral("Archiwa"));
    ASSERT_TRUE(QDir().mkpath(archiwa));
    k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
        .writeString(QStringLiteral("Admin"), QStringLiteral("sciezka"), archiwa);
    const QString plik = archiwum({{"db/Kalvento7.fdb", archiwalna()}});

    TMainWindow okno({});
    // Only a path is scripted and no button, so the question is left to its default.
    boxes->answerPath(plik);
    okno.Panel4Click(okno.Panel4);
    // records() counts the file dialog as well as the question, while messages() holds only the
    // boxes; that is why other tests expect one entry fewer there.
    ASSERT_EQ(boxes->records().size(), 2);
    EXPECT_EQ(boxes->records()[0].kind, k7::MessageRecord::Kind::OpenFile);
    EXPECT_EQ(boxes->records()[0].text, archiwa);
    EXPECT_EQ(boxes->records()[1].text, QStringLiteral("Czy zastąpić aktualne dane, danymi z archiwum?"));
    EXPECT_EQ(boxes->records()[1].defaultButton, k7::MessageButton::No);
    bezZmian(okno);

    // Without an archive folder of its own it starts where the main program's archiving starts.
    k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
        .writeString(QStringLiteral("Admin"), QStringLiteral("sciezka"),
                     tmp.filePath(QStringLiteral("brak")));
    // Clearing drops the earlier records. No path is queued now, so the dialog ends without a file
    // and stays the only record.
    boxes->clear();
    okno.Panel4Click(okno.Panel4);
    ASSERT_EQ(boxes->records().size(), 1);
    // The folder "brak" was never created, so the dialog must fall back to KatalogDokumentow().
    EXPECT_EQ(boxes->records()[0].text, KatalogDokumentow());
    EXPECT_NE(boxes->records()[0].text, folder.path() + QLatin1Char('/'));
}

TEST_F(Przywracanie, Version6ArchiveAndTheRestartSwitch)
{
    const QString program = tmp.filePath(QStringLiteral("Bin/Kalvento7"));
    QDir().mkpath(QFileInfo(program).path());
    QFile f(program);
    // An empty file with the owner's execute permission is enough here, since the test checks the
    // recorded call and not what the program does.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Written "-Fe" here and "-fe" in the test of leaving the tool: the case of the switch must
    // not matter, while that of the path is kept.
    TMainWindow okno({QStringLiteral("-Fe"), program});
    przywroc(okno, archiwum({{"db/Kalvento6.fdb", archiwalna()}}), true);
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(
        boxes->messages()[1].text,
        QStringLiteral("Baza danych została skopiowana.\nProgram Kalvento zostanie teraz uruchomiony."));
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    // The version 6 member has to end up under the version 7 name, without a second file beside
    // it.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("db/Kalvento6.fdb"))));
    // The program is started with its path as written (capitals matter here).
    ASSERT_EQ(launcher.calls().size(), 4); // unzip lists, sizes and extracts, then the start
    EXPECT_EQ(launcher.calls()[3].kind, k7::RecordingLauncher::Call::Kind::StartDetached);
    EXPECT_EQ(launcher.calls()[3].program, program);

    // Two arguments of another kind: the box says so, nothing is started.
    ASSERT_TRUE(QFile::remove(baza()));
    ASSERT_TRUE(QFile::copy(s_zrodla->filePath(QStringLiteral("biezaca.fdb")), baza()));
    boxes->clear();
    launcher.clear();
    TMainWindow inne({QStringLiteral("-x"), program});
    przywroc(inne, archiwum({{"db/Kalvento7.fdb", archiwalna()}}));
    EXPECT_EQ(
        boxes->messages()[1].text,
        QStringLiteral("Baza danych została skopiowana.\nProgram Kalvento zostanie teraz uruchomiony."));
    // Three calls are unzip's own; a started program would be the fourth.
    EXPECT_EQ(launcher.calls().size(), 3);
}

// Started by the main program with "-fe", the tool brings it back however it is left: "Anuluj", the close
// button, or after its work; once. Started by hand (no switch) it starts nothing.
TEST_F(Przywracanie, LeavingTheToolStartsTheProgramItWasStartedFrom)
{
    const QString program = tmp.filePath(QStringLiteral("Kalvento7"));
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // std::function lets the two different lambdas share one array, so both ways out pass through
    // the same checks.
    const std::pair<const char*, std::function<void(TMainWindow&)>> wyjscia[] = {
        {"Anuluj", [](TMainWindow& o) { o.SpeedButton2Click(o.SpeedButton2); }},
        {"the close button", [](TMainWindow& o) { o.close(); }},
    };
    for (const auto& [opis, wyjdz] : wyjscia) {
        SCOPED_TRACE(opis);
        // Calls from the previous way out would otherwise spoil the count of exactly one.
        launcher.clear();
        TMainWindow okno({QStringLiteral("-fe"), program});
        okno.show();
        wyjdz(okno);
        EXPECT_FALSE(okno.isVisible());
        ASSERT_EQ(launcher.calls().size(), 1);
        EXPECT_EQ(launcher.calls()[0].kind, k7::RecordingLauncher::Call::Kind::StartDetached);
        EXPECT_EQ(launcher.calls()[0].program, program);
        // A second showing and closing of the same window would record a second start if the
        // window did not remember the first.
        okno.show();
        okno.close();
        EXPECT_EQ(launcher.calls().size(), 1) << "started once";
    }
    launcher.clear();
    TMainWindow reczny({});
    reczny.show();
    reczny.close();
    EXPECT_TRUE(launcher.calls().isEmpty());
    EXPECT_TRUE(boxes->messages().isEmpty());
}

TEST_F(Przywracanie, HostileOrBrokenArchivesAreRefusedAndChangeNothing)
{
    QFile smiec(tmp.filePath(QStringLiteral("smiec.zip")));
    ASSERT_TRUE(smiec.open(QIODevice::WriteOnly));
    // 3000 equal bytes carry no ZIP signature, so this has to be refused as an archive before a
    // member is looked for.
    smiec.write(QByteArray(3000, 'x'));
    smiec.close();
    QByteArray uciety = archiwalna();
    // A case is a name for the trace, an archive and a fragment its refusal must contain, so a
    // refusal for the wrong reason fails too. The cut database keeps the first third of a real
    // one, so its beginning is genuine. The last case passes 1 << 50, that is
    // 1,125,899,906,842,624, beside the contents of a small database.
    const struct
    {
        const char* nazwa;
        QString plik;
        const char* powod;
    } przypadki[] = {
        {"parent folder", archiwum({{"../db/Kalvento7.fdb", archiwalna()}}),
         "nie zawiera pliku db/Kalvento7.fdb"},
        {"absolute path", archiwum({{"/tmp/k7/db/Kalvento7.fdb", archiwalna()}}), "nie zawiera pliku"},
        {"symlink", archiwum({{"db/Kalvento7.fdb", "/etc/passwd", true}}), "nie jest zwykłym plikiem"},
        {"missing member", archiwum({{"db/Inna.fdb", archiwalna()}}), "nie zawiera pliku"},
        {"version 6 member in a version 7 restore", archiwum({{"db/Kalvento6.fdb", archiwalna()}}),
         "nie zawiera pliku"},
        {"not a zip", smiec.fileName(), "nie jest archiwum ZIP"},
        {"not a database", archiwum({{"db/Kalvento7.fdb", "to nie jest baza"}}), "nie jest bazą danych"},
        {"cut database", archiwum({{"db/Kalvento7.fdb", uciety.left(uciety.size() / 3)}}),
         "nie jest bazą danych"},
        {"empty member", archiwum({{"db/Kalvento7.fdb", QByteArray()}}), "jest pusty"},
        {"member larger than the free space",
         archiwum({{"db/Kalvento7.fdb", archiwalna(), false, false, quint64(1) << 50}}),
         "Za mało miejsca na dysku"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        boxes->clear();
        // A new window for the case, so that Zakonczony cannot be left over from an earlier one.
        TMainWindow okno({});
        przywroc(okno, p.plik);
        // The question comes first and the refusal second: the archive is judged only after the
        // user agreed.
        ASSERT_EQ(boxes->messages().size(), 2);
        EXPECT_TRUE(boxes->messages()[1].text.startsWith(QStringLiteral(
            "Baza danych nie została skopiowana. Proszę zajrzeć do działu FAQ na naszej stronie.\n")));
        EXPECT_TRUE(boxes->messages()[1].text.contains(QString::fromUtf8(p.powod)))
            << boxes->messages()[1].text.toStdString();
        bezZmian(okno);
    }
    // The absolute-path entry would have landed here if its name had been followed.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/k7/db/Kalvento7.fdb")));
}

TEST_F(Przywracanie, OnlyTheDatabaseMemberIsTakenFromAnArchive)
{
    // Three entries surround the wanted one: settings with another DB_VER, a name climbing out of
    // the folder, and a link "db" to /tmp placed before the database, which would divert an
    // extraction that followed it.
    const QString plik = archiwum({{"Kalvento7.ini", "[ADMIN]\r\nDB_VER=99\r\n"},
                                   {"../uciekinier.txt", "x"},
                                   {"db", "/tmp", true},
                                   {"db/Kalvento7.fdb", archiwalna()}});
    TMainWindow okno({});
    przywroc(okno, plik);
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    // "0" is what the restore itself writes; 99 would mean the archive's settings were taken, 21
    // that nothing was updated.
    EXPECT_EQ(dbVer(), QStringLiteral("0"));
    EXPECT_EQ(k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
                  .readString(QStringLiteral("Inne"), QStringLiteral("klucz"), QString()),
              QStringLiteral("moj"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("../uciekinier.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/Kalvento7.fdb")));
}

TEST_F(Przywracanie, CancelNoAndARunningMainProgramLeaveEverything)
{
    const QString plik = archiwum({{"db/Kalvento7.fdb", archiwalna()}});
    TMainWindow okno({});
    // The file dialog cancelled: no question either.
    okno.Panel4Click(okno.Panel4);
    // A cancelled file dialog is not a message, so the list is empty although the dialog was
    // opened.
    EXPECT_TRUE(boxes->messages().isEmpty());
    bezZmian(okno);
    // "No": nothing, not even the schema version (it changes only with the database).
    boxes->answerPath(plik);
    boxes->answer(k7::MessageButton::No);
    okno.Panel4Click(okno.Panel4);
    EXPECT_EQ(boxes->messages().size(), 1);
    bezZmian(okno);
    // The main program runs on this folder.
    k7::SingleInstance glowny(folder.path());
    ASSERT_EQ(glowny.acquire(), k7::SingleInstance::Result::Acquired);
    boxes->clear();
    przywroc(okno, plik);
    // The question is still asked; the running program is reported only after "Yes", under the
    // caption "Uwaga!".
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->messages()[1].caption, QStringLiteral("Uwaga!"));
    EXPECT_TRUE(boxes->messages()[1].text.startsWith(QStringLiteral("Program Kalvento jest uruchomiony")));
    bezZmian(okno);
}

// What a program started as a child of the tests below does: restores the archive or takes an archive
// folder's lock as the environment says, and dies where the hook or the test kills it.
TEST(PrzywracanieDziecko, DISABLED_Przywroc)
{
    // The child runs only this suite, so the fixture's SetUpTestSuite does not set the identity
    // for it.
    k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
    // Filled for nobody: the parent judges the child by how it ended, not by this text.
    QString blad;
    PrzywrocArchiwum(qEnvironmentVariable("K7_TEST_ARCHIWUM"), TWersjaArchiwum::V7,
                     qEnvironmentVariable("K7_TEST_FOLDER"), &blad);
}
TEST(PrzywracanieDziecko, DISABLED_ZablokujFolderArchiwum)
{
    const TFolderArchiwumWUzyciu wUzyciu(qEnvironmentVariable("K7_TEST_FOLDER"));
    // SIGKILL cannot be caught and runs no destructors, so the lock taken above stays behind as
    // after a real kill.
    std::raise(SIGKILL);
}

// Runs one of the children above; true when it was killed.
bool Dziecko(const char* test, const QProcessEnvironment& env)
{
    // The executable is its own child program. The filter picks one test, and the second switch is
    // needed because names beginning with DISABLED_ are otherwise skipped, as they are in an
    // ordinary run.
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=PrzywracanieDziecko.") + QLatin1String(test),
             QStringLiteral("--gtest_also_run_disabled_tests")});
    // Waits up to two minutes. A child that ends by itself, even with a failed test, counts as a
    // normal exit and gives false, so a step at which nothing was killed cannot pass.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::CrashExit;
}

// Sorted names with hidden files included, so a comparison with a one-element list proves that
// nothing else lies in the folder.
QStringList Pliki(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST_F(Przywracanie, AKillAtAnyStepLeavesADatabaseTheNextStartOpens)
{
    const QString plik = archiwum({{"db/Kalvento7.fdb", archiwalna()}});
    const QString folderBazy = folder.filePath(QStringLiteral("db"));
    // Expected state by step: 1 has the old database alone, 2 the old one and its copy, 3 the new
    // one and the copy of the old, 4 the new one with the copy gone.
    for (int krok = 1; krok <= 4; ++krok) {
        SCOPED_TRACE(krok);
        // The previous round ends with the archive's database in place, so the current one is put
        // back before the next kill.
        QFile::remove(baza());
        ASSERT_TRUE(QFile::copy(s_zrodla->filePath(QStringLiteral("biezaca.fdb")), baza()));
        QFile::setPermissions(baza(), QFile::ReadOwner | QFile::WriteOwner);
        // Built on the parent's environment, so the child keeps PATH and the rest and gains only
        // the three variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("K7_PRZYWRACANIE_STOP"), QString::number(krok));
        env.insert(QStringLiteral("K7_TEST_ARCHIWUM"), plik);
        env.insert(QStringLiteral("K7_TEST_FOLDER"), folder.path());
        ASSERT_TRUE(Dziecko("DISABLED_Przywroc", env));
        // The database is there at every step; the copy of the old one until the new one is in place.
        EXPECT_TRUE(QFile::exists(baza()));
        EXPECT_EQ(QFile::exists(KopiaPrzedPrzywroceniem(baza())), krok == 2 || krok == 3);
        // The killed process could not tidy up, so exactly one working entry must remain at each
        // of the four steps; the clean-up below is then tested on something real.
        EXPECT_TRUE(Pliki(folderBazy).filter(QStringLiteral(".przywracanie-")).size() == 1);

        // The next start: the leftovers go, nothing is asked, the database opens.
        boxes->clear();
        UsunPozostalosciPrzywracania(folderBazy);
        EXPECT_TRUE(ZaproponujPrzywrocenieKopii(baza()));
        EXPECT_TRUE(boxes->messages().isEmpty());
        // The marker changes between steps 2 and 3, so that is where the new file takes the old
        // one's place.
        EXPECT_EQ(Znacznik(baza()), krok <= 2 ? QStringLiteral("bieżąca") : QStringLiteral("archiwum"));
        EXPECT_TRUE(Pliki(folderBazy).filter(QStringLiteral(".przywracanie-")).isEmpty());

        // And the next restore goes through and leaves the database alone in its folder.
        QString blad;
        EXPECT_TRUE(PrzywrocArchiwum(plik, TWersjaArchiwum::V7, folder.path(), &blad)) << blad.toStdString();
        EXPECT_EQ(Pliki(folderBazy), QStringList{QStringLiteral("Kalvento7.fdb")});
        EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    }
}

TEST_F(Przywracanie, AStartWithoutTheDatabaseButWithTheCopyOffersItBack)
{
    // A restore cut short where the old file had to be moved aside (no hard links there).
    ASSERT_TRUE(QFile::rename(baza(), KopiaPrzedPrzywroceniem(baza())));
    boxes->answer(k7::MessageButton::No);
    // False tells the caller that there is still no database to open.
    EXPECT_FALSE(ZaproponujPrzywrocenieKopii(baza()));
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].text.contains(QStringLiteral("Czy przywrócić poprzednią bazę danych?")));
    EXPECT_FALSE(QFile::exists(baza()));
    // "No" must not cost the user the copy: it stays byte for byte, and the next start can offer
    // it again.
    EXPECT_EQ(Zawartosc(KopiaPrzedPrzywroceniem(baza())), przed);

    boxes->answer(k7::MessageButton::Yes);
    EXPECT_TRUE(ZaproponujPrzywrocenieKopii(baza()));
    EXPECT_EQ(Zawartosc(baza()), przed);
    // The copy is used up by the return, so a later start finds one database and no question.
    EXPECT_FALSE(QFile::exists(KopiaPrzedPrzywroceniem(baza())));
    // With the database in place there is nothing to ask.
    boxes->clear();
    EXPECT_TRUE(ZaproponujPrzywrocenieKopii(baza()));
    EXPECT_TRUE(boxes->messages().isEmpty());
}

TEST_F(Przywracanie, AnArchiveMadeOnWindowsIsRestored)
{
    // unzip ends such an extraction with status 1 (a warning about the backslashes).
    TMainWindow okno({});
    // The member's name holds a single backslash, written twice in C++, and must still be taken
    // for db/Kalvento7.fdb.
    przywroc(okno, archiwum({{"db\\Kalvento7.fdb", archiwalna(), false, true}}));
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->messages()[1].text,
              QStringLiteral("Baza danych została skopiowana.\nProszę uruchomić program Kalvento."));
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    EXPECT_EQ(Pliki(folder.filePath(QStringLiteral("db"))), QStringList{QStringLiteral("Kalvento7.fdb")});
}

TEST_F(Przywracanie, ArchiveFoldersOfEndedRunsAreRemoved)
{
    QTemporaryDir temp;
    const QByteArray dawny = qgetenv("TMPDIR");
    // Moves the system temporary folder to a private one, so the clean-up below sees only the
    // folders made here and not those of other programs on the machine.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Uses EXPECT and not ASSERT, because a googletest ASSERT can stand only in a function
    // returning void and this lambda returns the path.
    auto utworz = [&](const char* nazwa) {
        const QString f = temp.filePath(QString::fromUtf8(nazwa));
        EXPECT_TRUE(QDir().mkpath(f + QStringLiteral("/db")));
        QFile plik(f + QStringLiteral("/db/Kalvento7.fdb"));
        EXPECT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("dane");
        return f;
    };
    // Killed during its run (its lock is left by a dead process).
    const QString zabity = utworz("Kalvento 7-zabity");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("K7_TEST_FOLDER"), zabity);
    // The child must be dead before the clean-up runs; while it lived, its lock would protect the
    // folder.
    ASSERT_TRUE(Dziecko("DISABLED_ZablokujFolderArchiwum", env));
    // Without a lock: an old one goes, a new one may be a run that is just starting.
    const QString stary = utworz("Kalvento 7-stary");
    // Set after utworz, since creating the db subfolder renews the folder's modification time.
    // Both values are seconds since 1970 and lie decades back.
    utimbuf czas{1000000000, 1000000000};
    ASSERT_EQ(::utime(QFile::encodeName(stary).constData(), &czas), 0);
    const QString nowy = utworz("Kalvento 7-nowy");
    // Running now, and somebody else's folder.
    const QString trwa = utworz("Kalvento 7-trwa");
    // This lock belongs to the living test process and lasts to the end of the test, so the folder
    // counts as in use when the clean-up looks.
    const TFolderArchiwumWUzyciu wUzyciu(trwa);
    // Lacks the "Kalvento 7-" beginning, so it must stay although it has the same contents and no
    // lock.
    const QString inny = utworz("Inny program-1");

    UsunPozostalosciArchiwizacji();
    EXPECT_FALSE(QFileInfo::exists(zabity));
    EXPECT_FALSE(QFileInfo::exists(stary));
    EXPECT_TRUE(QFileInfo::exists(nowy));
    EXPECT_TRUE(QFileInfo::exists(trwa));
    EXPECT_TRUE(QFileInfo::exists(inny));
    // The pattern for new folders must lie in the same place and share the beginning the clean-up
    // goes by, or leftovers would never be found.
    EXPECT_TRUE(WzorzecFolderuArchiwum().startsWith(temp.path() + QStringLiteral("/Kalvento 7-")));
    // The variable belongs to the whole process, so the former value is put back for the tests
    // that follow.
    qputenv("TMPDIR", dawny);
}

} // namespace
