// The connection dialog driven as a person does: its fields, the path check, a connect that fails,
// "Anuluj" after it, a reconnect that runs the after-connect start once, and the reset.

#include "shell/test_mainform_support.h"

#include "data/DB_Engine_FireBird.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Login : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override { oknotest::kopiujBazy(folder); }
    QString bazaLokalna() const { return folder.filePath(QStringLiteral("db/Kalvento7.fdb")); }
    k7test::ScriptedMessages boxes;
};

TEST_F(Login, FirstShowingWithoutSettingsHasTheDefaultsAndHidesThePassword)
{
    oknotest::Okno okno;
    Dlg_Login->show();
    EXPECT_EQ(Dlg_Login->windowTitle(), QStringLiteral("Połączenie z bazą danych"));
    EXPECT_EQ(Dlg_Login->Server->text(), QStringLiteral("localhost"));
    EXPECT_EQ(Dlg_Login->Database->text(), bazaLokalna());
    EXPECT_EQ(Dlg_Login->Username->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(Dlg_Login->Password->echoMode(), QLineEdit::Password);
    EXPECT_NE(Dlg_Login->Password->displayText(), Dlg_Login->Password->text());
    EXPECT_TRUE(Dlg_Login->checkAuto->isChecked());
    EXPECT_EQ(Dlg_Login->btnPolacz->text(), QStringLiteral("Polącz"));
    Dlg_Login->hide();
}

TEST_F(Login, APathWithoutADatabaseFileIsRefusedAndNothingIsStored)
{
    oknotest::Okno okno;
    okno.pokaz();
    Dlg_Login->show();
    Dlg_Login->Database->setText(QStringLiteral("/srv/dane/"));
    Dlg_Login->btnPolacz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Ścieżka do bazy danych nie zawiera nazwy pliku z bazą.\n"
                             "Domyślnym plikiem jest \"Kalvento7.fdb\"."));
    EXPECT_FALSE(
        oknotest::ustawienia(folder).valueExists(QStringLiteral("Connection"), QStringLiteral("Database")));
    EXPECT_TRUE(Dlg_Login->isVisible()) << "the dialog stays open";
    EXPECT_TRUE(okno->Engine->DB->isConnected());
}

TEST_F(Login, ReconnectRunsTheAfterConnectStartOncePerConnect)
{
    oknotest::Okno okno;
    okno.pokaz();
    ASSERT_EQ(okno->licznik_polaczen, 1);
    Dlg_Login->Rozlacz();
    ASSERT_FALSE(okno->Engine->DB2->isConnected());

    // An empty host: the local file itself. The extension in capitals passes the check.
    QFile::copy(bazaLokalna(), folder.filePath(QStringLiteral("db/KOPIA.FDB")));
    const QString kopia = folder.filePath(QStringLiteral("db/KOPIA.FDB"));
    Dlg_Login->show();
    Dlg_Login->Server->clear();
    Dlg_Login->Database->setText(kopia);
    Dlg_Login->checkAuto->setChecked(false);
    Dlg_Login->btnPolacz->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_FALSE(Dlg_Login->isVisible()) << "a successful connect closes the dialog";
    EXPECT_EQ(Dlg_Login->result(), QDialog::Accepted);
    EXPECT_EQ(okno->licznik_polaczen, 2);
    EXPECT_EQ(okno->Engine->DB->database(), kopia);
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status połączenia: ok"));
    EXPECT_TRUE(okno->Engine->L_Kontrahenci->isActive());

    const k7::IniFile ini = oknotest::ustawienia(folder);
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("Database"), QString()), kopia);
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("Server"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("AutoConnect"), QString()),
              QStringLiteral("0"));

    // The same path again, in other letters: nothing is reconnected.
    Dlg_Login->show();
    Dlg_Login->Database->setText(kopia.toLower());
    Dlg_Login->btnPolacz->click();
    EXPECT_FALSE(Dlg_Login->isVisible());
    EXPECT_EQ(okno->licznik_polaczen, 2);
}

TEST_F(Login, AFailedConnectIsLoggedAndAnulujGoesBackToThePathShown)
{
    oknotest::Okno okno;
    okno.pokaz();
    Dlg_Login->show();
    Dlg_Login->Server->clear();
    Dlg_Login->Database->setText(folder.filePath(QStringLiteral("brak/Kalvento7.fdb")));
    Dlg_Login->btnPolacz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Nie można połączyć się z bazą danych.\n"
                                                        "Upewnij się że wprowadzona ścieżka jest poprawna."));
    EXPECT_TRUE(Dlg_Login->isVisible());
    EXPECT_FALSE(okno->Engine->DB->isConnected());
    const QByteArray log = folder.readFile(QStringLiteral("output.log"));
    EXPECT_TRUE(log.contains("TDlg_Login::Connect()")) << log.constData();
    EXPECT_FALSE(log.contains("tulipgrov")) << "the password is never logged";

    Dlg_Login->btnAnuluj->click();
    EXPECT_FALSE(Dlg_Login->isVisible());
    EXPECT_TRUE(okno->Engine->DB->isConnected());
    EXPECT_EQ(okno->Engine->DB->database(), bazaLokalna());
    EXPECT_TRUE(okno->Engine->Faktury->isActive());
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
    TDlg_Login dialog;
    dialog.show();
    EXPECT_EQ(dialog.Server->text(), QStringLiteral("serwer.firma"));
    dialog.btnReset->click();
    EXPECT_EQ(dialog.Server->text(), QStringLiteral("localhost"));
    EXPECT_EQ(dialog.Database->text(), bazaLokalna());
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Connection"), QStringLiteral("Server")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Connection"), QStringLiteral("Database")));
    EXPECT_EQ(ini.readString(QStringLiteral("Connection"), QStringLiteral("Username"), QString()),
              QStringLiteral("KSIEGOWA"));
}

TEST_F(Login, ConnectionCheckOffersToConnect)
{
    oknotest::Okno okno;
    okno.pokaz();
    EXPECT_TRUE(Dlg_Login->SprawdzPolaczenie());
    EXPECT_TRUE(boxes->records().isEmpty());

    Dlg_Login->Rozlacz();
    boxes->answer(k7::MessageButton::No);
    EXPECT_FALSE(Dlg_Login->SprawdzPolaczenie());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Brak połączenia z bazą danych! Czy chcesz otworzyć połączenie?"));

    // Yes connects with the dialog's members (an empty host: the local file).
    Dlg_Login->serwer.clear();
    boxes->answer(k7::MessageButton::Yes);
    EXPECT_TRUE(Dlg_Login->SprawdzPolaczenie());
    EXPECT_TRUE(okno->Engine->DB->isConnected());
    EXPECT_EQ(okno->licznik_polaczen, 2);
}

} // namespace
