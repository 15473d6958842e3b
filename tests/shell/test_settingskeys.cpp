// The settings file as the main window uses it: what the shutdown writes, the next creation reads.

#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "shell/Administracja.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/system/Printers.h"
#include "platform/widgets/WindowPlacement.h"
#include "reference/TabKartoteki.h"
#include "reports/TabRejestry.h"
#include "shell/KluczeUstawien.h"
#include "shell/TabAdministracja.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

using F = KluczUstawien::Forma;

// The tests open and close the real main window on copied databases. The helpers work from the
// KluczUstawien entries, so most keys are checked by one loop and only those with restricted
// controls need a value of their own.
class SettingsKeys : public k7test::ProgramFolderTest
{
protected:
    // Two made-up printers give the printer lists the same positions on every machine; the stored
    // printer indexes depend on that.
    void SetUp() override
    {
        oknotest::kopiujBazy(folder);
        k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro"), QStringLiteral("Magazyn")});
    }
    // The printer list is static and outlives the fixture, so it has to be given back before the
    // next test.
    void TearDown() override { k7::Printers::setFakeSystemPrinters(std::nullopt); }
    k7test::ScriptedMessages boxes;

    // The spelling is kept, so "Admin/x" and "ADMIN/x" differ here; the special values below have
    // to be spelt as in the table.
    static QString nazwa(const KluczUstawien& k) { return k.sekcja + QLatin1Char('/') + k.klucz; }

    // A value other than the key's default that its control can hold.
    static QVariant wartoscTestowa(const KluczUstawien& k)
    {
        // Keys whose control takes only certain values, such as a list position or an item's text.
        // Of the copy captions only checkOrgKopia2 is 1, because they are radio buttons and one
        // choice has to win.
        static const QMap<QString, QVariant> szczegolne{
            {"Admin/DrukarkaPDF", 2},
            {"Admin/DDrukarka", 1},
            {"Faktury/okres", 3},
            {"Faktury/StylFaktury", 0},
            {"Admin/rgUwagiNaFakturze", 4},
            {"KP/Cena", 0},
            {"Faktury/ZakladkaF", 5},
            {"Faktury/sRodzaj", "VAT MP"},
            {"Admin/Precyzja", "3"},
            {"Admin/Rozmiar", "11"},
            {"Admin/DomyslnyVatWart", "zw."},
            {"ADMIN/checkOrgKopia", 0},
            {"ADMIN/checkOrgKopia2", 1},
            {"ADMIN/checkBezNapisu", 0},
            {"ADMIN/checkOrgKopiaX", 0},
            {"Admin/PapierFirmowy_Height", "3,50 cm"},
        };
        if (szczegolne.contains(nazwa(k)))
            return szczegolne[nazwa(k)];
        // For the other keys the value is derived from the default so that it differs from it: a
        // switch is inverted, and a number becomes 1 when its default is 0, otherwise 0. A key
        // that was never loaded then shows up as its default.
        const QVariant d = k.domyslna();
        switch (k.forma) {
        case F::Bool:
            return d.toBool() ? 0 : 1;
        case F::Integer:
            return d.toInt() == 0 ? 1 : 0;
        case F::Date:
            return QDate(2011, 2, 3);
        case F::Text:
            break;
        }
        // The Polish letters test the file's encoding, and the key's name makes each text
        // different, so two keys swapped by mistake are noticed.
        return QStringLiteral("Zażółć gęślą jaźń ") + k.klucz;
    }

    // Brings both sides to one text before comparing: a control may give back true where 1 was
    // set, and both become "1".
    static QString tekst(const KluczUstawien& k, const QVariant& v)
    {
        return k.forma == F::Date   ? v.toDate().toString(Qt::ISODate)
               : k.forma == F::Text ? v.toString()
                                    : QString::number(v.toInt());
    }

    // A key can go through the round trip only if it has both a setter and a getter; the others
    // are still expected in the file.
    static bool wczytywany(const KluczUstawien* k) { return k->ustaw && k->wartosc; }
};

