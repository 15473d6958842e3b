// Archives of the database: made with the real zip, unpacked with the real unzip.

#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "shell/Archiwizacja.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the archive functions against real files: a small database is built once, copied into each
// fixture test's program folder and packed. The outcome is judged from the zip's entries, the
// unpacked bytes, the date kept in the ini file and the recorded message boxes. The date links
// successive automatic runs, because the next due day is counted from it. Most calls take the day
// as an argument, so the due-day checks don't depend on the clock.
const QDate D(2014, 3, 5);

// One small database made once; each test copies it into its program folder.
QString WzorBazy()
{
    // Static, so the folder outlives this call; a local QTemporaryDir would delete the template on
    // return and later copies would find nothing.
    static QTemporaryDir dir;
    static QString plik;
    if (plik.isEmpty()) {
        plik = dir.filePath(QStringLiteral("wzor.fdb"));
        k7::db::Connection::createDatabase(plik, QStringLiteral("SYSDBA"), QString());
        k7::db::Connection c(plik);
        c.open();
        c.execSql(QStringLiteral("CREATE TABLE T (ID INTEGER, OPIS VARCHAR(40))"));
        // The Polish letters go in as a bound parameter and are read back from an unpacked archive
        // in a later test.
        c.execSql(QStringLiteral("INSERT INTO T VALUES (1, :O)"),
                  {{QStringLiteral("O"), QStringLiteral("zażółć")}});
        // Closed before the path is handed out, so tests copy a file this connection no longer
        // holds.
        c.close();
    }
    return plik;
}

// Unpacks the archive into a new folder with the real unzip; the folder's path, empty on failure.
QString Rozpakuj(const QString& archiwum, QTemporaryDir& cel)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), archiwum, QStringLiteral("-d"), cel.path()});
    // A time-out, an unzip that can't start and a non-zero exit code all end in the empty string.
    // The files last only as long as the caller's cel.
    return p.waitForFinished(30000) && p.exitCode() == 0 ? cel.path() : QString();
}

// unzip -Z1 prints one entry name per line; skipping empty parts drops the piece after the last
// newline.
QStringList Pozycje(const QString& archiwum)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archiwum});
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A file that can't be opened looks the same as an empty one, so a caller comparing two files must
// first check that one has bytes.
QByteArray Bajty(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Archiwum : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        QDir().mkpath(folder.filePath(QStringLiteral("db")));
        // QFile::copy makes no folders, hence the mkpath before it. A fatal failure here keeps the
        // test body from running.
        ASSERT_TRUE(QFile::copy(WzorBazy(), baza()));
        // The copy takes over the template's permissions; the owner needs both rights because a
        // test inserts a row.
        QFile(baza()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QDir().mkpath(archiwa());
    }
    QString baza() const { return folder.filePath(QStringLiteral("db/Kalvento7.fdb")); }
    QString archiwa() const { return folder.filePath(QStringLiteral("archiwa")); }
    QDate dataWpisana() const
    {
        // Reads the ini file afresh on each call, so it sees what an archive run has just written.
        // An invalid date means none is stored.
        return k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
            .readDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji"), QDate());
    }
    // Puts a shell script named zip into the program folder, where it takes the archiver's place.
    // "exit 3" gives a script that only fails with code 3.
    void falszywyZip(const QByteArray& skrypt)
    {
        folder.writeFile(QStringLiteral("zip"), "#!/bin/sh\n" + skrypt + "\n");
        QFile(folder.filePath(QStringLiteral("zip")))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Answers are queued before the call and the boxes read after it; tests with several steps
    // clear it between them.
    k7test::ScriptedMessages boxes;
};

} // namespace

TEST(ArchiwumNazwy, NamesPathsAndDueDays)
{
    EXPECT_EQ(NazwaArchiwum(D), QStringLiteral("dane_Kalvento7_2014-03-05"));
    EXPECT_EQ(SciezkaArchiwum(QStringLiteral("/a/b/"), QStringLiteral("x")), QStringLiteral("/a/b/x"));
    // A folder typed without the final separator still names the folder, not its parent.
    EXPECT_EQ(SciezkaArchiwum(QStringLiteral("/a/b"), QStringLiteral("x")), QStringLiteral("/a/b/x"));
    EXPECT_EQ(SciezkaArchiwum(QStringLiteral("C:\\a\\"), QStringLiteral("x")), QStringLiteral("C:/a/x"));
    // The dot in the folder a.b is not taken for an extension, so .zip is still added; a name
    // already ending in .zip stays as it is.
    EXPECT_EQ(PlikArchiwum(QStringLiteral("/a.b/dane_Kalvento7_2014-03-05")),
              QStringLiteral("/a.b/dane_Kalvento7_2014-03-05.zip"));
    EXPECT_EQ(PlikArchiwum(QStringLiteral("/a/kopia.zip")), QStringLiteral("/a/kopia.zip"));

    struct Przypadek
    {
        int wybor;
        int dniOdOstatniego; // today - last archive
        bool nalezne;
    };
    // Choices 1, 2 and 3 fall due after 1, 7 and 30 days, each tried on both sides of its limit; 0
    // and 4 are never due.
    const Przypadek przypadki[] = {
        {1, 0, false}, {1, 1, true},    {1, -3, true}, // a date in the future: due until an archive succeeds
        {2, 6, false}, {2, 7, true},    {2, 100, true},  {3, 29, false},
        {3, 30, true}, {0, 100, false}, {4, 100, false},
    };
    // D is the last archive and the third argument is today: {2, 7} asks about 2014-03-12 and is
    // due.
    for (const auto& p : przypadki)
        EXPECT_EQ(ArchiwumNalezne(p.wybor, D, D.addDays(p.dniOdOstatniego)), p.nalezne)
            << p.wybor << " " << p.dniOdOstatniego;
}

