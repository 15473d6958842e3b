// Starts that must not leave an installation broken: a first start ended abruptly at any moment, a
// scratch file that is not a database, a "db" that is a plain file, a program folder with quotes,
// blanks, Polish letters, ";", "$" and a backslash in its name.

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "app/Start.h"
#include "data/DB_Engine_FireBird.h"
#include "data/SchemaBazy.h"
#include "editor/ZapisDokumentu.h"
#include "platform/dataset/Connection.h"
#include "platform/system/SingleInstance.h"
#include "shell/Archiwizacja.h"
#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <unistd.h>

namespace {

constexpr int kodPrzerwania = 42;

// Child side: a whole first start (creation of the files, then the window's connect and upgrade)
// that ends itself right after the Nth durable statement. Started only by the test below.
TEST(StartDziecko, DISABLED_PierwszyStart)
{
    const QString katalog = qEnvironmentVariable("K7_PRZERWIJ_KATALOG");
    const int po = qEnvironmentVariableIntValue("K7_PRZERWIJ_PO");
    ASSERT_FALSE(katalog.isEmpty());
    int licznik = 0;
    k7::db::Connection::setAfterDurableHook([&] {
        if (++licznik == po)
            _exit(kodPrzerwania);
    });
    k7test::ScriptedMessages boxes;
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(katalog), -1);
    program.OknoGlowne()->show();
    k7::db::Connection::setAfterDurableHook({});
    std::printf("wykonano: %d\n", licznik);
    program.OknoGlowne()->close();
    program.KoniecProgramu();
}

// A start as the entry runs it, shown; the window must be complete and say nothing but the missing
// exchange-rate table of a new installation.
void startujISprawdz(const QString& katalog)
{
    k7test::ScriptedMessages boxes;
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(katalog), -1);
    TForm_MainFaktury* okno = program.OknoGlowne();
    ASSERT_NE(okno, nullptr);
    okno->show();
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status połączenia: ok"));
    k7::db::Connection& DB = *okno->Engine->DB;
    DB.clearMetadataCache();
    EXPECT_EQ(DB.tableNames().size(), 36); // with the schema version's table and the three tables of rows per rate
    EXPECT_EQ(DB.viewNames().size(), 19);
    EXPECT_EQ(DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), 1);
    EXPECT_EQ(okno->Engine->DB2->tableNames().size(), 6); // with the goods issue's working lines
    EXPECT_EQ(k7::IniFile(katalog + QStringLiteral("/Kalvento7.ini"))
                  .readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0),
              AktualnaWersjaBazy);
    for (const k7::MessageRecord& r : boxes->messages())
        EXPECT_EQ(r.caption, QStringLiteral("Info!")) << r.text.toStdString();
    okno->close();
    program.KoniecProgramu();
}

// Child side of the same test: the start after the killed one, in the folder it left.
TEST(StartDziecko, DISABLED_Ponowny)
{
    const QString katalog = qEnvironmentVariable("K7_PRZERWIJ_KATALOG");
    ASSERT_FALSE(katalog.isEmpty());
    startujISprawdz(katalog);
}

class StartOdporny : public k7test::ProgramFolderTest
{
protected:
    // A start that must end after its one message, with no window and the lock given back.
    void startBezOkna(k7test::ScriptedMessages& boxes)
    {
        TUruchomienie program;
        EXPECT_EQ(program.StartProgramu(folder.path()), 0);
        EXPECT_EQ(program.OknoGlowne(), nullptr);
        EXPECT_EQ(boxes->messages().size(), 1);
        k7::SingleInstance potem(KatalogProgramu());
        EXPECT_EQ(potem.acquire(500), k7::SingleInstance::Result::Acquired);
    }
};

// A child process of this test program in the folder of one kill point.
struct Dziecko
{
    QProcess proces;
    QByteArray wyjscie;

    void start(const QString& katalog, const QString& test, int n = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("K7_PRZERWIJ_KATALOG"), katalog);
        env.insert(QStringLiteral("K7_PRZERWIJ_PO"), QString::number(n));
        // Lock tables of the kill point's own: the points run at once, and a start killed while it
        // holds the engine's lock table must not stall the starts of the other points.
        const QString blokady = katalog + QStringLiteral("/blokady");
        QDir().mkpath(blokady);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), blokady);
        proces.setProcessEnvironment(env);
        proces.setProcessChannelMode(QProcess::MergedChannels);
        proces.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    }
    int czekaj()
    {
        if (!proces.waitForFinished(120000))
            return -1;
        wyjscie = proces.readAll();
        return proces.exitCode();
    }
};

} // namespace

