/*
 * Checks the start-up password from its stored forms up to the dialogs that set it and ask for it.
 * Two plain tests call the old letter scramble and the PBKDF2 hash directly; the fixture's tests
 * run the modal dialogs against Kalvento5.dat in the test's program folder. DialogDriver has to be
 * armed before a call that opens a dialog, because that call blocks until the dialog closes and
 * the queued timer does the typing. ScriptedMessages gathers the warnings, so a test can compare
 * the result, the prompts, the boxes and the file's bytes.
 */
#include "platform/settings/IniFile.h"
#include "shell/Password.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the user does in the password dialog.
struct Step
{
    // Ok and Enter both submit, by the button and by the Return key in the field; the other three
    // leave the dialog by its button, the Escape key and a window close.
    enum Kind { Ok, Enter, Cancel, Escape, CloseBox };
    Kind kind;
    QString text;
};

// Answers the next modal password dialog with the steps (each types its text and acts); a dialog
// still open after the last step is closed. Records the prompt and whether a dialog came.
struct DialogDriver
{
    QStringList prompts;
    // Counts over the whole test, not per expect(), so a test can also prove that a call opened no
    // dialog.
    int dialogs = 0;

    void expect(QList<Step> steps)
    {
        // A zero timer fires only when an event loop runs, which here is the loop of the dialog
        // opened by the next call. The steps are captured by value because the caller's list is
        // gone by then.
        QTimer::singleShot(0, [this, steps] {
            auto* d = qobject_cast<TDlg_Password*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no password dialog";
                return;
            }
            ++dialogs;
            // Read once per dialog, before the first step: several attempts in one dialog leave a
            // single prompt.
            prompts << d->Label1->text();
            for (const Step& s : steps) {
                // An accepted entry closes the dialog and the remaining steps are dropped; a
                // refused one leaves it open, and the next step is the retry.
                if (!d->isVisible())
                    break;
                // setText replaces what the previous refused step left in the field, so each
                // attempt stands alone.
                d->ED_Password->setText(s.text);
                switch (s.kind) {
                case Step::Ok:
                    d->btnOk->click();
                    break;
                case Step::Enter:
                    QTest::keyClick(d->ED_Password, Qt::Key_Return);
                    break;
                case Step::Cancel:
                    d->btnAnuluj->click();
                    break;
                case Step::Escape:
                    QTest::keyClick(d, Qt::Key_Escape);
                    break;
                case Step::CloseBox:
                    d->close();
                    break;
                }
            }
            // Without this a refused last step would leave the blocked call, and with it the test,
            // waiting.
            if (d->isVisible())
                d->close();
        });
    }
};

class PasswordTest : public k7test::ProgramFolderTest
{
protected:
    // The stored bytes as they are, so tests can tell the hash form from the old scramble.
    QByteArray file() const { return folder.readFile(QStringLiteral("Kalvento5.dat")); }

    // Arms the driver first, then opens the dialog; the other order would block. False when the
    // text is refused, as the driver then closes the dialog.
    bool setPassword(const QString& haslo)
    {
        driver.expect({{Step::Ok, haslo}});
        return UstawHasloStartowe();
    }
    // One attempt at the start-up question, armed in the same order as setPassword().
    bool start(Step step)
    {
        driver.expect({step});
        return SprawdzHasloStartowe();
    }

    DialogDriver driver;
    k7test::ScriptedMessages boxes;
};

} // namespace

TEST(PasswordScramble, OldLetterShiftForm)
{
    // shifts B,C,D,E,F repeat every five letters; the sixth and seventh key letters take no part
    EXPECT_EQ(SzyfrujHaslo(QStringLiteral("AAAAAAA"), QStringLiteral("BCDEFGH")), QStringLiteral("BCDEFBC"));
    // Both cases wrap within their own alphabet: a+1=b, Z+2=B, z+3=c, A+4=E, y+5=d.
    EXPECT_EQ(SzyfrujHaslo(QStringLiteral("aZzAy"), QStringLiteral("BCDEFGH")), QStringLiteral("bBcEd"));
    // the scramble ends at the first character that is not a letter
    EXPECT_EQ(SzyfrujHaslo(QStringLiteral("ab1cd"), QStringLiteral("BCDEFGH")), QStringLiteral("bd"));
    // Only the plain Latin letters count as letters, so a leading "ż" ends the scramble at once
    // and nothing is left.
    EXPECT_EQ(SzyfrujHaslo(QStringLiteral("żaba"), QStringLiteral("BCDEFGH")), QString());
    // Thirteen letters take the five-letter shift cycle through two full rounds and part of a
    // third.
    const QString haslo = QStringLiteral("KalventoHaslo");
    EXPECT_EQ(OdszyfrujHaslo(SzyfrujHaslo(haslo, QStringLiteral("QWERTYU")), QStringLiteral("QWERTYU")),
              haslo);
}