TEST_F(Archiwum, ArchiveUnpacksToTheSameDatabaseBytes)
{
    // Given without the extension; the file is then looked for as kopia.zip.
    const QString archiwum = archiwa() + QStringLiteral("/kopia");
    QString blad;
    ASSERT_TRUE(ArchiwizujPlikBazy(archiwum, {}, &blad)) << blad.toStdString();
    EXPECT_EQ(Pozycje(archiwum + QStringLiteral(".zip")), QStringList{QStringLiteral("db/Kalvento7.fdb")});

    QTemporaryDir cel;
    ASSERT_FALSE(Rozpakuj(archiwum + QStringLiteral(".zip"), cel).isEmpty());
    const QByteArray oryginal = Bajty(baza());
    // Without this, two unreadable files would compare as equal empty arrays.
    ASSERT_GT(oryginal.size(), 0);
    EXPECT_EQ(Bajty(cel.filePath(QStringLiteral("db/Kalvento7.fdb"))), oryginal);
}

TEST_F(Archiwum, AnOpenConnectionIsClosedForTheCopyAndOpenedAgain)
{
    k7::db::Connection db(baza());
    db.open();
    // Written through the connection that is still open, so finding row 2 in the unpacked copy
    // proves the insert reached the file before packing.
    db.execSql(QStringLiteral("INSERT INTO T VALUES (2, 'po otwarciu')"));
    const QString archiwum = archiwa() + QStringLiteral("/kopia.zip");
    ASSERT_TRUE(ArchiwizujPlikBazy(archiwum, {&db}));
    EXPECT_TRUE(db.isConnected());
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);

    QTemporaryDir cel;
    ASSERT_FALSE(Rozpakuj(archiwum, cel).isEmpty());
    k7::db::Connection kopia(cel.filePath(QStringLiteral("db/Kalvento7.fdb")));
    kopia.open();
    EXPECT_EQ(kopia.selectValue(QStringLiteral("SELECT OPIS FROM T WHERE ID = 2")).toString(),
              QStringLiteral("po otwarciu"));
    EXPECT_EQ(kopia.selectValue(QStringLiteral("SELECT OPIS FROM T WHERE ID = 1")).toString(),
              QStringLiteral("zażółć"));
    kopia.close();
}

