// The export invoice printout filled from a document value as a test sets it: the party and bank blocks in
// English with the Polish terms, the total as typed or as stored, the font-size warning, letterhead, long
// and empty invoices, parties that are not there, a PDF, and the export editor's preview of what it shows.

#include "printouts/faktura_fixture.h"

#include "data/Dokument.h"
#include "data/TabelaStawek.h"
#include "editor/Form_Faktury_Expo.h"
#include "platform/report/PreviewWindow.h"
#include "printouts/QR_Faktura_Expo.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QPlainTextEdit>

namespace {

using k7::report::Report;
using wydruktest::Faktura;

// Each test puts a document value through the export invoice printout and reads back what was
// rendered. SetUp fills dok and u on top of the base fixture's database; a test then changes these
// or the tables and calls podglad, which loads the document and renders the preview. d and tekst
// read the report's last rendering, so they are of use only after one. The editor test goes
// through the form and its preview button instead, and the PDF test calls wczytaj and then asks
// for file output itself.
class FakturaExpo : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        db->execSql(QStringLiteral(
            "INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, KRAJ, NIP, TELEFON, FAKS) "
            "VALUES "
            "('ODBIORCA', 'Müller Maschinenbau GmbH', 'Hauptstraße 5', '10115', 'Berlin', 'Germany', "
            "'DE123456789', '+49 30 1234', '+49 30 1235')"));
        // The row went in through SQL, past the table object, which has to be refreshed to see it.
        e()->Kontrahenci->refresh();
        u = o->UstawieniaWydrukow();
        dok.rodzina = Rodzina::Eksportowa;
        NaglowekDokumentu& n = dok.naglowek;
        n.numer = QStringLiteral("7/E/2024");
        n.idSprzedawcy = QStringLiteral("FIRMA");
        n.dataWystawienia = QDate(2024, 3, 5);
        n.dataPlatnosci = QDate(2024, 3, 19);
        n.miejsceWystawienia = QStringLiteral("Kraków");
        n.formaPlatnosci = QStringLiteral("przelewem");
        n.idOdbiorcy = QStringLiteral("ODBIORCA");
        n.idKontrahenta = QStringLiteral("KLIENT");
        n.waga = QStringLiteral("125 kg");
        n.waluta = QStringLiteral("EUR");
        // The total is held twice, as a number and as typed text. The text has a space between the
        // thousands, which shows which of the two was printed.
        n.brutto = 1234.5;
        n.bruttoTekst = QStringLiteral("1 234,50");
        n.warunki = QStringLiteral("DAP Berlin\n<b>Incoterms</b> 2020");
        linieExpo(3);
        // The hook does nothing with the preview window, since the tests read the report's
        // document. It is set through a static call, before the first preview is rendered.
        Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    }
    // Replaces the rows with n new ones numbered from 1; n = 0 leaves the invoice without rows.
    // The first row is 2.5 x 100 = 250 and the others 1 x 100 = 100, so the default three add up
    // to 450. That differs from the header's 1234.5, so a total taken from the rows would fail the
    // checks.
    void linieExpo(int n, const QString& pierwsza = QStringLiteral("Steel bolts M8 (śruby)"))
    {
        dok.pozycje.clear();
        for (int i = 1; i <= n; ++i) {
            PozycjaDokumentu p;
            p.lp = i;
            p.nazwa = i == 1 ? pierwsza : QStringLiteral("Item %1").arg(i);
            p.ilosc = i == 1 ? 2.5 : 1;
            p.vat = QStringLiteral("0");
            p.nettoJedn = 100;
            p.brutto = i == 1 ? 250 : 100;
            p.kodTaryfy = QStringLiteral("7318 15");
            p.kraj = QStringLiteral("PL");
            dok.pozycje.push_back(p);
        }
        // The sums are worked out from the rows just written, so this has to come after the loop
        // and be done again whenever the rows change.
        dok.sumy = TabelaDokumentu(dok).wiersze;
    }
    TQR_Faktura_Expo& expo() const { return wydruki().FakturaExpo(); }
    // The database is set before the document is loaded, because Wczytaj resolves the three
    // parties and throws when one is not found. Changes made to dok or u reach the printout only
    // through another call.
    void wczytaj()
    {
        expo().UstawBaze(*e());
        expo().Wczytaj(dok, u);
    }
    const k7::report::Document& podglad()
    {
        wczytaj();
        // Output kind 0 is the preview; the PDF test passes 2.
        expo().Wyjscie(0, *o);
        return d();
    }
    const k7::report::Document& d() const { return wydruki().FakturaExpo().QuickRep1.document(); }
    // Element names are plain ASCII, so Latin-1 is enough here; expected texts with Polish letters
    // need QStringLiteral or fromUtf8.
    QString tekst(const char* n) const { return d().text(QString::fromLatin1(n)); }

    Dokument dok;
    UstawieniaWydruku u;
};

