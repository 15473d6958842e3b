// The version check of the Administracja tab against a web server inside the test.

#include "common/Util.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Launcher.h"
#include "shell/WersjaSprawdz.h"
#include "tests/http/LocalHttpServer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedMessages.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using k7test::LocalHttpServer;

// Checks how dotted version texts are read and compared, then clicks the version button through
// PrzyciskWersji against a local HTTP server. The fixture writes the server's address into the ini
// file, and each test reads the outcome from the two edits, the button's caption, the recorded
// boxes, the launcher and the paths requested. A click that finds a newer version leaves the
// button on "Aktualizuj", and the next click asks about the download instead of checking again.
TEST(Wersja, ReadsVersionTextsAndComparesThemAsNumbers)
{
    struct Przypadek
    {
        const char* tekst;
        std::optional<QList<int>> wersja;
    };
    // Whitespace around the number is accepted, but an empty part, a letter, a comma or a second
    // line rejects the whole text: "7.40\n<html>" gives nullopt, not {7, 40}.
    const Przypadek przypadki[] = {
        {"7.40", QList<int>{7, 40}},
        {" 7.50\r\n", QList<int>{7, 50}},
        {"8", QList<int>{8}},
        {"7.40.1", QList<int>{7, 40, 1}},
        {"", std::nullopt},
        {"7.", std::nullopt},
        {"7..4", std::nullopt},
        {"v7.50", std::nullopt},
        {"7,50", std::nullopt},
        {"7.40\n<html>", std::nullopt},
        {"<html><body>Not found</body></html>", std::nullopt},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(CzytajWersje(QString::fromLatin1(p.tekst)), p.wersja) << p.tekst;

    EXPECT_EQ(PorownajWersje({7, 50}, {7, 40}), 1);
    EXPECT_EQ(PorownajWersje({7, 9}, {7, 40}), -1); // not compared as text ("7.9" > "7.40")
    // Missing parts count as zero, so {7, 40, 0} equals {7, 40} while {7, 40, 1} is greater.
    EXPECT_EQ(PorownajWersje({7, 40, 0}, {7, 40}), 0);
    EXPECT_EQ(PorownajWersje({8}, {7, 99}), 1);
    EXPECT_EQ(PorownajWersje({7, 40}, {7, 40, 1}), -1);
}

class WersjaPrzycisk : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(server.listening());
        k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
            .writeString(QStringLiteral("Admin"), QStringLiteral("SerwerAktualizacji"),
                         server.url().toString());
        UstawWersjeProgramu(QStringLiteral("7.40"));
        przycisk.setText(QStringLiteral("sprawdź wersję"));
    }
    void kliknij() { PrzyciskWersji(&edtWersja, &edtWersjaN, &przycisk, &gauge); }

    LocalHttpServer server;
    k7::RecordingLauncher launcher;
    // Takes the address of launcher, so it must be declared after it and is destroyed before it.
    k7::ScopedLauncher scoped{&launcher};
    k7test::ScriptedMessages boxes;
    QLineEdit edtWersja, edtWersjaN;
    QToolButton przycisk;
    QProgressBar gauge;
};