TEST_F(SettingsKeys, EveryKeyWrittenAtCloseIsReadBackAtTheNextCreation)
{
    // Filled from the first window and compared with the second, so it has to outlive the first
    // one's block.
    QMap<QString, QVariant> zapisane;
    {
        oknotest::Okno a;
        a.pokaz();
        // Goes in the order of the shutdown's own list, with every control set before the single
        // close that writes them.
        for (const KluczUstawien* k : KolejnoscZapisu()) {
            ASSERT_NE(k, nullptr);
            if (!wczytywany(k))
                continue;
            const QVariant v = wartoscTestowa(*k);
            k->ustaw(*a.okno, v);
            zapisane[nazwa(*k)] = v;
        }
        a.zamknij();
    }

    // Every key of the shutdown list is in the file, with the value of its control.
    const k7::IniFile ini = oknotest::ustawienia(folder);
    // Presence is checked for the whole list. Raw content is compared only for texts; the other
    // forms are compared later, through their controls.
    for (const KluczUstawien* k : KolejnoscZapisu()) {
        EXPECT_TRUE(ini.valueExists(k->sekcja, k->klucz)) << nazwa(*k).toStdString();
        if (zapisane.contains(nazwa(*k)) && k->forma == F::Text)
            EXPECT_EQ(ini.readString(k->sekcja, k->klucz, QString()), zapisane[nazwa(*k)].toString());
    }
    // The end date is stored as tomorrow, not as a date from an earlier session.
    EXPECT_EQ(ini.readDate(QStringLiteral("Faktury"), QStringLiteral("DoKiedy"), QDate()),
              QDate::currentDate().addDays(1));

    // This window is not shown: creation alone has to load the values.
    oknotest::Okno b;
    for (const KluczUstawien* k : KolejnoscZapisu()) {
        if (!zapisane.contains(nazwa(*k)))
            continue;
        // Compares what the new window's control holds with what was put into the old one's, so
        // both the writing and the loading have to be right.
        EXPECT_EQ(tekst(*k, k->wartosc(*b.okno)), tekst(*k, zapisane[nazwa(*k)])) << nazwa(*k).toStdString();
    }
    // What the loaded values drive beyond their own controls.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*b.okno).Ustawienia().precyzja, 3);
    // The text "3" set for Precyzja has to reach the numeric settings too, not just its box.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*b.okno).Ustawienia().precyzjaWyswietlania, 3);
    // From the 5 stored under Faktury/ZakladkaF.
    EXPECT_EQ(b->AktPodzakladka, 5);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*b).checkOrgKopia2->isChecked());
    EXPECT_FALSE(Zakladka<TTabWystaw>(*b).checkOrgKopia->isChecked());
    // The stored item is 4, so the right side is false and Edit1 has to be disabled; only item 1
    // enables it.
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*b.okno).Edit1->isEnabled() ==
                (Zakladka<TTabAdministracja>(*b.okno).rgUwagiNaFakturze->itemIndex() == 1));
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*b.okno).Edpapier->isEnabled())
        << "letterhead paper enables its height";
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*b.okno).MiejsceWyst->isEnabled());
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*b.okno).cbVat->isEnabled());
    EXPECT_TRUE(Zakladka<TTabKartoteki>(*b.okno).edtNaglowek->isEnabled());
    // The switch is on by default, so the inverted test value stored it as off.
    EXPECT_FALSE(Zakladka<TTabFaktury>(*b.okno).UwzgledniajKorekty())
        << "the box unticked by the user stays unticked";
    // The test text for this key is the common Polish phrase followed by the key's name.
    EXPECT_EQ(Zakladka<TTabWystaw>(*b).CB_Sprzedawcy->currentText(),
              QStringLiteral("Zażółć gęślą jaźń Id_sprzed"));
}