TEST_F(FakturaExpo, PartyBankAndHeaderBlocksInEnglishWithThePolishTerms)
{
    db->execSql(QStringLiteral(
        "UPDATE SPRZEDAWCY SET SWIFT = 'WBKPPLPP', ADRES_BANKU = 'Katowice' WHERE IDENT = 'FIRMA'"));
    // The sellers' table stands on another seller: the document's own is printed.
    db->execSql(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, BANK, NR_RKU1) VALUES ('INNY', 'Inna "
                               "Firma', 'Inny Bank', '99')"));
    // Without the refresh the new INNY row could not be located on the next line.
    e()->Sprzedawcy->refresh();
    // This is an assertion because the seller check proves nothing unless the table really stands
    // on the other row.
    ASSERT_TRUE(e()->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("INNY")));
    podglad();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    // Whole line lists are compared, so a missing, extra, empty or misplaced line fails as well as
    // a wrong one.
    EXPECT_EQ(wydruki().FakturaExpo().QRMemo1.lines(),
              (QStringList{"Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.", "ul. Łąkowa 7",
                           "30-001 Kraków, Poland", "NIP: 677-000-11-22", "TEL: 12 345 67 89"}));
    EXPECT_EQ(wydruki().FakturaExpo().QRMemo2.lines(),
              (QStringList{"Müller Maschinenbau GmbH", "Hauptstraße 5", "10115 Berlin, Germany",
                           "NIP: DE123456789", "TEL: +49 30 1234", "FAX: +49 30 1235"}));
    // A purchaser without a country still gets its town line, ending in ", ".
    EXPECT_EQ(
        wydruki().FakturaExpo().QRMemo3.lines(),
        (QStringList{"Zakład Ślusarski Gęś i Syn", "ul. Długa 1", "31-147 Kraków, ", "NIP: 525-111-22-33"}));
    EXPECT_EQ(tekst("QRLabel43"), QStringLiteral("Nr rachunku bankowego (Bank account)"));
    EXPECT_EQ(tekst("QRLabel44"), QStringLiteral("Bank Śląski, Katowice"));
    // The account number is one unbroken string, and the SWIFT code set above adds the second
    // line.
    EXPECT_EQ(wydruki().FakturaExpo().QRMemo4.lines(),
              (QStringList{"12105000001000009031214452", "SWIFT: WBKPPLPP"}));
    EXPECT_EQ(tekst("QRLabel42"), QStringLiteral("7/E/2024"));
    EXPECT_EQ(tekst("QRLabel32"), QStringLiteral("05.03.2024"));
    EXPECT_EQ(tekst("QRLabel41"), QStringLiteral("19.03.2024"));
    EXPECT_EQ(tekst("QRLabel34"), QStringLiteral("1 234,50 EUR"));
    EXPECT_EQ(tekst("QRLabel33"), QStringLiteral("125 kg"));
    // The delivery terms print as typed: markup is text.
    EXPECT_EQ(tekst("QRRichText1"), QStringLiteral("DAP Berlin\n<b>Incoterms</b> 2020"));
    // These are the first row's values, as the quantity 2,5 shows: the other rows have 1. Prices
    // are padded to two decimals, while the quantity is not.
    EXPECT_EQ(d().page(1).item(QStringLiteral("QRDBText12"))->text, QStringLiteral("100,00"));
    EXPECT_EQ(d().page(1).item(QStringLiteral("QRDBText5"))->text, QStringLiteral("2,5"));
    EXPECT_EQ(d().page(1).item(QStringLiteral("QRDBText3"))->text, QStringLiteral("7318 15"));
    EXPECT_EQ(d().page(1).item(QStringLiteral("QRDBText8"))->text, QStringLiteral("PL"));

    // A stored invoice carries no typed total: its amount prints with two decimals.
    dok.naglowek.bruttoTekst.clear();
    podglad();
    // The number 1234.5 becomes 1234,50, without the space that the typed text had.
    EXPECT_EQ(tekst("QRLabel34"), QStringLiteral("1234,50 EUR"));

    // A seller without a firm name shows the person's name; one without a bank name prints no bank block.
    db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET FIRMA = NULL, NAZWISKO = 'Jan Kowalski', BANK = NULL "
                               "WHERE IDENT = 'FIRMA'"));
    e()->Sprzedawcy->refresh();
    podglad();
    EXPECT_EQ(wydruki().FakturaExpo().QRMemo1.lines().value(0), QStringLiteral("Jan Kowalski"));
    // Only BANK was set to NULL. The account and SWIFT columns are still filled, so it is the
    // bank's name that decides whether the block prints, its heading included.
    EXPECT_TRUE(tekst("QRLabel43").isEmpty() && tekst("QRLabel44").isEmpty());
    EXPECT_TRUE(wydruki().FakturaExpo().QRMemo4.lines().isEmpty());
}

