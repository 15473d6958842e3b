#include "ZipFixture.h"
#include "import/TMainWindow.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Launcher.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/system/SingleInstance.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace k7test;

namespace {

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A tiny database that says which one it is.
void NowaBaza(const QString& plik, const QString& znacznik)
{
    QDir().mkpath(QFileInfo(plik).path());
    k7::db::Connection::createDatabase(plik, QStringLiteral("SYSDBA"), QString());
    k7::db::Connection db(plik);
    db.open();
    db.execSql(QStringLiteral("CREATE TABLE ZNACZNIK (S VARCHAR(20))"));
    db.execSql(QStringLiteral("INSERT INTO ZNACZNIK VALUES (:S)"), {{QStringLiteral("S"), znacznik}});
    db.close();
}

QString Znacznik(const QString& plik)
{
    k7::db::Connection db(plik);
    db.open();
    return db.selectValue(QStringLiteral("SELECT S FROM ZNACZNIK")).toString();
}

QByteArray Zawartosc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Przywracanie : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
        s_zrodla = new QTemporaryDir;
        NowaBaza(s_zrodla->filePath(QStringLiteral("archiwalna.fdb")), QStringLiteral("archiwum"));
        NowaBaza(s_zrodla->filePath(QStringLiteral("biezaca.fdb")), QStringLiteral("bieżąca"));
    }
    static void TearDownTestSuite() { delete s_zrodla; }

    void SetUp() override
    {
        QDir().mkpath(folder.filePath(QStringLiteral("db")));
        ASSERT_TRUE(QFile::copy(s_zrodla->filePath(QStringLiteral("biezaca.fdb")), baza()));
        QFile::setPermissions(baza(), QFile::ReadOwner | QFile::WriteOwner);
        folder.writeFile(QStringLiteral("Kalvento7.ini"), "[ADMIN]\r\nDB_VER=21\r\n[Inne]\r\nklucz=moj\r\n");
        przed = Zawartosc(baza());
    }

    QString baza() const { return folder.filePath(QStringLiteral("db/Kalvento7.fdb")); }
    QByteArray archiwalna() const { return Zawartosc(s_zrodla->filePath(QStringLiteral("archiwalna.fdb"))); }
    QString dbVer() const
    {
        return k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
            .readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString());
    }
    QString archiwum(const QList<zip::Entry>& wpisy)
    {
        const QString a = tmp.filePath(QStringLiteral("a%1.zip").arg(++licznik));
        EXPECT_TRUE(zip::write(a, wpisy));
        return a;
    }
    // Chooses the archive, says yes, and clicks the panel of the version.
    void przywroc(TMainWindow& okno, const QString& plik, bool wersja6 = false)
    {
        boxes->answerPath(plik);
        boxes->answer(k7::MessageButton::Yes);
        wersja6 ? okno.Panel1Click(okno.Panel1) : okno.Panel4Click(okno.Panel4);
    }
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
    k7::ScopedLauncher zLauncherem{&launcher};
    QByteArray przed;
    int licznik = 0;
    static inline QTemporaryDir* s_zrodla = nullptr;
};

TEST_F(Przywracanie, ArchiveOfTheMainProgramReplacesTheDatabase)
{
    // As the main program writes it: the zip program, run in the program folder, one entry db/Kalvento7.fdb.
    QDir(tmp.path()).mkpath(QStringLiteral("src/db"));
    ASSERT_TRUE(QFile::copy(s_zrodla->filePath(QStringLiteral("archiwalna.fdb")),
                            tmp.filePath(QStringLiteral("src/db/Kalvento7.fdb"))));
    const QString plik = tmp.filePath(QStringLiteral("dane_Kalvento7_2026-12-14.zip"));
    ASSERT_TRUE(k7::Launcher()
                    .run(QStringLiteral("zip"),
                         {QStringLiteral("-q"), plik, QStringLiteral("db/Kalvento7.fdb")},
                         tmp.filePath(QStringLiteral("src")))
                    .ok());

    TMainWindow okno({});
    przywroc(okno, plik);
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Czy zastąpić aktualne dane, danymi z archiwum?"));
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Zapytanie"));
    EXPECT_EQ(boxes->messages()[1].text,
              QStringLiteral("Baza danych została skopiowana.\nProszę uruchomić program Kalvento."));
    EXPECT_EQ(boxes->messages()[1].caption, QStringLiteral("Info"));
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    EXPECT_EQ(dbVer(), QStringLiteral("0"));
    EXPECT_TRUE(okno.Zakonczony);
    EXPECT_TRUE(launcher.openedUrls().isEmpty());
    // Nothing but the database is left in its folder.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("db")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Kalvento7.fdb")});
}

TEST_F(Przywracanie, Version6ArchiveAndTheRestartSwitch)
{
    const QString program = tmp.filePath(QStringLiteral("Bin/Kalvento7"));
    QDir().mkpath(QFileInfo(program).path());
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    TMainWindow okno({QStringLiteral("-Fe"), program});
    przywroc(okno, archiwum({{"db/Kalvento6.fdb", archiwalna()}}), true);
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(
        boxes->messages()[1].text,
        QStringLiteral("Baza danych została skopiowana.\nProgram Kalvento zostanie teraz uruchomiony."));
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("db/Kalvento6.fdb"))));
    // The program is started with its path as written (capitals matter here).
    ASSERT_EQ(launcher.calls().size(), 3); // two unzip runs, then the start
    EXPECT_EQ(launcher.calls()[2].kind, k7::RecordingLauncher::Call::Kind::StartDetached);
    EXPECT_EQ(launcher.calls()[2].program, program);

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
    EXPECT_EQ(launcher.calls().size(), 2);
}

TEST_F(Przywracanie, HostileOrBrokenArchivesAreRefusedAndChangeNothing)
{
    QFile smiec(tmp.filePath(QStringLiteral("smiec.zip")));
    ASSERT_TRUE(smiec.open(QIODevice::WriteOnly));
    smiec.write(QByteArray(3000, 'x'));
    smiec.close();
    QByteArray uciety = archiwalna();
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
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        boxes->clear();
        TMainWindow okno({});
        przywroc(okno, p.plik);
        ASSERT_EQ(boxes->messages().size(), 2);
        EXPECT_TRUE(boxes->messages()[1].text.startsWith(QStringLiteral(
            "Baza danych nie została skopiowana. Proszę zajrzeć do działu FAQ na naszej stronie.\n")));
        EXPECT_TRUE(boxes->messages()[1].text.contains(QString::fromUtf8(p.powod)))
            << boxes->messages()[1].text.toStdString();
        bezZmian(okno);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/k7/db/Kalvento7.fdb")));
}

TEST_F(Przywracanie, OnlyTheDatabaseMemberIsTakenFromAnArchive)
{
    const QString plik = archiwum({{"Kalvento7.ini", "[ADMIN]\r\nDB_VER=99\r\n"},
                                   {"../uciekinier.txt", "x"},
                                   {"db", "/tmp", true},
                                   {"db/Kalvento7.fdb", archiwalna()}});
    TMainWindow okno({});
    przywroc(okno, plik);
    EXPECT_EQ(Znacznik(baza()), QStringLiteral("archiwum"));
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
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->messages()[1].caption, QStringLiteral("Uwaga!"));
    EXPECT_TRUE(boxes->messages()[1].text.startsWith(QStringLiteral("Program Kalvento jest uruchomiony")));
    bezZmian(okno);
}

} // namespace
