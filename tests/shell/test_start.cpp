// The program's start as the entry runs it: a first start in an empty folder, the database check in
// local and server mode, and server mode with a server that does not answer.

#include "shell/test_mainform_support.h"

#include "app/Start.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "corrections/pokoj_korekt.h"
#include "data/DB_Engine_FireBird.h"
#include "data/KopiaBazy.h"
#include "data/SprawdzBaze.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/system/ServiceStarter.h"
#include "platform/system/SingleInstance.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class Start : public k7test::ProgramFolderTest
{
protected:
    void TearDown() override { k7::ServiceStarter::setCommand({}); }

    void trybSerwera(const QString& serwer, bool autoConnect)
    {
        k7::IniFile ini = oknotest::ustawienia(folder);
        ini.writeBool(QStringLiteral("Connection"), QStringLiteral("ServerMode"), true);
        ini.writeString(QStringLiteral("Connection"), QStringLiteral("Server"), serwer);
        ini.writeString(QStringLiteral("Connection"), QStringLiteral("Database"),
                        QStringLiteral("/srv/Kalvento7.fdb"));
        ini.writeBool(QStringLiteral("Connection"), QStringLiteral("AutoConnect"), autoConnect);
    }

    k7test::ScriptedMessages boxes;
};

// No server listens on port 1 of this machine: the connection is refused at once.
const QString serwerMilczacy = QStringLiteral("127.0.0.1/1");

TEST_F(Start, FirstStartInAFolderWithoutDatabasesReachesAReadyWindow)
{
    ASSERT_FALSE(QDir(folder.filePath(QStringLiteral("db"))).exists());
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(folder.path()), -1);

    for (const char* plik : {"db/Kalvento7.fdb", "db/Kalvento7tmp.fdb", "KODY.fdb"})
        EXPECT_TRUE(QFile::exists(folder.filePath(QLatin1String(plik)))) << plik;
    EXPECT_EQ(program.PostepStartu(), 7);
    EXPECT_EQ(program.MaksimumStartu(), 7);
    QPointer<TForm_MainFaktury> okno = program.OknoGlowne();
    ASSERT_NE(okno, nullptr);
    QPointer<TDlg_Login> logowanie = okno->findChild<TDlg_Login*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(logowanie, nullptr) << "the start makes the connection dialog";
    // The corrections room makes its forms on first use; its printout takes the window's header style.
    EXPECT_EQ(Korekty(*okno).Korekta(), nullptr);
    EXPECT_EQ(Korekty(*okno).WydrukKorekty().styl_naglowka, okno->styl_naglowka);

    // The message loop shows the main window, whose show handler connects and upgrades.
    okno->show();
    EXPECT_EQ(okno->licznik_polaczen, 1);
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status połączenia: ok"));
    EXPECT_EQ(oknotest::ustawienia(folder).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0),
              AktualnaWersjaBazy);
    // A new installation has no exchange-rate table yet: the editor says so, and nothing else is shown.
    for (const k7::MessageRecord& r : boxes->messages())
        EXPECT_EQ(r.caption, QStringLiteral("Info!")) << r.text.toStdString();

    // While it runs, the lock is held; after the end it is free again.
    {
        k7::SingleInstance druga(KatalogProgramu());
        EXPECT_NE(druga.acquire(500), k7::SingleInstance::Result::Acquired);
    }
    okno->close();
    EXPECT_EQ(program.KoniecProgramu(), 0);
    EXPECT_EQ(program.OknoGlowne(), nullptr);
    EXPECT_EQ(okno, nullptr);
    EXPECT_EQ(logowanie, nullptr) << "freed with the window";
    k7::SingleInstance potem(KatalogProgramu());
    EXPECT_EQ(potem.acquire(500), k7::SingleInstance::Result::Acquired);
}

