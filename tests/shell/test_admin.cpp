// The Administracja tab's own logic: precision, pictures in the database, printers, password, letterhead.

#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "shell/Administracja.h"
#include "shell/MainFaktury.h"
#include "shell/Password.h"
#include "tests/data/test_engine_fixture.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AdminPrecyzja, TypedPrecisionIsReadNotWrapped)
{
    struct Przypadek
    {
        const char* tekst;
        int wynik; // with 3 as the current precision
    };
    // A whole number from 0 to 4 is taken, spaces around it ignored. A number outside that range
    // keeps the current precision, so 5 and 300 give 3. Text that is no whole number gives 2,
    // whatever the current value.
    const Przypadek przypadki[] = {{"0", 0}, {"4", 4},   {" 1 ", 1}, {"300", 3}, {"-1", 3},
                                   {"5", 3}, {"abc", 2}, {"", 2},    {"2,5", 2}};
    for (const auto& p : przypadki)
        EXPECT_EQ(NowaPrecyzja(QString::fromLatin1(p.tekst), 3), p.wynik) << p.tekst;
}

TEST(AdminPapier, LetterheadHeightSpins)
{
    struct Przypadek
    {
        const char* tekst;
        bool wGore;
        const char* wynik;
    };
    // One step is 0,10 cm and the result stops at zero: 0,05 down gives 0,00, not -0,05.
    // Unreadable text counts as zero, so one step up gives 0,10. A decimal point and a missing
    // space are accepted, and the result is always spelt with a comma, two places and the unit.
    const Przypadek przypadki[] = {{"2,00 cm", false, "1,90 cm"},  {"2,00 cm", true, "2,10 cm"},
                                   {"0,05 cm", false, "0,00 cm"},  {"0,00 cm", false, "0,00 cm"},
                                   {"abc", true, "0,10 cm"},       {"12.5cm", true, "12,60 cm"},
                                   {"99,95 cm", true, "100,05 cm"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(WysokoscPapieru(QString::fromUtf8(p.tekst), p.wGore), QString::fromUtf8(p.wynik))
            << p.tekst;
}

class AdminDrukarki : public k7test::ProgramFolderTest
{
protected:
    // The printer list is shared by the whole process, so a fake one left in place would reach the
    // tests that follow.
    void TearDown() override { k7::Printers::setFakeSystemPrinters(std::nullopt); }
    // A new object on each call, on the same file the program writes its settings to.
    k7::IniFile ini() { return k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini"))); }
};

TEST_F(AdminDrukarki, AChangedPrinterListNeverSendsAJobToAnotherPrinter)
{
    const QStringList l{"HP", "Canon", "PDF"};
    // The stored name wins over the stored position: position 0 is HP, but Canon is found at 1.
    EXPECT_EQ(IndeksDrukarki(l, 0, QStringLiteral("Canon")), 1);
    // Position 1 exists, yet a name that is not in the list gives -1, so the job does not go to
    // whichever printer stands there now.
    EXPECT_EQ(IndeksDrukarki(l, 1, QStringLiteral("Epson")), -1);
    EXPECT_EQ(IndeksDrukarki(l, 1, QString()), 1); // older settings: the position
    EXPECT_EQ(IndeksDrukarki(l, 7, QString()), -1);
    EXPECT_EQ(IndeksDrukarki(l, -1, QString()), -1);

    k7::Printers::setFakeSystemPrinters(QStringList{"HP", "Canon"});
    QComboBox lista;
    WypelnijDrukarki(&lista, QStringLiteral("DDrukarka"));
    EXPECT_EQ(lista.count(), 3); // the two printers and the PDF entry
    // Nothing is stored yet, so nothing is chosen, not even the first entry.
    EXPECT_EQ(lista.currentIndex(), -1);
    lista.setCurrentIndex(1);
    ZapiszDrukarke(&lista, QStringLiteral("DDrukarka"));
    // Both are stored, the position under the key itself and the name under the key with Nazwa
    // added. The name is what finds the printer once positions have moved.
    EXPECT_EQ(ini().readInteger(QStringLiteral("Admin"), QStringLiteral("DDrukarka"), -1), 1);
    EXPECT_EQ(ini().readString(QStringLiteral("Admin"), QStringLiteral("DDrukarkaNazwa"), {}),
              QStringLiteral("Canon"));

    // A printer added in front: still Canon, not whatever is second now.
    k7::Printers::setFakeSystemPrinters(QStringList{"Brother", "HP", "Canon"});
    WypelnijDrukarki(&lista, QStringLiteral("DDrukarka"));
    EXPECT_EQ(lista.currentText(), QStringLiteral("Canon"));
    // Canon removed: no printer chosen rather than another one.
    k7::Printers::setFakeSystemPrinters(QStringList{"Brother", "HP"});
    WypelnijDrukarki(&lista, QStringLiteral("DDrukarka"));
    EXPECT_EQ(lista.currentIndex(), -1);

    // The built-in PDF entry is a printer like the others.
    k7::Printers::setFakeSystemPrinters(QStringList{"HP"});
    WypelnijDrukarki(&lista, QStringLiteral("DrukarkaPDF"));
    lista.setCurrentIndex(lista.findText(k7::Printers::pdfName()));
    ZapiszDrukarke(&lista, QStringLiteral("DrukarkaPDF"));
    // The list grows between saving and filling, so the PDF entry is looked for in a list other
    // than the one it was chosen from.
    k7::Printers::setFakeSystemPrinters(QStringList{"HP", "Canon"});
    WypelnijDrukarki(&lista, QStringLiteral("DrukarkaPDF"));
    EXPECT_TRUE(k7::Printers::isPdf(lista.currentText()));
}

class AdminHaslo : public k7test::ProgramFolderTest
{
protected:
    // Answers the next password dialog: types the text and presses OK, or cancels.
    void odpowiedz(const QString& haslo, bool ok)
    {
        // A zero timer fires only once an event loop runs, which is the dialog's own, so this must
        // be called before the code that opens the dialog. The lambda copies its values because
        // this method has returned by then.
        QTimer::singleShot(0, [=] {
            auto* d = qobject_cast<TDlg_Password*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->ED_Password->setText(haslo);
            (ok ? d->btnOk : d->btnAnuluj)->click();
            // A refused password leaves the dialog open, and the test would wait in its loop for
            // good. Closing it turns the hang into a reported failure.
            if (d->isVisible()) {
                ADD_FAILURE() << "the password was refused";
                d->reject();
            }
        });
    }
    k7test::ScriptedMessages boxes;
};

TEST_F(AdminHaslo, PasswordBoxOnAndOff)
{
    odpowiedz(QStringLiteral("TajneHaslo"), true);
    // The result is the state the box should have afterwards: true only once a password has been
    // stored.
    EXPECT_TRUE(PrzelaczHaslo(true, nullptr));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Kalvento5.dat"))));
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("TajneHaslo"), CzytajHaslo(nullptr)));

    // No dialog answer is prepared here, as switching off removes the file without asking for the
    // password.
    EXPECT_FALSE(PrzelaczHaslo(false, nullptr));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Kalvento5.dat"))));

    // Ticked again and the dialog cancelled: no password, the box goes back off.
    odpowiedz(QString(), false);
    EXPECT_FALSE(PrzelaczHaslo(true, nullptr));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Kalvento5.dat"))));
}

namespace {

QImage Obraz(int w, int h, QColor kolor)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(kolor);
    return i;
}

// Data that cannot be decoded gives a null image of size 0 by 0, so the size checks fail on it.
QImage Wczytany(const QVariant& v)
{
    return QImage::fromData(v.toByteArray(), "BMP");
}

} // namespace