TEST(PasswordHash, Pbkdf2Sha256KnownAnswer)
{
    // RFC 7914, PBKDF2-HMAC-SHA256 of "passwd" with salt "salt", one iteration (first 32 bytes)
    EXPECT_EQ(Pbkdf2Sha256("passwd", "salt", 1).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
    // The time is only printed for a person to read; no limit is asserted, since it depends on the
    // machine.
    QElapsedTimer t;
    t.start();
    const QString a = ZakodujHaslo(QStringLiteral("Abcdefg"));
    const qint64 ms = t.elapsed();
    const QString b = ZakodujHaslo(QStringLiteral("Abcdefg"));
    EXPECT_NE(a, b); // a new salt every time
    // Both results verify although they differ, so each string has to carry the salt it was made
    // with.
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Abcdefg"), a));
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Abcdefg"), b));
    EXPECT_FALSE(SprawdzHaslo(QStringLiteral("abcdefg"), a));
    EXPECT_FALSE(SprawdzHaslo(QString(), a));
    // No fields at all, an iteration count that is not a number, and zero iterations with an empty
    // hash: damaged records have to be refused, not matched by accident.
    for (const char* broken : {"$pbkdf2-sha256$", "$pbkdf2-sha256$x$AAAA$BBBB", "$pbkdf2-sha256$0$c2FsdA==$"})
        EXPECT_FALSE(SprawdzHaslo(QStringLiteral("Abcdefg"), QString::fromLatin1(broken))) << broken;
    std::printf("password hash: %lld ms\n", ms);
}

TEST_F(PasswordTest, NoFileNoQuestion)
{
    // The driver is not armed on purpose: nothing would answer a dialog.
    EXPECT_FALSE(HasloStartoweUstawione());
    EXPECT_TRUE(SprawdzHasloStartowe()); // a dialog here would wait for ever
    EXPECT_EQ(driver.dialogs, 0);
}

TEST_F(PasswordTest, SettingChecksLengthAndLettersAndStoresOnlyAHash)
{
    const QString twenty = QStringLiteral("AbcdefghijKlmnopqrsT");
    // Six entries in one dialog: 6 letters (too short), 21 (too long), then a digit, Polish
    // letters and a space at permitted lengths, and last exactly 20 letters, which is accepted.
    driver.expect({{Step::Enter, QStringLiteral("Abcdef")},
                   {Step::Ok, twenty + QStringLiteral("u")},
                   {Step::Ok, QStringLiteral("Abcdefg1")},
                   {Step::Ok, QStringLiteral("Zażółćgęś")},
                   {Step::Ok, QStringLiteral("Abc defgh")},
                   {Step::Enter, twenty}});
    EXPECT_TRUE(UstawHasloStartowe());
    // One prompt for six entries: a refusal keeps the same dialog open.
    EXPECT_EQ(driver.prompts,
              QStringList{QStringLiteral("Wprowadź hasło (min. 7 znaków, maks. 20 znaków): ")});
    EXPECT_EQ(boxes->texts(), (QStringList{QStringLiteral("Hasło jest nieodpowiedniej dlugosci."),
                                           QStringLiteral("Hasło jest nieodpowiedniej dlugosci."),
                                           QStringLiteral("Tylko wielkie lub małe litery !"),
                                           QStringLiteral("Tylko wielkie lub małe litery !"),
                                           QStringLiteral("Tylko wielkie lub małe litery !")}));
    for (const auto& box : boxes->messages()) {
        EXPECT_EQ(box.caption, QStringLiteral("Uwaga"));
        EXPECT_EQ(box.icon, k7::MessageIcon::Warning);
    }

    // The record names its scheme and iteration count in front. Neither the password nor its old
    // scrambled form may appear anywhere in the file.
    const QByteArray stored = file();
    EXPECT_TRUE(stored.startsWith("$pbkdf2-sha256$20000$"));
    EXPECT_FALSE(stored.contains(twenty.toLatin1()));
    EXPECT_FALSE(stored.contains(SzyfrujHaslo(twenty, KluczHasla()).toLatin1()));
    // In Qt's permission bits 0x0070 is the group and 0x0007 the others.
    EXPECT_EQ(QFile::permissions(folder.filePath(QStringLiteral("Kalvento5.dat"))) & 0x0077, 0); // owner only

    // The five warnings from the setting would otherwise be taken for warnings of the start.
    boxes->clear();
    EXPECT_TRUE(start({Step::Ok, twenty}));
    EXPECT_EQ(driver.prompts.last(), QStringLiteral("Wprowadź hasło: "));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(PasswordTest, CancelledSettingWritesNothing)
{
    // The third case is submitted but too short; the driver then closes the dialog, so it has to
    // end like a cancel.
    for (Step s : {Step{Step::Cancel, QStringLiteral("Abcdefgh")},
                   Step{Step::Escape, QStringLiteral("Abcdefgh")}, Step{Step::Ok, QStringLiteral("Abc")}}) {
        driver.expect({s});
        EXPECT_FALSE(UstawHasloStartowe());
        EXPECT_FALSE(HasloStartoweUstawione());
    }
}

TEST_F(PasswordTest, StartUpAcceptsExactlyThePassword)
{
    ASSERT_TRUE(setPassword(QStringLiteral("TajneHaslo")));
    const struct
    {
        // A refusal has two forms: a wrong text brings a warning, while an empty text or a
        // dismissed dialog is refused silently.
        Step step;
        bool accepted;
        bool wrongBox;
    } cases[] = {
        {{Step::Ok, QStringLiteral("TajneHaslo")}, true, false},
        {{Step::Enter, QStringLiteral("TajneHaslo")}, true, false},
        {{Step::Ok, QStringLiteral("TajneHaslo1abc")}, false, true}, // the old scramble took this one
        {{Step::Ok, QStringLiteral("TajneHaslo1")}, false, true},
        {{Step::Ok, QStringLiteral("TajneHasl")}, false, true},
        {{Step::Ok, QStringLiteral("tajnehaslo")}, false, true},
        {{Step::Ok, QStringLiteral("TajneHasloX")}, false, true},
        {{Step::Ok, QString()}, false, false},
        {{Step::Cancel, QStringLiteral("TajneHaslo")}, false, false},
        {{Step::Escape, QStringLiteral("TajneHaslo")}, false, false},
        {{Step::CloseBox, QStringLiteral("TajneHaslo")}, false, false},
    };
    for (const auto& c : cases) {
        // The boxes gather over the whole test, so each case starts from none.
        boxes->clear();
        EXPECT_EQ(start(c.step), c.accepted) << c.step.text.toStdString() << " " << c.step.kind;
        if (c.wrongBox) {
            // Stops the test before the [0] below when no box came.
            ASSERT_EQ(boxes->messages().size(), 1);
            EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Hasło jest niepoprawne."));
            EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Uwaga"));
            EXPECT_EQ(boxes->messages()[0].icon, k7::MessageIcon::Warning);
        } else {
            EXPECT_TRUE(boxes->texts().isEmpty()) << c.step.text.toStdString();
        }
    }
}

TEST_F(PasswordTest, ShorterPasswordReplacesALongerOneAndRemovalUnlocks)
{
    // From 19 letters to 7, the least length allowed: nothing of the longer record may stay behind
    // and keep the old password working.
    ASSERT_TRUE(setPassword(QStringLiteral("DlugieHasloStartowe")));
    ASSERT_TRUE(setPassword(QStringLiteral("Krotkie")));
    EXPECT_TRUE(start({Step::Ok, QStringLiteral("Krotkie")}));
    EXPECT_FALSE(start({Step::Ok, QStringLiteral("DlugieHasloStartowe")}));

    EXPECT_TRUE(UsunHasloStartowe());
    EXPECT_FALSE(HasloStartoweUstawione());
    EXPECT_TRUE(SprawdzHasloStartowe());
    // Two settings and two starts; the start after the removal asked nothing.
    EXPECT_EQ(driver.dialogs, 4);
}

TEST_F(PasswordTest, OldScrambledFileIsAcceptedExactlyAndRewrittenAsAHash)
{
    const QString haslo = QStringLiteral("StareHaslo");
    // Built with the key the program itself reads, so the file is what an old installation would
    // hold.
    const QByteArray old = SzyfrujHaslo(haslo, KluczHasla()).toLatin1();
    folder.writeFile(QStringLiteral("Kalvento5.dat"), old);

    // the right password followed by a digit was taken by the old check: no longer
    EXPECT_FALSE(start({Step::Ok, haslo + QStringLiteral("7qq")}));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Hasło jest niepoprawne.")});
    EXPECT_EQ(file(), old); // untouched after a wrong entry

    // The first right entry replaces the scramble by a hash; the two starts after it are therefore
    // checked against the hash.
    EXPECT_TRUE(start({Step::Ok, haslo}));
    EXPECT_TRUE(file().startsWith("$pbkdf2-sha256$"));
    EXPECT_TRUE(start({Step::Ok, haslo}));
    EXPECT_FALSE(start({Step::Ok, haslo + QStringLiteral("1")}));
}

TEST_F(PasswordTest, OldFileOfAnInstallationWithItsOwnKey)
{
    k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
        .writeString(QStringLiteral("Admin"), QStringLiteral("KluczHasla"), QStringLiteral("QWERTYU"));
    // The key from the settings file has to be in force before the old file is built and read with
    // it.
    EXPECT_EQ(KluczHasla(), QStringLiteral("QWERTYU"));
    // old files hold at most 30 bytes, up to the first zero byte
    folder.writeFile(QStringLiteral("Kalvento5.dat"),
                     SzyfrujHaslo(QStringLiteral("WlasnyKlucz"), QStringLiteral("QWERTYU")).toLatin1() +
                         QByteArray("\0junk", 5));
    // The file holds 11 scrambled letters, a zero byte and 4 more bytes. One letter less is
    // refused, so the whole text before the zero byte has to match and the bytes after it play no
    // part.
    EXPECT_FALSE(start({Step::Ok, QStringLiteral("WlasnyKluc")}));
    EXPECT_TRUE(start({Step::Ok, QStringLiteral("WlasnyKlucz")}));
    EXPECT_TRUE(file().startsWith("$pbkdf2-sha256$"));
}
