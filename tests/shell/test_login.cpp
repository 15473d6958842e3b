// The connection dialog driven as a person does: its fields, the path check, a connect that fails,
// "Anuluj" after it, a reconnect that runs the after-connect start once, and the reset.

#include "shell/test_mainform_support.h"

#include "data/DB_Engine_FireBird.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fills in the connection dialog, presses its buttons and then compares three places: the dialog,
// the engine's connections and the settings file. Each test starts on fresh copies of the
// databases, and Okno creates the main window together with its dialog. Calling pokaz() makes the
// first connect, so tests that need a live connection call it before touching the dialog. The
// counter licznik_polaczen tells a real reconnect from a dialog that merely closed. Message boxes
// are recorded by boxes, which also supplies the prepared answers.
class Login : public k7test::ProgramFolderTest
{
protected:
    // The copying uses ASSERT, and a fatal failure in SetUp keeps the test body from running on
    // missing databases.
    void SetUp() override { oknotest::kopiujBazy(folder); }
    QString bazaLokalna() const { return folder.filePath(QStringLiteral("db/Kalvento7.fdb")); }
    k7test::ScriptedMessages boxes;
};

TEST_F(Login, FirstShowingWithoutSettingsHasTheDefaultsAndHidesThePassword)
{
    oknotest::Okno okno;
    // The main window itself stays hidden here; the dialog is filled without it.
    okno->Logowanie().show();
    EXPECT_EQ(okno->Logowanie().windowTitle(), QStringLiteral("Połączenie z bazą danych"));
    EXPECT_EQ(okno->Logowanie().Server->text(), QStringLiteral("localhost"));
    EXPECT_EQ(okno->Logowanie().Database->text(), bazaLokalna());
    EXPECT_EQ(okno->Logowanie().Username->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(okno->Logowanie().Password->echoMode(), QLineEdit::Password);
    // The masked text must differ from the real one. This also requires a non-empty default,
    // because an empty password would display as the same empty text.
    EXPECT_NE(okno->Logowanie().Password->displayText(), okno->Logowanie().Password->text());
    EXPECT_TRUE(okno->Logowanie().checkAuto->isChecked());
    EXPECT_EQ(okno->Logowanie().btnPolacz->text(), QStringLiteral("Polącz"));
    okno->Logowanie().hide();
}

TEST_F(Login, APathWithoutADatabaseFileIsRefusedAndNothingIsStored)
{
    oknotest::Okno okno;
    okno.pokaz();
    okno->Logowanie().show();
    // The path ends in a slash, so it has a folder but no file name.
    okno->Logowanie().Database->setText(QStringLiteral("/srv/dane/"));
    okno->Logowanie().btnPolacz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Ścieżka do bazy danych nie zawiera nazwy pliku z bazą.\n"
                             "Domyślnym plikiem jest \"Kalvento7.fdb\"."));
    // The check comes before the settings are written and before the old connection is dropped:
    // there is no Database key, and DB is still connected below.
    EXPECT_FALSE(
        oknotest::ustawienia(folder).valueExists(QStringLiteral("Connection"), QStringLiteral("Database")));
    EXPECT_TRUE(okno->Logowanie().isVisible()) << "the dialog stays open";
    EXPECT_TRUE(okno->Engine->DB->isConnected());
}

TEST_F(Login, ReconnectRunsTheAfterConnectStartOncePerConnect)
{
    oknotest::Okno okno;
    okno.pokaz();
    // The first connect came from pokaz(), so the reconnect below must bring the counter to
    // exactly 2.
    ASSERT_EQ(okno->licznik_polaczen, 1);
    okno->Logowanie().Rozlacz();
    ASSERT_FALSE(okno->Engine->DB2->isConnected());

    // An empty host: the local file itself. The extension in capitals passes the check.
    QFile::copy(bazaLokalna(), folder.filePath(QStringLiteral("db/KOPIA.FDB")));
    // The copy is made after Rozlacz(), when the window's connections to the source file are
    // closed.
    const QString kopia = folder.filePath(QStringLiteral("db/KOPIA.FDB"));
    okno->Logowanie().show();
    okno->Logowanie().Server->clear();
    okno->Logowanie().Database->setText(kopia);
    okno->Logowanie().checkAuto->setChecked(false);
    okno->Logowanie().btnPolacz->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_FALSE(okno->Logowanie().isVisible()) << "a successful connect closes the dialog";
    EXPECT_EQ(okno->Logowanie().result(), QDialog::Accepted);
    EXPECT_EQ(okno->licznik_polaczen, 2);
    EXPECT_EQ(okno->Engine->DB->database(), kopia);
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status połączenia: ok"));
    EXPECT_TRUE(okno->Engine->L_Kontrahenci->isActive());

    // Opened after the connect, so it reads what the dialog stored.
    const k7::IniFile ini = oknotest::ustawienia(folder);
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("Database"), QString()), kopia);
    // The fallback "x" separates a missing key from a stored empty one: an empty result proves
    // that the empty host was written.
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("Server"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("AutoConnect"), QString()),
              QStringLiteral("0"));

    // The same path again, in other letters: nothing is reconnected.
    okno->Logowanie().show();
    // Paths are compared without regard to case. The dialog closes as after a success, but the
    // counter stays at 2 because no connect took place.
    okno->Logowanie().Database->setText(kopia.toLower());
    okno->Logowanie().btnPolacz->click();
    EXPECT_FALSE(okno->Logowanie().isVisible());
    EXPECT_EQ(okno->licznik_polaczen, 2);
}