TEST_F(SettingsKeys, WithoutASettingsFileEveryControlTakesItsDefault)
{
    // The defaults may come only from the table, so the settings file must not exist when the
    // window is created.
    QFile::remove(folder.filePath(QStringLiteral("Kalvento7.ini")));
    oknotest::Okno okno;
    for (const KluczUstawien& k : KluczeUstawien()) {
        // These three do not start on their table default. The printer and the payment term are
        // checked by their controls below.
        if (!wczytywany(&k) || k.klucz == QLatin1String("sciezka") || k.klucz == QLatin1String("TerminPl") ||
            k.klucz == QLatin1String("DrukarkaPDF"))
            continue;
        EXPECT_EQ(tekst(k, k.wartosc(*okno.okno)), tekst(k, k.domyslna())) << nazwa(k).toStdString();
    }
    // A new installation has no PDF printer driver: it starts on the built-in PDF entry, kept by name.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).ComboBox1->currentText(), k7::Printers::pdfName());
    // The name is already in the file after creation, before any close.
    EXPECT_EQ(oknotest::ustawienia(folder).readString(QStringLiteral("Admin"),
                                                      QStringLiteral("DrukarkaPDFNazwa"), QString()),
              k7::Printers::pdfName());
    EXPECT_TRUE(Zakladka<TTabFaktury>(*okno.okno).chkKP->isChecked())
        << "cash receipts count under the invoice list";
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).Edit3->text(), KatalogDokumentow());
    // The payment-form handler that the load runs chooses the first term for "gotówką".
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_TerminPl->currentText(), QStringLiteral("Dzisiaj"));
    // Design texts that the file's defaults replace.
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).ED_Tekst->text().isEmpty());
    // The table's default has to win over the state the form's design gave the control.
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno.okno).checkPieczec->isChecked());
    // Corrections count in the registers and summaries until the user unticks the box.
    EXPECT_TRUE(Zakladka<TTabFaktury>(*okno.okno).CheckBox_Uwzgledniaj->isChecked());
    // The first creation already writes the file: the PDF printer request is cleared.
    EXPECT_EQ(
        oknotest::ustawienia(folder).readString(QStringLiteral("Admin"), QStringLiteral("doPDF"), QString()),
        QStringLiteral("0"));
    // After the first write neither the group nor others may read or change the settings file.
    const QFile::Permissions inni =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile(folder.filePath(QStringLiteral("Kalvento7.ini"))).permissions() & inni,
              QFile::Permissions());
}

TEST_F(SettingsKeys, OddStoredValuesFallBackAsTheLoadSays)
{
    // Both [ADMIN] and [Admin] occur. Precyzja is found under [ADMIN] although the table spells it
    // "Admin", so section names have to match in any case.
    folder.writeFile(QStringLiteral("Kalvento7.ini"), QByteArrayLiteral("[ADMIN]\r\n"
                                                                        "DB_VER=36\r\n"
                                                                        "rgUwagiNaFakturze=9\r\n"
                                                                        "rgArchiwizacja=7\r\n"
                                                                        "DrukarkaPDF=12\r\n"
                                                                        "Precyzja=dwa\r\n"
                                                                        "checkOrgKopia=0\r\n"
                                                                        "[Faktury]\r\n"
                                                                        "okres=40\r\n"
                                                                        "OdKiedy=15.03.2012\r\n"
                                                                        "DoKiedy=2001-01-01\r\n"
                                                                        "[KP]\r\n"
                                                                        "Od=2012-03-15\r\n"
                                                                        "[Admin]\r\n"
                                                                        "info=1\r\n"));
    oknotest::Okno okno;
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).rgUwagiNaFakturze->itemIndex(), 4)
        << "beyond the last item: the last item";
    // Like the item above: the stored 7 is beyond the end and becomes the last position, 3.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).rgArchiwizacja->itemIndex(), 3);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).ComboBox1->currentIndex(), -1)
        << "a printer position beyond the list: no selection";
    // Lists behave differently from radio groups: position 40 is not pulled back to the last item
    // but leaves nothing selected.
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).cbbOkres->currentIndex(), -1);
    // The box keeps the text it was given, while the number worked out from it falls back to 2.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).CB_Precyzja->currentText(), QStringLiteral("dwa"));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).Ustawienia().precyzja, 2);
    // 15.03.2012 is not in ISO form, so the start date falls back to 1 January 2000. The next line
    // shows 2012-03-15 read as written.
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).CB_OdKiedy->date(), QDate(2000, 1, 1));
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).DateTimePicker4->date(), QDate(2012, 3, 15));
    // 2001-01-01 is a valid date and is still replaced: the end dates open at tomorrow whatever
    // the file holds.
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).CB_DoKiedy->date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).DateTimePicker5->date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).DateTimePickerZDO->date(), QDate::currentDate().addDays(1));
    // All four copy captions off: none chosen.
    for (QRadioButton* r :
         {Zakladka<TTabWystaw>(*okno).checkOrgKopia, Zakladka<TTabWystaw>(*okno).checkOrgKopia2,
          Zakladka<TTabWystaw>(*okno).checkBezNapisu, Zakladka<TTabWystaw>(*okno).checkOrgKopiaX})
        EXPECT_FALSE(r->isChecked());
    // The footer switch follows info.dat, not the stored value.
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno.okno).cbInfoMerivane->isChecked());
}