TEST_F(FakturaExpo, FontSizeOfTheRowsAndItsWarning)
{
    // The size as typed, the point size expected on the row elements, and whether the warning is
    // expected.
    struct Rozmiar
    {
        const char* tekst;
        int pt;
        bool ostrzezenie;
    };
    // Whole numbers are taken as they are; 8,5 brings the warning and the default of 10. As the
    // bad value stands between two good ones, the last pass also shows that the default does not
    // stick.
    for (const Rozmiar& r : {Rozmiar{"12", 12, false}, {"8,5", 10, true}, {"8", 8, false}}) {
        // Messages pile up between passes, so they are cleared for each size to be judged by its
        // own.
        boxes->clear();
        u.rozmiarCzcionki = QString::fromLatin1(r.tekst);
        podglad();
        EXPECT_EQ(boxes->texts(), r.ostrzezenie ? QStringList{QStringLiteral(
                                                      "Wystąpił błąd podczas ustawiania rozmiaru czcionki. "
                                                      "Zostanie użyty domyślny wielkość czcionki.")}
                                                : QStringList{})
            << r.tekst;
        // The list type is spelled out so that the pointers convert to the common TextElement;
        // bare braces would not convert them.
        for (const k7::report::TextElement* t : std::initializer_list<const k7::report::TextElement*>{
                 &wydruki().FakturaExpo().QRDBText1, &wydruki().FakturaExpo().QRDBText13,
                 &wydruki().FakturaExpo().QRLabel35})
            EXPECT_EQ(t->fontSize(), r.pt) << t->name().toStdString() << " " << r.tekst;
        // The headings keep their size.
        EXPECT_EQ(wydruki().FakturaExpo().QRLabel17.fontSize(), 8);
    }
}

TEST_F(FakturaExpo, LetterheadEmptyAndLongInvoicesAndAnUnknownParty)
{
    u.papierFirmowy = true;
    u.wysokoscPapieru = QStringLiteral("2,00 cm");
    // The first of the 200 rows gets a name far longer than a line can hold, so the row count
    // below also covers an overlong text.
    linieExpo(200, QString(300, QLatin1Char('W')));
    podglad();
    // Three pages give at least one middle page besides the first and the last.
    ASSERT_GE(d().pageCount(), 3);
    int wiersze = 0;
    for (const k7::report::Page& p : d().pages) {
        const k7::report::BandPlacement* naglowek = p.band(QStringLiteral("QRRodzajPapieru"));
        ASSERT_TRUE(naglowek) << p.number;
        // Band heights are in 96ths of an inch, so 20 mm is about 75.6 units. The tolerance lets a
        // height rounded to 75 (19.84 mm) or 76 (20.11 mm) pass.
        EXPECT_NEAR(naglowek->height / 96.0 * 25.4, 20.0, 0.2);
        EXPECT_TRUE(p.band(QStringLiteral("ChildBand1"))) << "headings on page " << p.number;
        wiersze += int(p.itemsOf(QStringLiteral("QRDBText1")).size());
    }
    // The sum over the pages shows that no row was lost or printed twice at a page break.
    EXPECT_EQ(wiersze, 200);
    EXPECT_TRUE(d().page(d().pageCount()).band(QStringLiteral("QRBand1")));

    u.papierFirmowy = false;
    linieExpo(0);
    podglad();
    // Without rows there is still one full page, with its headings and its total.
    EXPECT_EQ(d().pageCount(), 1);
    EXPECT_FALSE(d().page(1).band(QStringLiteral("QRRodzajPapieru")));
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel17")));
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel34")));

    // A party that is not there stops the printout rather than print the one its table stands on.
    for (QString NaglowekDokumentu::*strona :
         {&NaglowekDokumentu::idOdbiorcy, &NaglowekDokumentu::idKontrahenta,
          &NaglowekDokumentu::idSprzedawcy}) {
        // Each pass spoils one party in a fresh copy, so the other two are still valid and the
        // exception can come only from the one under test.
        Dokument inny = dok;
        inny.naglowek.*strona = QStringLiteral("NIKT");
        expo().UstawBaze(*e());
        // The exception comes from loading, before any output is asked for.
        EXPECT_THROW(expo().Wczytaj(inny, u), k7::Exception);
    }
}