TEST_F(Login, AFailedConnectIsLoggedAndAnulujGoesBackToThePathShown)
{
    oknotest::Okno okno;
    okno.pokaz();
    okno->Logowanie().show();
    okno->Logowanie().Server->clear();
    // The name ends in .fdb and passes the path check, so the failure comes from the connect
    // itself: the folder "brak" does not exist.
    okno->Logowanie().Database->setText(folder.filePath(QStringLiteral("brak/Kalvento7.fdb")));
    okno->Logowanie().btnPolacz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Nie można połączyć się z bazą danych.\n"
                                                        "Upewnij się że wprowadzona ścieżka jest poprawna."));
    EXPECT_TRUE(okno->Logowanie().isVisible());
    // The attempt has already given up the earlier connection, which is why "Anuluj" below has to
    // connect again and not just close the dialog.
    EXPECT_FALSE(okno->Engine->DB->isConnected());
    const QByteArray log = folder.readFile(QStringLiteral("output.log"));
    EXPECT_TRUE(log.contains("TDlg_Login::Connect()")) << log.constData();
    EXPECT_FALSE(log.contains("tulipgrov")) << "the password is never logged";

    okno->Logowanie().btnAnuluj->click();
    EXPECT_FALSE(okno->Logowanie().isVisible());
    EXPECT_TRUE(okno->Engine->DB->isConnected());
    EXPECT_EQ(okno->Engine->DB->database(), bazaLokalna());
    // The tables are open again too, not just the connection.
    EXPECT_TRUE(okno->Engine->Faktury->isActive());
    // The settings name the working database, not the path that failed.
    EXPECT_EQ(oknotest::ustawienia(folder).readString(QStringLiteral("Connection"),
                                                      QStringLiteral("Database"), QString()),
              bazaLokalna());
}

TEST_F(Login, ResetForgetsTheStoredServerAndPath)
{
    oknotest::Okno okno;
    k7::IniFile ini = oknotest::ustawienia(folder);
    ini.writeString(QStringLiteral("Connection"), QStringLiteral("Server"), QStringLiteral("serwer.firma"));
    ini.writeString(QStringLiteral("Connection"), QStringLiteral("Database"), QStringLiteral("/srv/K.fdb"));
    ini.writeString(QStringLiteral("Connection"), QStringLiteral("Username"), QStringLiteral("KSIEGOWA"));
    // Built after the values were written; the window's own dialog was made earlier, in Okno's
    // constructor. It is declared after okno and so is destroyed before the window it refers to.
    TDlg_Login dialog(*okno);
    dialog.show();
    EXPECT_EQ(dialog.Server->text(), QStringLiteral("serwer.firma"));
    dialog.btnReset->click();
    EXPECT_EQ(dialog.Server->text(), QStringLiteral("localhost"));
    EXPECT_EQ(dialog.Database->text(), bazaLokalna());
    // The ini object created before the reset is asked again, so it must see what the dialog
    // removed.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Connection"), QStringLiteral("Server")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Connection"), QStringLiteral("Database")));
    // The user name survives: the reset drops the server and the path and leaves this key alone.
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("Username"), QString()),
              QStringLiteral("KSIEGOWA"));
}

TEST_F(Login, ConnectionCheckOffersToConnect)
{
    oknotest::Okno okno;
    okno.pokaz();
    EXPECT_TRUE(okno->Logowanie().SprawdzPolaczenie());
    // With a live connection the check returns true without asking anything.
    EXPECT_TRUE(boxes->records().isEmpty());

    okno->Logowanie().Rozlacz();
    // The answer has to be queued before the call, since the question is asked and answered inside
    // it.
    boxes->answer(k7::MessageButton::No);
    EXPECT_FALSE(okno->Logowanie().SprawdzPolaczenie());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Brak połączenia z bazą danych! Czy chcesz otworzyć połączenie?"));

    // Yes connects with the dialog's members (an empty host: the local file).
    okno->Logowanie().serwer.clear();
    boxes->answer(k7::MessageButton::Yes);
    EXPECT_TRUE(okno->Logowanie().SprawdzPolaczenie());
    EXPECT_TRUE(okno->Engine->DB->isConnected());
    // One connect from pokaz() and one from the Yes answer; the No answer added none.
    EXPECT_EQ(okno->licznik_polaczen, 2);
}

} // namespace