TEST_F(SettingsKeys, FooterFollowsInfoFileAndPasswordBoxFollowsPasswordFile)
{
    // An empty info.dat is enough for the footer, and one byte in the password file is enough for
    // its box: neither needs meaningful content here.
    folder.writeFile(QStringLiteral("info.dat"), QByteArray());
    folder.writeFile(QStringLiteral("Kalvento5.dat"), QByteArray("x"));
    oknotest::Okno okno;
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*okno.okno).cbInfoMerivane->isChecked());
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*okno.okno).checkPasswd->isChecked());
}

TEST_F(SettingsKeys, ALongDefaultSellerShowsFromItsBeginning)
{
    const QString dlugi = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe Zażółć gęślą jaźń sp. z o.o.");
    oknotest::ustawienia(folder).writeString(QStringLiteral("MainForm"), QStringLiteral("Id_sprzed"), dlugi);
    oknotest::Okno okno;
    okno.pokaz();
    // Stops here if the text differs, since the cursor position below means something only for the
    // full long name.
    ASSERT_EQ(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->currentText(), dlugi);
    // A line edit scrolls to its cursor; at the end of the text it would show only the tail of a
    // name wider than the box.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->lineEdit()->cursorPosition(), 0);
}

// The payment term remembered at the last close comes back with the due date it gives: the editor never
// shows a term beside a due date it does not give, before or after "Nowa", with no contractor chosen.
TEST_F(SettingsKeys, TheRememberedPaymentTermComesBackWithItsDueDate)
{
    const QDate dzis = QDate::currentDate();
    const struct
    {
        // The form and the term are what the file holds; the last two fields are what the editor
        // has to show for them.
        const char* forma;
        const char* termin;
        const char* pokazany;
        QDate termin_platnosci;
    } przypadki[] = {{"przelewem", "14 dni", "14 dni", dzis.addDays(14)},
                     {"przelewem", "30 dni", "30 dni", dzis.addDays(30)},
                     {"gotówką", "14 dni", "Dzisiaj", dzis}};
    // In the third case the form wins over the stored term: with cash, "14 dni" turns into
    // "Dzisiaj" and the payment is due today.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.forma) + " " + p.termin);
        k7::IniFile ini = oknotest::ustawienia(folder);
        ini.writeString(QStringLiteral("MainForm"), QStringLiteral("FormaPl"), QString::fromUtf8(p.forma));
        ini.writeString(QStringLiteral("MainForm"), QStringLiteral("TerminPl"), QString::fromUtf8(p.termin));
        oknotest::Okno okno;
        okno.pokaz();
        TTabWystaw& t = Zakladka<TTabWystaw>(*okno);
        // A chosen contractor might bring terms of its own, so the case holds only while none is
        // chosen.
        ASSERT_TRUE(t.CB_Kontrahenci->currentText().isEmpty());
        EXPECT_EQ(t.CB_TerminPl->currentText(), QString::fromUtf8(p.pokazany));
        EXPECT_EQ(t.DateTimePicker2->date(), p.termin_platnosci);
        // The new document has to start from the same pair, so both checks are made again after
        // the click.
        t.btnNowa->click();
        EXPECT_EQ(t.CB_TerminPl->currentText(), QString::fromUtf8(p.pokazany));
        EXPECT_EQ(t.DateTimePicker2->date(), p.termin_platnosci);
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
        // The close writes the settings again; the next round then puts its own form and term over
        // them before it opens a window.
        okno.zamknij();
    }
}

