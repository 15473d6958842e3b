// The exchange-rate dialog against a local HTTP server: the current table, an archive date, a date missing
// from the index, a failed request at each step, tables that do not parse or list no currency, and tables
// that name external entities or expand entities without end.

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "SerwerKursow.h"
#include "modalne.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "reference/Waluty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>

using k7test::wDialogu;

namespace {

// Runs the currency dialog from the editor tab's own button and judges it by what it leaves
// behind: message boxes, the server's request log, waluty.ini, waluty.xml and the tab's currency
// list. The fixture's setup points the program at a local server and loads good replies; a test
// then replaces or removes a reply and calls pobierz, which downloads and hands back what the
// dialog showed. Replies therefore have to be in place before pobierz runs. The last test needs no
// window and calls the table parser directly.
QByteArray Tabela(bool zNazwa = true)
{
    // USD stands before EUR here so that the tests can see the reordering, and HUF has a
    // multiplier of 100 so that a lost multiplier shows.
    QString t = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n"
                    "<tabela typ=\"A\"><numer>001/A/2011</numer><data>2011-01-05</data>\n"
                    " <pozycja><nazwa>dolar</nazwa><przelicznik>1</przelicznik><kod_waluty>USD</kod_waluty>"
                    "<kurs_sredni>2,9641</kurs_sredni></pozycja>\n"
                    " <pozycja><nazwa>euro</nazwa><przelicznik>1</przelicznik><kod_waluty>EUR</kod_waluty>"
                    "<kurs_sredni>3,9854</kurs_sredni></pozycja>\n"
                    " <pozycja><nazwa>%1</nazwa><przelicznik>100</przelicznik><kod_waluty>HUF</kod_waluty>"
                    "<kurs_sredni>1,4321</kurs_sredni></pozycja>\n"
                    "</tabela>\n")
                    .arg(zNazwa ? QStringLiteral("forint węgierski") : QStringLiteral("forint"));
    // The bytes must match the encoding the XML header declares. "ę" becomes the single byte EA
    // here, where UTF-8 would give two bytes and contradict the header.
    QStringEncoder iso("ISO-8859-2");
    // encode() gives a lazy proxy that refers to t; returning it as QByteArray converts it while t
    // and iso still exist.
    return iso.encode(t);
}

class Waluty : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the lines below use its folder and boxes.
        oknotest::PokazaneOkno::SetUp();
        // A failed ASSERT in the base setup only leaves that function, so without this check the
        // rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        k7::IniFile ini = oknotest::ustawienia(folder);
        // Both address settings get the test server, so whichever one is used leads there.
        ini.writeString(QStringLiteral("Waluty"), QStringLiteral("Adres1"), serwer.adres());
        ini.writeString(QStringLiteral("Waluty"), QStringLiteral("Adres2"), serwer.adres());
        odpowiedzi();
        // Drops boxes shown during start-up; tests compare the whole list, often with an empty
        // one.
        boxes->clear();
    }
    // Serves two routes: the page whose link leads to a004z110107, and the index dir.txt that
    // leads to a001z110105. It can be called again to put back replies a test has removed.
    void odpowiedzi()
    {
        // The link is relative to /kursy/, so it must resolve to /kursy/xml/a004z110107.xml, the
        // path served next.
        serwer.ustaw(QStringLiteral("/kursy/KursyA.html"),
                     "<html><body><a href=\"xml/a004z110107.xml\">tabela</a></body></html>");
        serwer.ustaw(QStringLiteral("/kursy/xml/a004z110107.xml"), Tabela());
        // The names end in the date as yymmdd: 110105 is 2011-01-05. The c001 entry has the same
        // date and stands first, so matching by date alone would ask for a file that is not set up
        // here.
        serwer.ustaw(QStringLiteral("/kursy/xml/dir.txt"), "c001z110105\r\na001z110105\r\na004z110107\r\n");
        serwer.ustaw(QStringLiteral("/kursy/xml/a001z110105.xml"), Tabela(false));
    }

    // Opens the dialog, downloads (the archive of the date when given), and closes it.
    QStringList pobierz(QDate archiwum = {}, int razy = 1)
    {
        QStringList waluty;
        // The handler is set before the dialog opens and holds references to this method's locals,
        // so the dialog must open and close within the btnKursyClick call below.
        wDialogu<TDlg_Waluty>([&](TDlg_Waluty* d) {
            // click() toggles, so it is used only when the box differs from what is wanted. The
            // default QDate is invalid and means the current table.
            if (d->chkArch->isChecked() != archiwum.isValid())
                d->chkArch->click();
            if (archiwum.isValid())
                d->dtp1->setDate(archiwum);
            // More than one press in the same dialog shows whether a repeated download doubles the
            // list.
            for (int i = 0; i < razy; ++i)
                d->btnPobierz->click();
            for (int i = 0; i < d->CB_Waluta->count(); ++i)
                waluty << d->CB_Waluta->itemText(i);
            // The rate shown for the selected currency goes last, after the currency codes.
            waluty << d->Kurs->text();
            d->reject();
        });
        Zakladka<TTabWystaw>(*okno).btnKursyClick(nullptr);
        return waluty;
    }
    QString plik() const { return QString::fromLatin1(folder.readFile(QStringLiteral("waluty.ini"))); }

    // GoogleTest builds a new fixture for each test, so the request log starts empty in each.
    k7test::SerwerKursow serwer;
};

