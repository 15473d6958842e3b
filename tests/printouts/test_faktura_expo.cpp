// The export invoice printout filled from the export editor's state as a test sets it: the party and bank
// blocks in English with the Polish terms, the font-size warning, letterhead, long and empty invoices,
// and a PDF.

#include "printouts/faktura_fixture.h"

#include "platform/report/PreviewWindow.h"
#include "printouts/QR_Faktura_Expo.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

namespace {

using k7::report::Report;
using wydruktest::Faktura;

class FakturaExpo : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        if (HasFatalFailure())
            return;
        db->execSql(QStringLiteral(
            "INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, KRAJ, NIP, TELEFON, FAKS) "
            "VALUES "
            "('ODBIORCA', 'Müller Maschinenbau GmbH', 'Hauptstraße 5', '10115', 'Berlin', 'Germany', "
            "'DE123456789', '+49 30 1234', '+49 30 1235')"));
        e()->Kontrahenci->refresh();
        ASSERT_TRUE(e()->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("FIRMA")));
        s = OpcjeWydrukuExpo(*o);
        s.numer = QStringLiteral("7/E/2024");
        s.dataWystawienia = QDate(2024, 3, 5);
        s.terminPlatnosci = QDate(2024, 3, 19);
        s.miejsce = QStringLiteral("Kraków");
        s.formaPlatnosci = QStringLiteral("przelewem");
        s.odbiorca = QStringLiteral("ODBIORCA");
        s.kupujacy = QStringLiteral("KLIENT");
        s.waga = QStringLiteral("125 kg");
        s.waluta = QStringLiteral("EUR");
        s.brutto = QStringLiteral("1 234,50");
        s.warunki = {QStringLiteral("DAP Berlin"), QStringLiteral("<b>Incoterms</b> 2020")};
        linieExpo(3);
        Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    }
    void linieExpo(int n, const QString& pierwsza = QStringLiteral("Steel bolts M8 (śruby)"))
    {
        k7::db::Table& p = *e()->pozycje_expo;
        if (!p.isActive())
            p.open();
        p.emptyTable();
        for (int i = 1; i <= n; ++i) {
            p.append();
            p.fieldByName(QStringLiteral("LP"))->setAsInteger(i);
            p.fieldByName(QStringLiteral("NAZWA"))
                ->setAsString(i == 1 ? pierwsza : QStringLiteral("Item %1").arg(i));
            p.fieldByName(QStringLiteral("ILOSC"))->setAsFloat(i == 1 ? 2.5 : 1);
            p.fieldByName(QStringLiteral("VAT"))->setAsString(QStringLiteral("0"));
            p.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(100);
            p.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(i == 1 ? 250 : 100);
            p.fieldByName(QStringLiteral("KODTARYFY"))->setAsString(QStringLiteral("7318 15"));
            p.fieldByName(QStringLiteral("KRAJ"))->setAsString(QStringLiteral("PL"));
            p.post();
        }
    }
    const k7::report::Document& podglad()
    {
        wydruki().FakturaExpo().Wczytaj(s, *e());
        wydruki().FakturaExpo().Wyjscie(0, *o);
        return d();
    }
    const k7::report::Document& d() const { return wydruki().FakturaExpo().QuickRep1.document(); }
    QString tekst(const char* n) const { return d().text(QString::fromLatin1(n)); }

    StanFakturyExpo s;
};