TEST_F(SettingsKeys, PlacementIsKeptOnlyFromTheNormalState)
{
    {
        // Four windows follow one another on one settings file. Each finds what the last close
        // left, so the order of the blocks matters.
        oknotest::Okno a;
        a->move(40, 50);
        // Above the window's least size, which the tabs' controls set.
        a->resize(1100, 720);
        a.pokaz();
        a.zamknij();
    }
    // The same object is asked again after the later closes, so its answers have to follow the
    // file as it changes.
    const k7::IniFile ini = oknotest::ustawienia(folder);
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 0), 1100);
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Height"), 0), 720);
    EXPECT_EQ(ini.readString(QStringLiteral("MainForm"), QStringLiteral("InitMax"), QString()),
              QStringLiteral("0"));
    {
        oknotest::Okno b;
        // The size is right before the window is shown, so it was applied at creation.
        EXPECT_EQ(b->size(), QSize(1100, 720));
        b->showMaximized();
        b.zamknij();
    }
    EXPECT_EQ(ini.readString(QStringLiteral("MainForm"), QStringLiteral("InitMax"), QString()),
              QStringLiteral("1"));
    // The maximised size is not stored as the width: otherwise, leaving the maximised state in a
    // later session would have no normal size to return to.
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 0), 1100)
        << "closing maximised leaves the normal placement as it was";
    {
        // Opens maximised because of the 1 stored by the previous close.
        oknotest::Okno c;
        EXPECT_TRUE(c->windowState() & Qt::WindowMaximized);
        c.pokaz();
        // Minimised from maximised, as a desktop reports it: the maximised flag stays underneath.
        c->setWindowState(c->windowState() | Qt::WindowMinimized);
        // Makes sure both flags really are set; with only one of them the close below would test a
        // different case.
        ASSERT_EQ(c->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized),
                  Qt::WindowMaximized | Qt::WindowMinimized);
        c.zamknij();
    }
    // InitMax goes from 1 back to 0, so this close does write the state; only the position and
    // size are left alone.
    EXPECT_EQ(ini.readString(QStringLiteral("MainForm"), QStringLiteral("InitMax"), QString()),
              QStringLiteral("0"))
        << "minimised from maximised: no maximised state is stored";
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 0), 40)
        << "nor a placement";
    EXPECT_EQ(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 0), 1100);
    // With InitMax at 0 the next window opens in its normal state instead of maximised.
    oknotest::Okno d;
    EXPECT_FALSE(d->windowState() & Qt::WindowMaximized);
}

// A placement saved on one desktop, fitted to the screen the window opens on: shrunk only where larger
// than the screen, moved only as far as its frame needs to come onto it.
TEST(PolozenieOkna, SavedPlacementIsFittedToTheScreen)
{
    // The least size wins over the screen: on 800×600 a width of 1000 shrinks only to 841, while
    // the height of 700 can come down to 600.
    const QSize minimum(841, 580);
    struct Przypadek
    {
        const char* opis;
        // Screens may start away from zero: on the second screen, which begins at x 1920, the
        // window keeps that left edge and only shrinks.
        QRect zapisane, ekran;
        // What the frame adds to the window's width and height. On 1366×728 with a frame of 8 by
        // 30, the window itself can have 1358×698.
        QSize ramka;
        // A window that fits but lies off the edge is moved, not shrunk: width 1000 on 1366 gives
        // left 1366-8-1000=358, and height 685 on 768 gives top 768-30-685=53. With no screen
        // known, the saved rectangle comes back as it was.
        QRect wynik;
    } przypadki[] = {
        {"full HD session on a laptop", {0, 0, 1920, 1055}, {0, 0, 1366, 768}, {0, 25}, {0, 0, 1366, 743}},
        {"laptop with a bottom panel", {0, 0, 1920, 1055}, {0, 0, 1366, 728}, {8, 30}, {0, 0, 1358, 698}},
        {"fits as it is", {40, 50, 1100, 720}, {0, 0, 1920, 1080}, {8, 30}, {40, 50, 1100, 720}},
        {"off right and bottom", {1500, 100, 1000, 685}, {0, 0, 1366, 768}, {8, 30}, {358, 53, 1000, 685}},
        {"above and left", {-500, -20, 1000, 685}, {0, 0, 1920, 1080}, {0, 0}, {0, 0, 1000, 685}},
        {"second screen", {1920, 0, 1920, 1055}, {1920, 0, 1366, 768}, {0, 25}, {1920, 0, 1366, 743}},
        {"screen below the least size", {100, 100, 1000, 700}, {0, 0, 800, 600}, {0, 0}, {0, 0, 841, 600}},
        {"no screen known", {10, 20, 1920, 1055}, QRect(), {0, 25}, {10, 20, 1920, 1055}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(k7::fitToScreen(p.zapisane, p.ekran, p.ramka, minimum), p.wynik) << p.opis;
}

// The window saved at 1920×1080 opens within this 1366×768 screen (the test program's screen).
TEST_F(SettingsKeys, APlacementFromALargerDesktopOpensOnTheScreen)
{
    k7::IniFile ini = oknotest::ustawienia(folder);
    // Stored as not maximised, otherwise the saved width and height would not be what decides the
    // size.
    ini.writeString(QStringLiteral("MainForm"), QStringLiteral("InitMax"), QStringLiteral("0"));
    ini.writeInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 0);
    ini.writeInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), 0);
    ini.writeInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 1920);
    ini.writeInteger(QStringLiteral("MainForm"), QStringLiteral("Height"), 1055);
    oknotest::Okno okno;
    okno.pokaz();
    const QRect ekran = okno->screen()->availableGeometry();
    // On a screen 1920 wide or more nothing would have to shrink, and the checks below would prove
    // nothing.
    ASSERT_LT(ekran.width(), 1920) << "the test program runs on a smaller screen";
    // The frame is measured, not just the inside of the window, so the title bar and the borders
    // have to fit too.
    EXPECT_TRUE(ekran.contains(okno->frameGeometry()))
        << okno->frameGeometry().width() << "x" << okno->frameGeometry().height() << " on " << ekran.width()
        << "x" << ekran.height();
    // The 20 pixels leave room for the frame; a window shrunk much further than needed fails here.
    EXPECT_GE(okno->width(), ekran.width() - 20) << "as wide as the screen allows";
}