TEST_F(Waluty, CurrentTableIsWrittenEuroAndDollarFirst)
{
    // Two presses still give three currencies, and 3,9854 is the rate of EUR, the first in the
    // list.
    EXPECT_EQ(pobierz(QDate(), 2), (QStringList{"EUR", "USD", "HUF", "3,9854"}));
    EXPECT_EQ(boxes->texts(), QStringList());
    // The second press adds requests of its own, so only the first two are compared.
    EXPECT_EQ(serwer.zadania().mid(0, 2), (QStringList{"/kursy/KursyA.html", "/kursy/xml/a004z110107.xml"}));
    const k7::IniFile ini(folder.filePath(QStringLiteral("waluty.ini")));
    // Ilosc counts the downloaded rates only; PLN in section 0 is not included.
    EXPECT_EQ(ini.readInteger("Ogolne", "Ilosc", 0), 3);
    // For the current table the stored date is today's, not the 2011-01-05 written inside the
    // table.
    EXPECT_EQ(ini.readString("Ogolne", "Data", QString()), k7::dateToStr(QDate::currentDate()));
    EXPECT_EQ(ini.readString("0", "Kod", QString()) + ini.readString("0", "Kurs", QString()),
              QStringLiteral("PLN1"));
    EXPECT_EQ(ini.readString("1", "Kod", QString()) + " " + ini.readString("1", "Kurs", QString()),
              QStringLiteral("EUR 3,9854"));
    EXPECT_EQ(ini.readString("2", "Kod", QString()) + " " + ini.readString("2", "Kurs", QString()),
              QStringLiteral("USD 2,9641"));
    // The multiplier is stored beside the rate as published: 1,4321 is for 100 HUF and is not
    // divided.
    EXPECT_EQ(ini.readString("3", "Kod", QString()) + " " + ini.readString("3", "Przelicznik", QString()) +
                  " " + ini.readString("3", "Kurs", QString()),
              QStringLiteral("HUF 100 1,4321"));
    // The table is kept byte for byte, and the editor's list was read again on closing.
    EXPECT_EQ(folder.readFile(QStringLiteral("waluty.xml")), Tabela());
    // PLN and three rates make four entries. The dialog was closed with reject(), so the list is
    // read again even then.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Waluta->count(), 4);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Waluta->itemText(1), QStringLiteral("EUR"));
}

TEST_F(Waluty, ArchiveDateTakesTheFirstFileOfThatDay)
{
    EXPECT_EQ(pobierz(QDate(2011, 1, 5)), (QStringList{"EUR", "USD", "HUF", "3,9854"}));
    // Both served tables hold the same rates, so only the request log proves that the archive file
    // was read and the current page was not asked for.
    EXPECT_EQ(serwer.zadania(), (QStringList{"/kursy/xml/dir.txt", "/kursy/xml/a001z110105.xml"}));
    EXPECT_EQ(
        k7::IniFile(folder.filePath(QStringLiteral("waluty.ini"))).readString("Ogolne", "Data", QString()),
        k7::dateToStr(QDate(2011, 1, 5)));

    // A Sunday is not in the index.
    const QByteArray przed = folder.readFile(QStringLiteral("waluty.ini"));
    pobierz(QDate(2011, 1, 9));
    // The list was not cleared after the first download, so this also proves that the first one
    // showed no box.
    EXPECT_EQ(boxes->texts(), QStringList{"Nie znaleziono tablicy z dnia 11-01-09"});
    EXPECT_EQ(folder.readFile(QStringLiteral("waluty.ini")), przed);
}