// The editor's preview prints the invoice as the window shows it: its seller whatever row the sellers'
// table stands on, the total as typed, a line added in the grid at its place.
TEST_F(FakturaExpo, TheEditorsPreviewShowsTheInvoiceItHolds)
{
    db->execSql(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA) VALUES ('INNY', 'Inna Firma')"));
    e()->Sprzedawcy->refresh();
    TForm_Faktury_Expo& x = Zakladka<TTabWystaw>(*o).FormaExpo();
    x.show();
    x.CB_Odbiorca->setEditText(QStringLiteral("ODBIORCA"));
    x.DB_Waga->setText(QStringLiteral("12 kg"));
    x.DB_Brutto->setText(QStringLiteral("1 234,50"));
    x.DB_Waluta->setText(QStringLiteral("EUR"));
    x.DB_Warunki->setPlainText(QStringLiteral("CPT Wien"));
    // This is the table behind the editor's grid, and its three stored rows come first in the
    // lists compared below.
    k7::db::Table& p = *e()->pozycje_expo;
    ASSERT_EQ(p.rowCount(), 3);
    // The new row gets no country or line number, and nothing here posts it, so the preview is
    // asked for while the line is still being entered.
    p.append();
    p.fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Dopisana ręcznie"));
    p.fieldByName(QStringLiteral("KODTARYFY"))->setAsString(QStringLiteral("9999 99"));
    p.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(10);
    ASSERT_TRUE(e()->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("INNY")));
    boxes->clear();
    // The click takes the editor's own way to the printout. dok and u play no part here, and tekst
    // reads the report that the button rendered.
    x.btnPodglad->click();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(tekst("QRLabel42"), x.DB_Numer->text());
    EXPECT_EQ(tekst("QRLabel34"), QStringLiteral("1 234,50 EUR"));
    EXPECT_EQ(tekst("QRLabel33"), QStringLiteral("12 kg"));
    EXPECT_EQ(tekst("QRRichText1"), QStringLiteral("CPT Wien"));
    EXPECT_EQ(expo().QRMemo1.lines().value(0), QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o."));
    EXPECT_EQ(expo().QRMemo2.lines().value(0), QStringLiteral("Müller Maschinenbau GmbH"));
    QStringList lp, nazwy, kraje;
    for (const k7::report::PageItem* i : d().page(1).itemsOf(QStringLiteral("QRDBText2")))
        lp << i->text;
    for (const k7::report::PageItem* i : d().page(1).itemsOf(QStringLiteral("QRDBText1")))
        nazwy << i->text;
    for (const k7::report::PageItem* i : d().page(1).itemsOf(QStringLiteral("QRDBText8")))
        kraje << i->text;
    EXPECT_EQ(nazwy, (QStringList{"Śruba M8 ocynkowana", "Książka „Łódź i okolice”", "Usługa szkoleniowa",
                                  "Dopisana ręcznie"}));
    // The added line prints as number 4, following the three stored ones.
    EXPECT_EQ(lp, (QStringList{"1", "2", "3", "4"}));
    // The added row's country stays empty and is not carried over from the row above.
    EXPECT_EQ(kraje, (QStringList{"Poland", "Poland", "Poland", ""}));
    x.close();
}

TEST_F(FakturaExpo, PdfOfTheExportInvoice)
{
    // The PDF printer has to be chosen before output. If its name were not in the list, findText
    // would give -1 and leave the box without a selection.
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("eksport.pdf"));
    // The path is supplied in advance, so that it is ready when the output asks for a file name.
    boxes->answerPath(plik);
    wczytaj();
    ASSERT_TRUE(wydruki().FakturaExpo().Wyjscie(2, *o));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
    // Fragments are looked for one by one, in any order, so the check covers the text in the file
    // and not its layout.
    for (const char* w : {"INVOICE",
                          "7/E/2024",
                          "Vendor",
                          "(Sprzedawca)",
                          "Consignee",
                          "(Odbiorca)",
                          "Purchaser",
                          "(Nabywca)",
                          "Data wystawienia",
                          "payment date",
                          "Description",
                          "(kod taryfy celnej)",
                          "Steel bolts M8 (śruby)",
                          "7318 15",
                          "250,00",
                          "Müller Maschinenbau GmbH",
                          "Total Value",
                          "1 234,50 EUR",
                          "(Waga przesyłki)",
                          "DAP Berlin",
                          "I declare that the above information is true and correct"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w;
    // When the variable is set, the PDF is also copied to the path it names, outside the test's
    // folder; QFile::copy does not replace an existing file.
    if (qEnvironmentVariableIsSet("K7_PDF_EKSPORTU"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_EKSPORTU"));
}

} // namespace