TEST_F(FakturaExpo, PartyBankAndHeaderBlocksInEnglishWithThePolishTerms)
{
    db->execSql(QStringLiteral(
        "UPDATE SPRZEDAWCY SET SWIFT = 'WBKPPLPP', ADRES_BANKU = 'Katowice' WHERE IDENT = 'FIRMA'"));
    e()->Sprzedawcy->refresh();
    ASSERT_TRUE(e()->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("FIRMA")));
    podglad();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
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
    EXPECT_EQ(wydruki().FakturaExpo().QRMemo4.lines(),
              (QStringList{"12105000001000009031214452", "SWIFT: WBKPPLPP"}));
    EXPECT_EQ(tekst("QRLabel42"), QStringLiteral("7/E/2024"));
    EXPECT_EQ(tekst("QRLabel32"), QStringLiteral("5/03/2024"));
    EXPECT_EQ(tekst("QRLabel41"), QStringLiteral("19/03/2024"));
    EXPECT_EQ(tekst("QRLabel34"), QStringLiteral("1 234,50 EUR"));
    EXPECT_EQ(tekst("QRLabel33"), QStringLiteral("125 kg"));
    // The delivery terms print as typed: markup is text.
    EXPECT_EQ(tekst("QRRichText1"), QStringLiteral("DAP Berlin\n<b>Incoterms</b> 2020"));
    EXPECT_EQ(d().page(1).item(QStringLiteral("QRDBText12"))->text, QStringLiteral("100,00"));
    EXPECT_EQ(d().page(1).item(QStringLiteral("QRDBText5"))->text, QStringLiteral("2,5"));

    // A seller without a firm name shows the person's name; one without a bank name prints no bank block.
    db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET FIRMA = NULL, NAZWISKO = 'Jan Kowalski', BANK = NULL "
                               "WHERE IDENT = 'FIRMA'"));
    e()->Sprzedawcy->refresh();
    ASSERT_TRUE(e()->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("FIRMA")));
    podglad();
    EXPECT_EQ(wydruki().FakturaExpo().QRMemo1.lines().value(0), QStringLiteral("Jan Kowalski"));
    EXPECT_TRUE(tekst("QRLabel43").isEmpty() && tekst("QRLabel44").isEmpty());
    EXPECT_TRUE(wydruki().FakturaExpo().QRMemo4.lines().isEmpty());
}

TEST_F(FakturaExpo, FontSizeOfTheRowsAndItsWarning)
{
    struct Rozmiar
    {
        const char* tekst;
        int pt;
        bool ostrzezenie;
    };
    for (const Rozmiar& r : {Rozmiar{"12", 12, false}, {"8,5", 10, true}, {"8", 8, false}}) {
        boxes->clear();
        s.rozmiarCzcionki = QString::fromLatin1(r.tekst);
        podglad();
        EXPECT_EQ(boxes->texts(), r.ostrzezenie ? QStringList{QStringLiteral(
                                                      "Wystąpił błąd podczas ustawiania rozmiaru czcionki. "
                                                      "Zostanie użyty domyślny wielkość czcionki.")}
                                                : QStringList{})
            << r.tekst;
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
    s.papierFirmowy = true;
    s.wysokoscPapieru = QStringLiteral("2,00 cm");
    linieExpo(200, QString(300, QLatin1Char('W')));
    podglad();
    ASSERT_GE(d().pageCount(), 3);
    int wiersze = 0;
    for (const k7::report::Page& p : d().pages) {
        const k7::report::BandPlacement* naglowek = p.band(QStringLiteral("QRRodzajPapieru"));
        ASSERT_TRUE(naglowek) << p.number;
        EXPECT_NEAR(naglowek->height / 96.0 * 25.4, 20.0, 0.2);
        EXPECT_TRUE(p.band(QStringLiteral("ChildBand1"))) << "headings on page " << p.number;
        wiersze += int(p.itemsOf(QStringLiteral("QRDBText1")).size());
    }
    EXPECT_EQ(wiersze, 200);
    EXPECT_TRUE(d().page(d().pageCount()).band(QStringLiteral("QRBand1")));

    s.papierFirmowy = false;
    linieExpo(0);
    podglad();
    EXPECT_EQ(d().pageCount(), 1);
    EXPECT_FALSE(d().page(1).band(QStringLiteral("QRRodzajPapieru")));
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel17")));
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel34")));

    // A consignee that is not there stops the printout rather than print another contractor.
    s.odbiorca = QStringLiteral("NIKT");
    EXPECT_THROW(wydruki().FakturaExpo().Wczytaj(s, *e()), k7::Exception);
}

TEST_F(FakturaExpo, PdfOfTheExportInvoice)
{
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("eksport.pdf"));
    boxes->answerPath(plik);
    wydruki().FakturaExpo().Wczytaj(s, *e());
    ASSERT_TRUE(wydruki().FakturaExpo().Wyjscie(2, *o));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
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
    if (qEnvironmentVariableIsSet("K7_PDF_EKSPORTU"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_EKSPORTU"));
}

} // namespace
