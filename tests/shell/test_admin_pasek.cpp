// The toolbar of the main window: manual, about box, diary, calculator, links, archive and import.

#include "shell/test_mainform_support.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "platform/system/Launcher.h"
#include "shell/About.h"
#include "shell/Archiwizacja.h"
#include "shell/Notes.h"
#include "shell/TabAdministracja.h"
#include "shell/WyliczIlosc.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class Pasek : public oknotest::PokazaneOkno
{
protected:
    // The window goes while the recording launcher is still in place.
    void TearDown() override { m_okno.reset(); }
    // Closes the next modal window and tells its class.
    void zamknijModalne(QString* klasa)
    {
        QTimer::singleShot(0, [klasa] {
            QWidget* w = QApplication::activeModalWidget();
            *klasa = w ? QString::fromLatin1(w->metaObject()->className()) : QString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
    }

    k7::RecordingLauncher launcher;
    k7::ScopedLauncher scoped{&launcher};
};

} // namespace

TEST_F(Pasek, ManualAndLinksOpenInTheBrowser)
{
    QTest::mouseClick(okno->SpeedButton10, Qt::LeftButton);
    QTest::mouseClick(okno->Image1, Qt::LeftButton);
    QTest::mouseClick(okno->btnfacebook, Qt::LeftButton);
    QTest::mouseClick(okno->btnweb, Qt::LeftButton);
    EXPECT_EQ(
        launcher.openedUrls(),
        (QStringList{
            QUrl::fromLocalFile(folder.filePath(QStringLiteral("Instrukcja/instrukcja.html"))).toString(),
            QString::fromLatin1(AdresWww), QString::fromLatin1(AdresSpolecznosci),
            QString::fromLatin1(AdresSerwisuFaktur)}));
    EXPECT_TRUE(boxes->records().isEmpty());
}

// Where the desktop has no opener for the page, "Pomoc" says where the manual lies.
TEST_F(Pasek, ManualWithoutAnOpenerSaysWhereItIs)
{
    launcher.startResult = false;
    QTest::mouseClick(okno->SpeedButton10, Qt::LeftButton);
    ASSERT_EQ(launcher.openedUrls().size(), 1);
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].caption, QStringLiteral("Pomoc"));
    EXPECT_TRUE(boxes->records()[0].text.endsWith(
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("Instrukcja/instrukcja.html")))))
        << boxes->records()[0].text.toStdString();
}

// The build lays the manual beside the program file, where "Pomoc" opens it; the test programs run from
// tests/ under that folder. Every picture it shows is there too.
TEST(Instrukcja, ShipsBesideTheProgramWithEveryPicture)
{
    const QString katalog = QCoreApplication::applicationDirPath() + QStringLiteral("/../Instrukcja/");
    QFile plik(katalog + QStringLiteral("instrukcja.html"));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << plik.fileName().toStdString();
    const QString html = QString::fromUtf8(plik.readAll());
    for (const char* rozdzial :
         {"Pierwsza faktura", "Wydruk i plik PDF", "Korekta faktury", "Wpłata gotówkowa (KP)", "Rejestr VAT",
          "Archiwum i odtwarzanie danych", "Kilka stanowisk"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(rozdzial))) << rozdzial;
    int obrazy = 0;
    const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto m = src.globalMatch(html); m.hasNext(); ++obrazy) {
        const QString obraz = m.next().captured(1);
        EXPECT_TRUE(QFileInfo(katalog + obraz).isFile()) << obraz.toStdString();
    }
    EXPECT_GE(obrazy, 10);
}