TEST_F(Waluty, AFailedRequestKeepsTheRates)
{
    const QByteArray przed = folder.readFile(QStringLiteral("waluty.ini"));
    struct P
    {
        const char* usun;
        bool archiwum;
        const char* komunikat;
    };
    // GetHTTP and GetHTTP1 tell the page from the index, while a missing table gives GetXML on
    // either route.
    for (const P& p : {P{"/kursy/KursyA.html", false, "Blad komponentu GetHTTP"},
                       P{"/kursy/xml/a004z110107.xml", false, "Blad komponentu GetXML"},
                       P{"/kursy/xml/dir.txt", true, "Blad komponentu GetHTTP1"},
                       P{"/kursy/xml/a001z110105.xml", true, "Blad komponentu GetXML"}}) {
        // Puts back what the former round removed. Without it the second round would already fail
        // at KursyA.html and show GetHTTP instead of GetXML.
        odpowiedzi();
        boxes->clear();
        serwer.usun(QString::fromLatin1(p.usun));
        pobierz(p.archiwum ? QDate(2011, 1, 5) : QDate());
        EXPECT_EQ(boxes->texts(), QStringList{QString::fromLatin1(p.komunikat)}) << p.usun;
        EXPECT_EQ(folder.readFile(QStringLiteral("waluty.ini")), przed) << p.usun;
    }
}

TEST_F(Waluty, TablesThatAreNotRatesKeepTheFormerRates)
{
    // A good download first, so that there are rates, a stored table and a filled list to lose.
    pobierz();
    const QByteArray dobre = folder.readFile(QStringLiteral("waluty.ini"));
    struct P
    {
        QByteArray tresc;
        const char* poczatek;
    };
    // A readable table without rates has its own message, apart from unreadable ones. In the last
    // case each entity is ten of the one before: a is 10 characters, e is 100,000, and ten of e
    // make a million from a few hundred bytes.
    const P przypadki[] = {
        {"<tabela><pozycja><przelicznik>1</przelicznik><kod_waluty>USD</kod",
         "Pobrana tabela kursów jest nieczytelna"},
        {"<?xml version=\"1.0\"?><tabela><numer>1</numer></tabela>",
         "Pobrana tabela nie zawiera kursów walut"},
        {"to nie jest XML", "Pobrana tabela kursów jest nieczytelna"},
        // Entities that expand without end stop the parse.
        {"<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><t>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</t>",
         "Pobrana tabela kursów jest nieczytelna"},
    };
    for (const P& p : przypadki) {
        boxes->clear();
        serwer.ustaw(QStringLiteral("/kursy/xml/a004z110107.xml"), p.tresc);
        const QStringList lista = pobierz();
        // Fatal, because the next check indexes the first box.
        ASSERT_EQ(boxes->texts().size(), 1) << p.tresc.constData();
        EXPECT_TRUE(boxes->texts()[0].startsWith(QString::fromUtf8(p.poczatek)))
            << boxes->texts()[0].toStdString();
        EXPECT_EQ(folder.readFile(QStringLiteral("waluty.ini")), dobre) << p.tresc.constData();
        EXPECT_EQ(folder.readFile(QStringLiteral("waluty.xml")), Tabela()) << p.tresc.constData();
        EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Waluta->count(), 4);
    }
}