// A print preview, 900 pixels high by its own measure, opens within this 768-pixel screen with its foot
// and its buttons on it, as the main window does.
TEST_F(SettingsKeys, APrintPreviewOpensWithinTheScreen)
{
    oknotest::Okno okno;
    okno.pokaz();
    // Copied out inside the hook, because the preview window is at hand only there.
    QRect ekran, ramka, zamknij, przewijanie;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        ekran = w.screen()->availableGeometry();
        ramka = w.frameGeometry();
        // A child's position is relative to its parent, so it is mapped to screen coordinates
        // before it is compared with the screen.
        zamknij = QRect(w.closeButton()->mapToGlobal(QPoint(0, 0)), w.closeButton()->size());
        przewijanie = QRect(w.scrollArea()->mapToGlobal(QPoint(0, 0)), w.scrollArea()->size());
        // K7_SHOT_DIR=folder keeps a picture of the preview for a person to look at.
        if (const QString shots = qEnvironmentVariable("K7_SHOT_DIR"); !shots.isEmpty()) {
            QTest::qWait(200);
            w.grab().save(QDir(shots).filePath(QStringLiteral("podglad_1366x768.png")));
        }
    });
    // Runs the button's handler directly; the preview opens and the hook is called before this
    // returns.
    Zakladka<TTabRejestry>(*okno.okno).pnZestawienieKontrahentowClick(nullptr);
    // The hook is static and holds references to this test's local variables, so it has to go
    // before they do.
    k7::report::Report::setPreviewHook(nullptr);
    // The rectangle stays invalid if the hook was never called; without this check the later ones
    // could fail for a misleading reason.
    ASSERT_TRUE(ramka.isValid()) << "the preview was shown";
    ASSERT_EQ(ekran.height(), 768);
    EXPECT_TRUE(ekran.contains(ramka)) << ramka.y() << "+" << ramka.height();
    EXPECT_TRUE(ekran.contains(zamknij));
    EXPECT_TRUE(ekran.contains(przewijanie)) << "the foot of the page area is on the screen";
}

TEST_F(SettingsKeys, AColumnLayoutThatCannotBeWrittenSkipsTheSettingsButNotTheRestOfTheShutdown)
{
    // A plain file takes the name of the folder for the column layouts, so nothing can be created
    // inside it.
    folder.writeFile(QStringLiteral("Columns"), QByteArray("not a folder"));
    oknotest::Okno okno;
    okno.pokaz();
    // A change that an ordinary close would store, so that its absence from the file means
    // something.
    Zakladka<TTabAdministracja>(*okno.okno).checkMagazyn->setChecked(true);
    okno.zamknij();
    const k7::IniFile ini = oknotest::ustawienia(folder);
    // One key from a tab and one from the window's placement: the settings are skipped as a whole,
    // not just from some point on.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Admin"), QStringLiteral("Magazyn")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("MainForm"), QStringLiteral("InitMax")));
    // The window object is still alive after its close, so its released data module can be
    // checked.
    EXPECT_EQ(okno->Engine, nullptr) << "the connections are still closed and the data module freed";
}