// Without waluty.ini the window's creation says so while the splash is up. The real box is answered as
// a person would: it must be on screen, and the splash that stays on top must not be over it.
TEST_F(Start, ABoxDuringStartUpIsNotCoveredByTheSplash)
{
    oknotest::kopiujBazy(folder);
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("waluty.ini"))));
    struct Widziane
    {
        QString tekst;
        bool splash = false;
    };
    QList<Widziane> widziane;
    QTimer osoba;
    QObject::connect(&osoba, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Widziane w{box->text(), false};
        for (QWidget* okno : QApplication::topLevelWidgets())
            if (okno->objectName() == QLatin1String("SplashScreen") && okno->isVisible())
                w.splash = true;
        widziane.append(w);
        box->buttons().constFirst()->click();
    });
    osoba.start(5);
    k7::MessageService* skrypt = k7::MessageService::install(nullptr); // the program's own boxes
    TUruchomienie program;
    const int kod = program.StartProgramu(folder.path());
    k7::MessageService::install(skrypt);
    osoba.stop();

    ASSERT_EQ(kod, -1);
    ASSERT_EQ(widziane.size(), 1);
    EXPECT_TRUE(widziane[0].tekst.startsWith(QStringLiteral("Brak danych o kursach walut")));
    EXPECT_FALSE(widziane[0].splash) << "the splash covers the box";
    program.OknoGlowne()->show();
    program.OknoGlowne()->close();
    EXPECT_EQ(program.KoniecProgramu(), 0);
}

// The rates box comes once a start, at every start until a rate table is stored; a start with one shows none.
TEST_F(Start, TheRatesBoxComesAtEveryStartUntilATableIsStored)
{
    oknotest::kopiujBazy(folder);
    const QString brak =
        QStringLiteral("Brak danych o kursach walut, proszę wpisac kurs ręcznie lub pobrać z internetu");
    const QString tabela = folder.filePath(QStringLiteral("waluty.ini"));
    const QByteArray zapisana = folder.readFile(QStringLiteral("waluty.ini"));
    ASSERT_TRUE(QFile::remove(tabela));
    for (const bool jestTabela : {false, false, true}) {
        SCOPED_TRACE(jestTabela ? "with a table" : "without a table");
        if (jestTabela)
            folder.writeFile(QStringLiteral("waluty.ini"), zapisana);
        boxes->clear();
        TUruchomienie program;
        ASSERT_EQ(program.StartProgramu(folder.path()), -1);
        program.OknoGlowne()->show();
        EXPECT_EQ(boxes->texts().count(brak), jestTabela ? 0 : 1) << boxes->texts().join(" | ").toStdString();
        program.OknoGlowne()->close();
        EXPECT_EQ(program.KoniecProgramu(), 0);
    }
}

TEST_F(Start, ADamagedLocalDatabaseEndsTheStartWithItsReason)
{
    oknotest::kopiujBazy(folder);
    folder.writeFile(QStringLiteral("db/Kalvento7.fdb"), QByteArray(8192, 'x'));
    TUruchomienie program;
    EXPECT_EQ(program.StartProgramu(folder.path()), 0);
    EXPECT_EQ(program.OknoGlowne(), nullptr);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Kalvento 7.40"));
    EXPECT_TRUE(
        boxes->messages()[0].text.startsWith(QStringLiteral("Program nie może zostać uruchomiony!\n")));
    EXPECT_TRUE(boxes->messages()[0].text.endsWith(
        QStringLiteral("Program \"Kalvento 7.40\" zostanie zamknięty.\n")));
    // The lock is given back.
    k7::SingleInstance potem(KatalogProgramu());
    EXPECT_EQ(potem.acquire(500), k7::SingleInstance::Result::Acquired);
}

TEST_F(Start, ADatabaseARestoreLeftAsideIsOfferedBackNotMadeAnew)
{
    oknotest::kopiujBazy(folder);
    const QString baza = folder.filePath(QStringLiteral("db/Kalvento7.fdb"));
    ASSERT_TRUE(QFile::rename(baza, KopiaPrzedPrzywroceniem(baza)));
    folder.writeFile(QStringLiteral("db/.przywracanie-Ab12Cd/db/Kalvento7.fdb"), QByteArray(100, 'x'));
    boxes->answer(k7::MessageButton::No);
    TUruchomienie program;
    EXPECT_EQ(program.StartProgramu(folder.path()), 0);
    EXPECT_EQ(program.OknoGlowne(), nullptr);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].text.contains(QStringLiteral("Czy przywrócić poprzednią bazę danych?")));
    EXPECT_FALSE(QFile::exists(baza));
    EXPECT_TRUE(QFile::exists(KopiaPrzedPrzywroceniem(baza)));
    // The working folder of the cut restore is gone.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("db/.przywracanie-Ab12Cd"))));
}