// Hostile or broken replies: each keeps the rate file as it was and says so in one box.
TEST_F(Waluty, HostileRepliesKeepTheRates)
{
    pobierz();
    const QByteArray dobre = folder.readFile(QStringLiteral("waluty.ini"));
    // A complete, valid row. Several cases below spoil one thing in a copy of it, so the refusal
    // can be put down to that one change.
    const QByteArray wiersz = "<pozycja><przelicznik>1</przelicznik><kod_waluty>EUR</kod_waluty>"
                              "<kurs_sredni>4,1</kurs_sredni></pozycja>";
    QByteArray duza = "<tabela>";
    // Adds valid rows until the size is strictly above the limit. The result is well formed, so
    // size alone is the reason to refuse it.
    while (duza.size() <= waluty::NajwiekszaTabela)
        duza += wiersz;
    duza += "</tabela>";
    struct P
    {
        const char* nazwa;
        QByteArray tresc;
        const char* poczatek;
    };
    // One bad row refuses the whole table, even beside a valid one. In "row without a rate" USD
    // must not take the 4,1 of the EUR row after it. "truncated" keeps 60 bytes, which end inside
    // the closing tag of kod_waluty, and 1e309 is beyond the largest double, about 1.8e308.
    const P przypadki[] = {
        {"nested", QByteArray("<a>").repeated(100000) + wiersz + QByteArray("</a>").repeated(100000),
         "Pobrana tabela kursów jest nieczytelna"},
        {"huge", duza, "Pobrana tabela kursów jest większa"},
        {"bad rate",
         "<tabela>" + wiersz +
             "<pozycja><przelicznik>1</przelicznik><kod_waluty>USD</kod_waluty><kurs_sredni>abc</kurs_sredni>"
             "</pozycja></tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"bad multiplier",
         "<tabela><pozycja><przelicznik>x</przelicznik><kod_waluty>USD</kod_waluty><kurs_sredni>4</"
         "kurs_sredni>"
         "</pozycja></tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"row without a rate",
         "<tabela><pozycja><przelicznik>1</przelicznik><kod_waluty>USD</kod_waluty></pozycja>" + wiersz +
             "</tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"unreadable entity",
         "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY k SYSTEM \"file:///nie/ma/pliku\">]><t>"
         "<pozycja><przelicznik>1</przelicznik><kod_waluty>&k;</kod_waluty><kurs_sredni>4</kurs_sredni>"
         "</pozycja></t>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"truncated", wiersz.left(60), "Pobrana tabela kursów jest nieczytelna"},
        {"rate no number", "<tabela>" + QByteArray(wiersz).replace("4,1", "4,1x") + "</tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"negative rate", "<tabela>" + QByteArray(wiersz).replace("4,1", "-4,1") + "</tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"rate past a double", "<tabela>" + QByteArray(wiersz).replace("4,1", "1e309") + "</tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"multiplier 0",
         "<tabela>" + QByteArray(wiersz).replace("<przelicznik>1<", "<przelicznik>0<") + "</tabela>",
         "Pobrana tabela kursów jest nieczytelna"},
        {"unclosed nesting", "<tabela><pozycja><a><b>" + wiersz + "</b>",
         "Pobrana tabela kursów jest nieczytelna"},
    };
    for (const P& p : przypadki) {
        boxes->clear();
        serwer.ustaw(QStringLiteral("/kursy/xml/a004z110107.xml"), p.tresc);
        pobierz();
        ASSERT_EQ(boxes->texts().size(), 1) << p.nazwa;
        EXPECT_TRUE(boxes->texts()[0].startsWith(QString::fromUtf8(p.poczatek))) << p.nazwa;
        EXPECT_EQ(folder.readFile(QStringLiteral("waluty.ini")), dobre) << p.nazwa;
        EXPECT_EQ(folder.readFile(QStringLiteral("waluty.xml")), Tabela()) << p.nazwa;
        // Still PLN and the three rates of the good table; the EUR row used in the bad replies has
        // not got in.
        EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Waluta->count(), 4) << p.nazwa;
    }
    // The refused reply was never stored; waluty.xml holds the last one taken.
    EXPECT_LT(folder.readFile(QStringLiteral("waluty.xml")).size(), waluty::NajwiekszaTabela);
}