// A 30 MB value in the settings file or in the rate file: the window starts and closes in about the
// time of one pass over the file, not one pass per key, and the close writes its keys beside the value.
TEST_F(SettingsKeys, AHugeValueInTheSettingsOrRateFileLeavesTheCloseQuick)
{
    const QByteArray wartosc(30 * 1024 * 1024, 'x');
    // Times the close alone: the clock starts once the window is shown and the box is ticked, so a
    // slow start is not counted.
    const auto zamkniecie = [&] {
        oknotest::Okno a;
        a.pokaz();
        Zakladka<TTabAdministracja>(*a.okno).checkMagazyn->setChecked(true);
        QElapsedTimer t;
        t.start();
        a.zamknij();
        return t.elapsed();
    };
    // Measured first, on the small files, as the base for the limit below.
    const qint64 zwykle = zamkniecie();
    for (const char* nazwa : {"Kalvento7.ini", "waluty.ini"}) {
        const QString plik = QString::fromLatin1(nazwa);
        // Copies the databases afresh for each round before the large value is added to the
        // round's file.
        oknotest::kopiujBazy(folder);
        // Added as a section of its own behind the existing content, so the ordinary keys still
        // load.
        folder.writeFile(plik, folder.readFile(plik) + "[Notatki]\r\nTekst=" + wartosc + "\r\n");
        // What one unavoidable pass costs here and now: one key written into a copy of the file.
        folder.writeFile(QStringLiteral("kopia.ini"), folder.readFile(plik));
        QElapsedTimer t;
        t.start();
        // One key written into an equally large file costs one read and one write of it on this
        // machine, which lets the limit grow with a slow disk.
        k7::IniFile(folder.filePath(QStringLiteral("kopia.ini"))).writeBool("Admin", "Magazyn", true);
        const qint64 przebieg = t.elapsed();

        const qint64 duze = zamkniecie();
        // With a usual close of 300 ms and a pass of 100 ms the limit is 300+1000+2000=3300 ms.
        // Ten passes leave room for a few rewrites, but not for one per key.
        EXPECT_LT(duze, zwykle + 10 * przebieg + 2000)
            << nazwa << ": close " << duze << " ms, usual close " << zwykle << " ms, one pass " << przebieg;
        const k7::IniFile ini = oknotest::ustawienia(folder);
        // Being quick is not enough: the close still has to have stored its own key.
        EXPECT_TRUE(ini.readBool(QStringLiteral("Admin"), QStringLiteral("Magazyn"), false)) << nazwa;
        // The large value has to survive the rewrite byte for byte, with its line ending.
        EXPECT_TRUE(folder.readFile(plik).contains("Tekst=" + wartosc + "\r\n")) << nazwa;
    }
}

TEST_F(SettingsKeys, EveryKeyOfTheShutdownIsInTheTableOnce)
{
    // Names are put in lower case because the file matches sections in any case: "Admin/x" and
    // "ADMIN/x" would be one entry, written twice.
    QSet<QString> widziane;
    for (const KluczUstawien* k : KolejnoscZapisu()) {
        ASSERT_NE(k, nullptr);
        // The shutdown takes the value to write from this getter, so a listed key cannot do
        // without one.
        EXPECT_TRUE(bool(k->wartosc)) << nazwa(*k).toStdString();
        EXPECT_FALSE(widziane.contains(nazwa(*k).toLower())) << nazwa(*k).toStdString();
        widziane.insert(nazwa(*k).toLower());
    }
    // Not written at close.
    for (const char* k : {"DB_VER", "doPDF", "Data_archiwizacji"})
        EXPECT_FALSE(widziane.contains(QStringLiteral("admin/") + QString::fromLatin1(k).toLower())) << k;
    // The names in the set are in lower case, so this one has to be asked for in lower case too.
    EXPECT_FALSE(widziane.contains(QStringLiteral("mainform/cb_rodzaj")));
}

} // namespace