TEST_F(StartOdporny, FirstStartKilledAtSeveralPointsOpensCompleteOnTheNextStart)
{
    // One point in the making of each file (the main one: just created, half its tables, its last
    // statement before it is moved into place; the scratch and postal-code ones) and two in the
    // upgrade that follows. The starts are mostly waiting for the disk, so all points run at once:
    // a killed start, then the next one, each pair in its own folder.
    const int punkty[] = {1, 12, 23, 27, 31, 50, 90};
    std::vector<std::unique_ptr<QTemporaryDir>> katalogi;
    std::vector<std::unique_ptr<Dziecko>> zabite, ponowne;
    for (int n : punkty) {
        katalogi.push_back(std::make_unique<QTemporaryDir>());
        zabite.push_back(std::make_unique<Dziecko>());
        zabite.back()->start(katalogi.back()->path(), QStringLiteral("StartDziecko.DISABLED_PierwszyStart"),
                             n);
    }
    for (size_t i = 0; i < zabite.size(); ++i) {
        EXPECT_EQ(zabite[i]->czekaj(), kodPrzerwania)
            << "point " << punkty[i] << ": " << zabite[i]->wyjscie.toStdString();
        ponowne.push_back(std::make_unique<Dziecko>());
        ponowne.back()->start(katalogi[i]->path(), QStringLiteral("StartDziecko.DISABLED_Ponowny"));
    }
    for (size_t i = 0; i < ponowne.size(); ++i)
        EXPECT_EQ(ponowne[i]->czekaj(), 0)
            << "point " << punkty[i] << ": " << ponowne[i]->wyjscie.toStdString();
}

TEST_F(StartOdporny, ScratchFileThatIsNoDatabaseEndsTheStartWithOneReport)
{
    oknotest::kopiujBazy(folder);
    oknotest::ustawienia(folder).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"),
                                              AktualnaWersjaBazy);
    folder.writeFile(QStringLiteral("db/Kalvento7tmp.fdb"), QByteArray(8192, 'x'));
    k7test::ScriptedMessages boxes;
    startBezOkna(boxes);
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Obsługa wyjątków programu"));
    EXPECT_TRUE(boxes->messages()[0].text.startsWith(
        QStringLiteral("Nie udało się otworzyć baz danych programu.\nBaza danych zgłosiła błąd")))
        << boxes->messages()[0].text.toStdString();
    EXPECT_TRUE(folder.readFile(QStringLiteral("output.log")).contains("Kalvento7tmp.fdb"))
        << "the log names the damaged file";
    // The main database keeps its version: the settings' copy is left as it was, and the next start
    // that opens the files runs no finished step again.
    EXPECT_EQ(oknotest::ustawienia(folder).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1),
              AktualnaWersjaBazy);
}

TEST_F(StartOdporny, DatabaseFolderThatIsAPlainFileEndsTheStartWithOneReport)
{
    folder.writeFile(QStringLiteral("db"), "not a folder");
    k7test::ScriptedMessages boxes;
    startBezOkna(boxes);
    EXPECT_TRUE(folder.readFile(QStringLiteral("output.log")).contains(" From: UtworzBazy()\r\n"));
}

// Garbage and huge numbers in the settings file and the rate file, the settings file grown past 2 MB:
// the start takes what it can read and opens as usual.
TEST_F(StartOdporny, GarbageAndHugeCountsInTheSettingsStartAsUsual)
{
    oknotest::kopiujBazy(folder);
    oknotest::ustawienia(folder).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"),
                                              AktualnaWersjaBazy);
    QByteArray smieci = "\r\n[MainForm]\r\nLeft=99999999999\r\nTop=-2147483648\r\nWidth=2147483647\r\n"
                        "Height=2147483647\r\nCB_Rodzaj=2147483647\r\n[Admin\r\n=\r\n[]\r\nbez rownosci\r\n"
                        "DrukarkaPDF=2147483647\r\nDDrukarka=-2147483648\r\n\x01\x02\xff=\xfe\r\n";
    while (smieci.size() < 2 * 1024 * 1024)
        smieci += "[S" + QByteArray::number(smieci.size()) + "]\r\nK=" + QByteArray(200, 'x') + "\r\n";
    QFile ini(folder.filePath(QStringLiteral("Kalvento7.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(smieci);
    ini.close();
    folder.writeFile(QStringLiteral("waluty.ini"), "[Ogolne]\r\nIlosc=2147483647\r\nData=\xff\xfe\r\n[1]\r\n"
                                                   "Kod=EUR\r\nPrzelicznik=2147483647\r\nKurs=1e308\r\n");
    startujISprawdz(folder.path());
}

TEST_F(StartOdporny, MissingTablesOfEachFileAreMadeAgain)
{
    oknotest::kopiujBazy(folder);
    {
        k7::db::Connection db(folder.filePath(QStringLiteral("db/Kalvento7.fdb")));
        db.execSql(QStringLiteral("DROP VIEW V_PKPIR_ALL"));
        db.execSql(QStringLiteral("DROP TABLE NOTES"));
        db.execSql(QStringLiteral("DROP TABLE STAWKIVAT_ZAL_ROZL"));
        db.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT) VALUES ('zostaje')"));
        k7::db::Connection db2(folder.filePath(QStringLiteral("db/Kalvento7tmp.fdb")));
        db2.execSql(QStringLiteral("DROP TABLE STAWKIVAT"));
        k7::db::Connection db3(folder.filePath(QStringLiteral("KODY.fdb")));
        db3.execSql(QStringLiteral("DROP TABLE KODY"));
    }
    startujISprawdz(folder.path());
    k7::db::Connection db(folder.filePath(QStringLiteral("db/Kalvento7.fdb")));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 1);
    k7::db::Connection db3(folder.filePath(QStringLiteral("KODY.fdb")));
    EXPECT_TRUE(db3.tableExists(QStringLiteral("KODY")));
}