// A long table is written in one pass over the rate file, keeping what else the file holds.
TEST_F(Waluty, LongTableIsWrittenWhole)
{
    // A section the download has no part in, written beforehand to show that storing the rates
    // does not replace the whole file.
    k7::IniFile(folder.filePath(QStringLiteral("waluty.ini"))).writeString("Inne", "Klucz", "zostaje");
    QByteArray t = "<tabela>";
    // Row i has code Ki and rate i+1 with ",5". Sections count from 1 and there is no EUR or USD
    // to move forward, so K1999 with 2000,5 must land in section 2000.
    for (int i = 0; i < 2000; ++i)
        t += "<pozycja><przelicznik>1</przelicznik><kod_waluty>K" + QByteArray::number(i) +
             "</kod_waluty><kurs_sredni>" + QByteArray::number(i + 1) + ",5</kurs_sredni></pozycja>";
    serwer.ustaw(QStringLiteral("/kursy/xml/a004z110107.xml"), t + "</tabela>");
    pobierz();
    EXPECT_EQ(boxes->texts(), QStringList());
    const k7::IniFile ini(folder.filePath(QStringLiteral("waluty.ini")));
    EXPECT_EQ(ini.readInteger("Ogolne", "Ilosc", 0), 2000);
    EXPECT_EQ(ini.readString("2000", "Kod", QString()) + " " + ini.readString("2000", "Kurs", QString()),
              QStringLiteral("K1999 2000,5"));
    EXPECT_EQ(ini.readString("Inne", "Klucz", QString()), QStringLiteral("zostaje"));
    // The 2000 rates and PLN.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Waluta->count(), 2001);
}

TEST_F(Waluty, ExternalEntitiesAreNeverFetched)
{
    // A file that does exist and can be read: if the entity were expanded, its code XXX would
    // follow EUR and show up in the result.
    folder.writeFile(QStringLiteral("tajne.txt"), "<kod_waluty>XXX</kod_waluty>");
    // Three outside references: a DTD and an entity on the test server, and an entity for the
    // local file. Both entities stand between elements, not inside a value, so the row is complete
    // without them and the table is accepted.
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE tabela SYSTEM \"" +
        serwer.adres().toLatin1() +
        "tabela.dtd\" [\n"
        "<!ENTITY zdalne SYSTEM \"" +
        serwer.adres().toLatin1() +
        "tajne\">\n"
        "<!ENTITY plik SYSTEM \"file://" +
        folder.filePath(QStringLiteral("tajne.txt")).toLatin1() +
        "\">\n"
        "]>\n"
        "<tabela><pozycja><przelicznik>1</przelicznik><kod_waluty>EUR</kod_waluty>&zdalne;&plik;"
        "<kurs_sredni>4,5</kurs_sredni></pozycja></tabela>";
    serwer.ustaw(QStringLiteral("/kursy/xml/a004z110107.xml"), xml);
    EXPECT_EQ(pobierz(), (QStringList{"EUR", "4,5"}));
    // Fetching tabela.dtd or tajne would add a request to this exact list.
    EXPECT_EQ(serwer.zadania(), (QStringList{"/kursy/KursyA.html", "/kursy/xml/a004z110107.xml"}));
    EXPECT_EQ(boxes->texts(), QStringList());
}

TEST(WalutyTabela, ReadsWhereverTheElementsStand)
{
    // Values are paired in reading order, whatever their depth. ZZZ gets no rate before jpy
    // replaces it; jpy takes the multiplier 10 read earlier and the rate 3.1; then 1, usd and 4
    // make the second entry.
    const auto k = waluty::CzytajTabele(
        "<a><kod_waluty>ZZZ</kod_waluty><b><przelicznik>10</przelicznik></b><c><kod_waluty>jpy</kod_waluty>"
        "<kurs_sredni>3.1</kurs_sredni></c><przelicznik>1</przelicznik><kod_waluty>usd</kod_waluty>"
        "<kurs_sredni>4</kurs_sredni></a>");
    ASSERT_TRUE(k);
    // Fatal, since the checks below index both entries.
    ASSERT_EQ(k->size(), 2u);
    // usd comes first although it was read last, so the dollar is recognised in lower case too,
    // and its code keeps the case it had.
    EXPECT_EQ((*k)[0].kod, QStringLiteral("usd"));
    EXPECT_EQ((*k)[1].kod, QStringLiteral("jpy"));
    EXPECT_EQ((*k)[1].przelicznik, 10);
    // 3.1 has no exact binary form, so it is compared with a float's tolerance. The dot is
    // accepted here as the comma is in the other tables.
    EXPECT_FLOAT_EQ((*k)[1].kurs, 3.1f);
}

} // namespace