TEST_F(Start, ServerThatDoesNotAnswerAndCannotBeStarted)
{
    UstawKatalogProgramu(folder.path());
    trybSerwera(serwerMilczacy, true);
    k7::ServiceStarter::setCommand({QStringLiteral("false")});
    EXPECT_FALSE(SprawdzBaze());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Kalvento 7.40"));
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Program nie może zostać uruchomiony!\n"
                             "Serwis \"Firebird 2.0 Server Manager\" jest niedostępny!\n"
                             "Zainstaluj Serwis \"Firebird 2.0 Server Manager\".\n"
                             "Program \"Kalvento 7.40\" zostanie zamknięty.\n"));

    // Started, but the server still does not answer.
    boxes->clear();
    k7::ServiceStarter::setCommand({QStringLiteral("true")});
    EXPECT_FALSE(SprawdzBaze());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].text.contains(
        QStringLiteral("Uruchom serwis \"Firebird 2.0 Server Manager\"!")));
}

TEST_F(Start, LocalModeWithoutADatabaseFilePassesTheCheck)
{
    UstawKatalogProgramu(folder.path());
    EXPECT_TRUE(SprawdzBaze());
    EXPECT_TRUE(boxes->records().isEmpty());
}

// A failure of the after-connect start once the upgrade is done (a table it opens is gone) goes to the
// log; the database and the settings keep the version, so that the next start runs no step again.
TEST_F(Start, AFailedAfterConnectStartKeepsTheVersionForTheNextStart)
{
    oknotest::kopiujBazy(folder);
    {
        // A table that the after-connect start opens is gone.
        k7::db::Connection db(folder.filePath(QStringLiteral("db/Kalvento7.fdb")));
        db.open();
        db.execSql(QStringLiteral("DROP TABLE WYSYLKI"));
    }
    QStringList kroki;
    UstawPunktKrokow([&](const QString& krok, bool koniec) {
        if (!koniec)
            kroki << krok;
    });
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        oknotest::Okno okno;
        okno.pokaz();
        EXPECT_EQ(okno->licznik_polaczen, 1);
        EXPECT_EQ(oknotest::ustawienia(folder).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1),
                  AktualnaWersjaBazy);
        EXPECT_TRUE(boxes->messages().isEmpty()) << "the start goes on without a message";
        EXPECT_TRUE(okno->Engine->Faktury->isActive()) << "the lists are still opened";
    }
    UstawPunktKrokow({});
    EXPECT_EQ(kroki, QStringList());
    EXPECT_TRUE(folder.readFile(QStringLiteral("output.log")).contains(" From: FormShow()"));
}

TEST_F(Start, ServerModeWithAServerThatDoesNotAnswerOpensTheWindowUnconnected)
{
    oknotest::kopiujBazy(folder);
    trybSerwera(serwerMilczacy, true);
    oknotest::Okno okno;
    okno.pokaz();
    EXPECT_EQ(okno->licznik_polaczen, 0);
    EXPECT_FALSE(okno->Engine->DB2->isConnected());
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status: brak połączenia"));
    EXPECT_EQ(okno->Engine->DB->database(), serwerMilczacy + QStringLiteral(":/srv/Kalvento7.fdb"));
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Obsługa wyjątków programu"));
    EXPECT_EQ(boxes->messages()[0].text, k7::db::engineFailureMessage(k7::db::EngineFailure::ConnectionLost));
}

TEST_F(Start, ServerModeWithoutAutoConnectWaitsForTheDialog)
{
    oknotest::kopiujBazy(folder);
    trybSerwera(serwerMilczacy, false);
    oknotest::Okno okno;
    okno.pokaz();
    EXPECT_EQ(okno->licznik_polaczen, 0);
    EXPECT_FALSE(okno->Engine->DB2->isConnected());
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status: brak połączenia"));
    for (const k7::MessageRecord& r : boxes->messages())
        EXPECT_FALSE(r.text.startsWith(QStringLiteral("TForm_MainFaktury::FormShow()")))
            << r.text.toStdString();
}

} // namespace