TEST_F(Archiwum, WeeklyAndMonthlyArchivesAreDueOnTheSeventhAndThirtiethDay)
{
    const QString plik = archiwa() + QStringLiteral("/") + NazwaArchiwum(D) + QStringLiteral(".zip");
    auto archiwumZDnia = [&](const QDate& d) {
        return QFile::exists(archiwa() + QStringLiteral("/") + NazwaArchiwum(d) + QStringLiteral(".zip"));
    };

    // No date yet: due at once.
    ASSERT_TRUE(ArchiwizacjaAutomatyczna(2, archiwa() + QStringLiteral("/"), {}, D));
    EXPECT_TRUE(QFile::exists(plik));
    EXPECT_EQ(dataWpisana(), D);

    // Counted from the stored date 2014-03-05: the 11th is day six and makes no file, the 12th is
    // day seven and does.
    EXPECT_FALSE(ArchiwizacjaAutomatyczna(2, archiwa(), {}, D.addDays(6)));
    EXPECT_FALSE(archiwumZDnia(D.addDays(6)));
    EXPECT_TRUE(ArchiwizacjaAutomatyczna(2, archiwa(), {}, D.addDays(7)));
    EXPECT_TRUE(archiwumZDnia(D.addDays(7)));
    EXPECT_EQ(dataWpisana(), D.addDays(7));

    // The monthly count starts from the weekly archive just made, 2014-03-12, so 10 April is too
    // early and 11 April is due.
    const QDate M = D.addDays(7);
    EXPECT_FALSE(ArchiwizacjaAutomatyczna(3, archiwa(), {}, M.addDays(29)));
    EXPECT_TRUE(ArchiwizacjaAutomatyczna(3, archiwa(), {}, M.addDays(30)));
    EXPECT_TRUE(archiwumZDnia(M.addDays(30)));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(Archiwum, MissingFolderWarnsAndLeavesTheDate)
{
    EXPECT_FALSE(ArchiwizacjaAutomatyczna(1, folder.filePath(QStringLiteral("nie_ma/")), {}, D));
    EXPECT_EQ(boxes->texts(),
              QStringList{QStringLiteral(
                  "Archiwizacja automatyczna nie powiodła się. \nWskazany folder nie istnieje.")});
    EXPECT_FALSE(dataWpisana().isValid());
    // Choice "brak" does nothing at all.
    boxes->clear();
    // The same missing folder as above, yet no warning, so the choice is settled before the folder
    // is reported.
    EXPECT_FALSE(ArchiwizacjaAutomatyczna(0, folder.filePath(QStringLiteral("nie_ma/")), {}, D));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(Archiwum, AFailedArchiverIsAFailureAndTheArchiveStaysDue)
{
    // Ends badly; ends "well" but writes nothing.
    for (const QByteArray& skrypt : {QByteArray("exit 3"), QByteArray("exit 0")}) {
        boxes->clear();
        falszywyZip(skrypt);
        EXPECT_FALSE(ArchiwizacjaAutomatyczna(1, archiwa(), {}, D)) << skrypt.constData();
        EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Wystąpił błąd podczas pakowania tabel !")});
        EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga"));
        // The date must stay unset, which also keeps the second script's run due.
        EXPECT_FALSE(dataWpisana().isValid());
    }
    // Without the database file nothing is archived either.
    QFile::remove(folder.filePath(QStringLiteral("zip")));
    // The fake zip is gone by now, so this failure comes from the missing database alone.
    QFile::remove(baza());
    boxes->clear();
    EXPECT_FALSE(ArchiwizujBaze(archiwa(), {}, D));
    EXPECT_EQ(boxes->texts().size(), 1);
    EXPECT_FALSE(dataWpisana().isValid());
}

TEST_F(Archiwum, ExportReplacesAnExistingFileAndReportsSuccess)
{
    const QString plik = archiwa() + QStringLiteral("/eksport.zip");
    // An older archive of the same name with another entry in it.
    folder.writeFile(QStringLiteral("inny.txt"), "x");
    QProcess p;
    // Run from the program folder so that the entry is stored as plain inny.txt.
    p.setWorkingDirectory(folder.path());
    p.start(QStringLiteral("zip"), {QStringLiteral("-q"), plik, QStringLiteral("inny.txt")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(Pozycje(plik), QStringList{QStringLiteral("inny.txt")});

    // The older archive is replaced only after a Yes to the question.
    boxes->answerPath(plik);
    boxes->answer(k7::MessageButton::Yes);
    ASSERT_TRUE(EksportDanych(archiwa(), {}));
    // zip adds to an archive that already exists, so inny.txt would still be listed had the old
    // file not been removed first.
    EXPECT_EQ(Pozycje(plik), QStringList{QStringLiteral("db/Kalvento7.fdb")});
    // The save dialog, the question and the success box; texts() below holds only the last two.
    ASSERT_EQ(boxes->records().size(), 3);
    EXPECT_EQ(boxes->records()[0].kind, k7::MessageRecord::Kind::SaveFile);
    EXPECT_TRUE(boxes->records()[0].text.endsWith(NazwaArchiwum(QDate::currentDate())));
    EXPECT_EQ(boxes->records()[0].filter, QStringLiteral("Archiwum ZIP (*.zip)"));
    EXPECT_EQ(
        boxes->texts(),
        (QStringList{QStringLiteral("Plik „%1” już istnieje.\nCzy zastąpić go nowym plikiem?").arg(plik),
                     QStringLiteral("Archiwizacja zakończona powodzeniem.\n")}));

    // Cancelled dialog: nothing happens.
    boxes->clear();
    // No path is queued after the clear, which counts as cancelling the dialog.
    EXPECT_FALSE(EksportDanych(archiwa(), {}));
    EXPECT_TRUE(boxes->texts().isEmpty());

    // No archiver: only the failure box.
    falszywyZip("exit 127");
    // A new name, so no question about replacing comes before the failure box.
    boxes->answerPath(archiwa() + QStringLiteral("/drugi.zip"));
    EXPECT_FALSE(EksportDanych(archiwa(), {}));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Wystąpił błąd podczas pakowania tabel !")});
}