TEST_F(WersjaPrzycisk, OnlyANewerVersionTurnsTheButtonIntoAktualizuj)
{
    struct Przypadek
    {
        QByteArray odpowiedz;
        QString pokazana;
        bool nowsza;
    };
    // The edit shows the trimmed first line even when it is no version: "<html>\n<body>502</body>"
    // shows "<html>". 7.9 is older than 7.40 because 9 < 40.
    const Przypadek przypadki[] = {
        {"7.40", "7.40", false}, {"7.40\r\n", "7.40", false},
        {"7.30", "7.30", false}, {"7.9", "7.9", false},
        {"7.50", "7.50", true},  {"8.0\n", "8.0", true},
        {"abc", "abc", false},   {"<html>\n<body>502</body>", "<html>", false},
        {"", "", false},
    };
    for (const auto& p : przypadki) {
        // The rows share the widgets: after 7.50 the caption is "Aktualizuj", and the click for
        // "8.0\n" would ask about the download instead of checking.
        przycisk.setText(QStringLiteral("sprawdź wersję"));
        // Without this the second row would pass on the "7.40" left by the first.
        edtWersjaN.clear();
        server.answer(200, p.odpowiedz);
        kliknij();
        EXPECT_EQ(edtWersja.text(), QStringLiteral("7.40"));
        EXPECT_EQ(edtWersjaN.text(), p.pokazana) << p.odpowiedz.constData();
        EXPECT_EQ(przycisk.text(), p.nowsza ? QStringLiteral("Aktualizuj") : QStringLiteral("sprawdź wersję"))
            << p.odpowiedz.constData();
        // The loop never resets the font, so "abc", coming after 8.0, passes only if the click
        // itself takes the bold off.
        EXPECT_EQ(edtWersjaN.font().bold(), p.nowsza) << p.odpowiedz.constData();
    }
    EXPECT_TRUE(boxes->texts().isEmpty());
    EXPECT_TRUE(launcher.calls().isEmpty());
    ASSERT_FALSE(server.paths().isEmpty());
    EXPECT_EQ(server.paths().first(), QStringLiteral("/k07.ver"));
    EXPECT_EQ(gauge.value(), 100);
}

TEST_F(WersjaPrzycisk, AktualizujOpensTheDownloadPageAfterYesAndNeverDownloads)
{
    server.answer(200, "7.50");
    kliknij();
    ASSERT_EQ(przycisk.text(), QStringLiteral("Aktualizuj"));
    // Counted after the check, so the comparison at the end covers only the clicks on
    // "Aktualizuj".
    const int zapytania = int(server.paths().size());

    // Set before the click, since the question is asked and answered within it.
    boxes->answer(k7::MessageButton::No);
    kliknij();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(boxes->messages()[0].icon, k7::MessageIcon::Question);
    EXPECT_TRUE(launcher.calls().isEmpty());
    // After No the button keeps its caption, so the next click asks again.
    EXPECT_EQ(przycisk.text(), QStringLiteral("Aktualizuj"));

    boxes->answer(k7::MessageButton::Yes);
    kliknij();
    EXPECT_EQ(launcher.openedUrls(), QStringList{server.url(QStringLiteral("/pobierz")).toString()});
    // Nothing was fetched from the server for the update, nothing was started.
    EXPECT_EQ(server.paths().size(), zapytania);
    for (const auto& c : launcher.calls())
        EXPECT_EQ(c.kind, k7::RecordingLauncher::Call::Kind::OpenUrl);
}

TEST_F(WersjaPrzycisk, NoServerShowsTheWarningAndKeepsTheBoxes)
{
    // Replaces the address from SetUp; nothing normally listens on port 1, so the connection
    // fails.
    k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
        .writeString(QStringLiteral("Admin"), QStringLiteral("SerwerAktualizacji"),
                     QStringLiteral("http://127.0.0.1:1"));
    // Values that a successful check would overwrite, so a write made despite the failure shows.
    edtWersja.setText(QStringLiteral("x"));
    edtWersjaN.setText(QStringLiteral("7.30"));
    kliknij();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Brak połączenia z serwerem.")});
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(boxes->messages()[0].icon, k7::MessageIcon::Warning);
    EXPECT_EQ(edtWersja.text(), QStringLiteral("x"));
    EXPECT_EQ(edtWersjaN.text(), QStringLiteral("7.30"));
    EXPECT_EQ(przycisk.text(), QStringLiteral("sprawdź wersję"));
}

TEST_F(WersjaPrzycisk, AServerErrorPageIsAFailureNotAVersion)
{
    // The body is a newer version on purpose: if the status were ignored, the button would turn
    // into "Aktualizuj".
    server.answer(404, "7.50");
    kliknij();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Brak połączenia z serwerem.")});
    EXPECT_EQ(przycisk.text(), QStringLiteral("sprawdź wersję"));
}