class AdminObrazy : public k7test::EngineTest
{
};

TEST_F(AdminObrazy, PicturesReplaceTheOneRowAndAFailureKeepsTheOldOne)
{
    k7::db::Connection& db = *E().DB;
    // The two pictures differ in size and colour, so the checks can tell which of them was kept.
    ZapiszObrazUwag(db, Obraz(247, 88, Qt::red));
    ZapiszObrazUwag(db, Obraz(100, 50, Qt::blue));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM UWAGI_OBRAZ")).toInt(), 1);
    // The row has the same ID of 1 after the second save, not one that grows with each picture.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT ID FROM UWAGI_OBRAZ")).toInt(), 1);
    const QImage uwagi = Wczytany(db.selectValue(QStringLiteral("SELECT OBRAZ FROM UWAGI_OBRAZ")));
    EXPECT_EQ(uwagi.size(), QSize(100, 50));
    EXPECT_EQ(QColor(uwagi.pixel(5, 5)), QColor(Qt::blue));

    ZapiszPodpisWBazie(db, Obraz(193, 63, Qt::black));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM PODPIS")).toInt(), 1);
    EXPECT_EQ(Wczytany(db.selectValue(QStringLiteral("SELECT LOGO FROM PODPIS"))).size(), QSize(193, 63));

    // An insert that fails after the delete: the signature stored before is still there.
    db.execSql(QStringLiteral("CREATE EXCEPTION E_TEST_PODPIS 'odmowa'"));
    // The trigger refuses inserts only, so the delete before it succeeds and the failure comes at
    // the point where the old picture would be lost without a rollback.
    db.execSql(QStringLiteral("CREATE TRIGGER T_TEST_PODPIS FOR PODPIS BEFORE INSERT AS BEGIN "
                              "EXCEPTION E_TEST_PODPIS; END"));
    EXPECT_ANY_THROW(ZapiszPodpisWBazie(db, Obraz(10, 10, Qt::white)));
    // The failed save must end its transaction, or the statements below would run inside it.
    EXPECT_FALSE(db.inTransaction());
    // The trigger goes first because the database refuses to drop an exception that a trigger
    // still uses.
    db.execSql(QStringLiteral("DROP TRIGGER T_TEST_PODPIS"));
    db.execSql(QStringLiteral("DROP EXCEPTION E_TEST_PODPIS"));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM PODPIS")).toInt(), 1);
    // The size is that of the first signature, 193 by 63, not the refused 10 by 10.
    EXPECT_EQ(Wczytany(db.selectValue(QStringLiteral("SELECT LOGO FROM PODPIS"))).size(), QSize(193, 63));
}