TEST_F(StartOdporny, HostileProgramFolderNameWorksForDatabasesSettingsArchiveAndSettlementFile)
{
    const QString katalog = folder.filePath(QStringLiteral("o'brien ż; $x\\y"));
    ASSERT_TRUE(QDir().mkpath(katalog));
    startujISprawdz(katalog);
    ASSERT_FALSE(HasFailure());

    // A second start on what the first made: a saved document, the archive into the folder itself
    // (its name has a backslash), the settlement file.
    {
        k7test::ScriptedMessages boxes;
        TUruchomienie program;
        ASSERT_EQ(program.StartProgramu(katalog), -1);
        TForm_MainFaktury* o = program.OknoGlowne();
        o->show();
        k7::db::Connection& DB = *o->Engine->DB;
        DB.execSql(
            QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'F', 1)"));
        DB.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('O''Brien', 'K')"));
        o->Engine->DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
        o->Engine->DB2->execSql(QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, NETTO, KWOTAVAT, "
                                               "BRUTTO) VALUES (1, 'x', 1, '23', 10, 2.3, 12.3)"));
        o->Engine->pozycje->refresh();
        Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("O'Brien"));
        Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QStringLiteral("1/2024"));
        Zakladka<TTabWystaw>(*o).btnZapiszClick(Zakladka<TTabWystaw>(*o).btnZapisz);
        EXPECT_EQ(DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 1)
            << boxes->texts().join(QStringLiteral(" | ")).toStdString();

        ZapiszRozliczenieZaliczki(QStringLiteral("1/ZAL"), 1, true);
        EXPECT_TRUE(QFile::exists(katalog + QStringLiteral("/Kalvento7.zal")));
        EXPECT_TRUE(CzytajRozliczenieZaliczki(QStringLiteral("1/ZAL"), 1));

        const QDate dzis = QDate::currentDate();
        EXPECT_TRUE(ArchiwizujBaze(katalog, {o->Engine->DB, o->Engine->DB2}, dzis))
            << boxes->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(QFile::exists(katalog + QLatin1Char('/') + NazwaArchiwum(dzis) + QStringLiteral(".zip")));
        o->close();
        program.KoniecProgramu();
    }
    EXPECT_EQ(k7::IniFile(katalog + QStringLiteral("/Kalvento7.ini"))
                  .readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0),
              AktualnaWersjaBazy);
    startujISprawdz(katalog);
}

// A step that fails again on the retry: one box that names it, nothing opened on the database, the window
// closes, and the settings keep the version the database reached.
TEST_F(StartOdporny, UpgradeThatCannotFinishSaysWhyAndOpensNoSession)
{
    oknotest::kopiujBazy(folder);
    {
        // A wider text column cannot be narrowed back: the step at 34 fails on every try.
        k7::db::Connection db(folder.filePath(QStringLiteral("db/Kalvento7.fdb")));
        db.execSql(QStringLiteral("ALTER TABLE FAKTURY ALTER DODATKOWYTEKST TYPE VARCHAR(2000)"));
        db.execSql(QStringLiteral("DELETE FROM WERSJA_BAZY"));
    }
    oknotest::ustawienia(folder).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 34);
    k7test::ScriptedMessages boxes;
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(folder.path()), -1);
    TForm_MainFaktury* okno = program.OknoGlowne();
    okno->show();
    EXPECT_EQ(boxes->texts(), QStringList{TekstNieukonczonejAktualizacji(QStringLiteral("UPDATEBAZ_34"))});
    EXPECT_TRUE(okno->BazaNieaktualna());
    EXPECT_FALSE(okno->Engine->Faktury->isActive());
    EXPECT_FALSE(okno->Engine->DB->isConnected());
    QCoreApplication::processEvents();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(oknotest::ustawienia(folder).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1),
              34);
    const QByteArray log = folder.readFile(QStringLiteral("output.log"));
    EXPECT_TRUE(log.contains(" From: UPDATEBAZ_34")) << log.toStdString();
    EXPECT_TRUE(log.contains("DODATKOWYTEKST")) << log.toStdString();
    program.KoniecProgramu();
}