TEST_F(Pasek, AboutDiaryAndCalculatorOpenModally)
{
    QString klasa;
    zamknijModalne(&klasa);
    QTest::mouseClick(okno->SpeedButton11, Qt::LeftButton);
    EXPECT_EQ(klasa, QStringLiteral("TDlg_About"));

    zamknijModalne(&klasa);
    QTest::mouseClick(okno->SpeedButton12, Qt::LeftButton);
    EXPECT_EQ(klasa, QStringLiteral("TForm_Notes"));
    TForm_Notes* notes = okno->findChild<TForm_Notes*>();
    ASSERT_NE(notes, nullptr);
    // The diary opened on the current week and made its rows.
    EXPECT_EQ(notes->Label1->text(), TForm_Notes::NazwaDnia(QDate::currentDate()));
    EXPECT_EQ(okno->Engine->DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 7);
    zamknijModalne(&klasa);
    QTest::mouseClick(okno->SpeedButton12, Qt::LeftButton);
    EXPECT_EQ(okno->findChildren<TForm_Notes*>(), QList<TForm_Notes*>{notes}); // kept by the window

    zamknijModalne(&klasa);
    QTest::mouseClick(okno->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(klasa, QStringLiteral("TDlg_WyliczIlosc"));
    TDlg_WyliczIlosc* kalkulator = okno->findChild<TDlg_WyliczIlosc*>();
    ASSERT_NE(kalkulator, nullptr);
    kalkulator->edtNetto->setText(QStringLiteral("100"));
    zamknijModalne(&klasa);
    QTest::mouseClick(okno->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(okno->findChildren<TDlg_WyliczIlosc*>(), QList<TDlg_WyliczIlosc*>{kalkulator});
    EXPECT_EQ(kalkulator->edtNetto->text(), QStringLiteral("100"));
}

TEST_F(Pasek, ImportAnsweredNoKeepsTheProgramYesClosesItAndStartsImport)
{
    boxes->answer(k7::MessageButton::No);
    QTest::mouseClick(okno->btnDeArch, Qt::LeftButton);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(
        boxes->messages()[0].text,
        QStringLiteral(
            "Aby wczytać dane archiwalne program \"Kalvento 7.40\" musi zostać zamknięty. Kontynuować?"));
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(launcher.calls().isEmpty());
    EXPECT_FALSE(
        QFile::exists(folder.filePath(QStringLiteral("Kalvento7.ini"))) &&
        oknotest::ustawienia(folder).valueExists(QStringLiteral("MainForm"), QStringLiteral("Czysc")));

    boxes->answer(k7::MessageButton::Yes);
    QTest::mouseClick(okno->btnDeArch, Qt::LeftButton);
    EXPECT_FALSE(okno->isVisible());
    ASSERT_EQ(launcher.calls().size(), 1);
    EXPECT_EQ(launcher.calls()[0].kind, k7::RecordingLauncher::Call::Kind::StartDetached);
    EXPECT_EQ(launcher.calls()[0].program,
              QCoreApplication::applicationDirPath() + QStringLiteral("/import"));
    EXPECT_TRUE(QFileInfo(launcher.calls()[0].program).isAbsolute());
    // The tool is told to start this program again when it closes, done or cancelled.
    EXPECT_EQ(launcher.calls()[0].arguments,
              (QStringList{QStringLiteral("-fe"), QCoreApplication::applicationFilePath()}));
    // The shutdown ran: the settings were written.
    EXPECT_TRUE(
        oknotest::ustawienia(folder).valueExists(QStringLiteral("MainForm"), QStringLiteral("Czysc")));
}

// An invoice being typed is not lost to the import: the editor's own question comes first (as on any close
// of the window), then the import's; a tool that cannot be started leaves the program as it was.
TEST_F(Pasek, ImportAsksAboutTheDocumentBeingTypedFirst)
{
    const QString pytanie = QStringLiteral("Zapisać zmiany w dokumencie?");
    const QString importu = QStringLiteral(
        "Aby wczytać dane archiwalne program \"Kalvento 7.40\" musi zostać zamknięty. Kontynuować?");
    okno->Engine->DB2->execSql(
        QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) "
                       "VALUES (1, 'Śruba', 2, '23', 'szt.', 50, 100, 23, 123)"));
    okno->Engine->pozycje->refresh();

    struct Przypadek
    {
        const char* opis;
        std::vector<k7::MessageButton> odpowiedzi;
        QStringList pytania;
    } przypadki[] = {
        {"back to the document", {k7::MessageButton::Cancel}, {pytanie}},
        {"dropped, then the import declined",
         {k7::MessageButton::No, k7::MessageButton::No},
         {pytanie, importu}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        boxes->clear();
        for (k7::MessageButton b : p.odpowiedzi)
            boxes->answer(b);
        QTest::mouseClick(okno->btnDeArch, Qt::LeftButton);
        EXPECT_EQ(boxes->texts(), p.pytania);
        EXPECT_TRUE(okno->isVisible());
        EXPECT_TRUE(launcher.calls().isEmpty());
        EXPECT_EQ(okno->Engine->pozycje->rowCount(), 1) << "the lines stay in the editor";
    }

    // The tool cannot be started: the program says so and stays with the document.
    launcher.startResult = false;
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    boxes->answer(k7::MessageButton::Yes);
    boxes->answer(k7::MessageButton::Ok);
    QTest::mouseClick(okno->btnDeArch, Qt::LeftButton);
    ASSERT_EQ(boxes->texts().size(), 3);
    EXPECT_TRUE(boxes->texts()[2].startsWith(QStringLiteral("Nie można uruchomić programu importu danych")));
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(launcher.calls().size(), 1);

    // Dropped and confirmed: the program closes for the tool, asking nothing more.
    launcher.startResult = true;
    launcher.clear();
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    boxes->answer(k7::MessageButton::Yes);
    QTest::mouseClick(okno->btnDeArch, Qt::LeftButton);
    EXPECT_EQ(boxes->texts(), (QStringList{pytanie, importu}));
    EXPECT_FALSE(okno->isVisible());
    ASSERT_EQ(launcher.calls().size(), 1);
    EXPECT_EQ(launcher.calls()[0].arguments.value(0), QStringLiteral("-fe"));
}

TEST_F(Pasek, ExportWhileWorkingAndTheAutomaticArchiveAtShutdown)
{
    const QString plik = folder.filePath(QStringLiteral("eksport.zip"));
    boxes->answerPath(plik);
    QTest::mouseClick(okno->btnArch, Qt::LeftButton);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Archiwizacja zakończona powodzeniem.\n")});
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), plik});
    p.waitForFinished();
    EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), QStringLiteral("db/Kalvento7.fdb"));
    // The program goes on with its tables open.
    EXPECT_TRUE(okno->Engine->DB->isConnected());
    for (k7::db::Table* t : okno->Engine->Tabele())
        if (t->connection() == okno->Engine->DB)
            EXPECT_TRUE(t->isActive()) << t->name().toStdString();

    // Weekly archive into a chosen folder, due at this first shutdown.
    QDir().mkpath(folder.filePath(QStringLiteral("archiwa")));
    Zakladka<TTabAdministracja>(*okno).rgArchiwizacja->setItemIndex(2);
    Zakladka<TTabAdministracja>(*okno).Edit3->setText(folder.filePath(QStringLiteral("archiwa")) +
                                                      QStringLiteral("/"));
    boxes->clear();
    okno->close();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("archiwa/")) +
                              NazwaArchiwum(QDate::currentDate()) + QStringLiteral(".zip")));
    EXPECT_EQ(oknotest::ustawienia(folder).readDate(QStringLiteral("Admin"),
                                                    QStringLiteral("Data_archiwizacji"), {}),
              QDate::currentDate());
}
