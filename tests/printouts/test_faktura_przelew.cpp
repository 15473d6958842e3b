// The VAT invoice with the transfer slip: what the slip carries, where it lands, and the invoice part's
// own lines.

#include "editor/TabWystaw.h"
#include "printouts/sprzedaz_fixture.h"
#include "support/Zakladki.h"

namespace {

// Tests fill in the sales tab, render the VAT invoice with its transfer slip and read the printed
// elements by name. SetUp selects this kind of printout once, after the base fixture is ready;
// each test then changes fields or tables and calls podglad, or pdf for a file. The slip is a band
// of its own, and przelew finds it so that its page and its distance from the foot can be checked
// apart from the invoice part.
class Przelew : public wydruktest::Sprzedaz
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        rodzaj("faktura VAT z przelewem");
    }
    // The slip's band and the page it was placed on.
    std::pair<int, const k7::report::BandPlacement*> przelew()
    {
        for (const k7::report::Page& p : raport()->document().pages)
            if (const k7::report::BandPlacement* b = p.band(QStringLiteral("QRChildBandPrzelew")))
                return {p.number, b};
        // Page 0 with a null pointer means that the slip was not printed, so callers check the
        // pointer before using the band.
        return {0, nullptr};
    }
};

TEST_F(Przelew, SlipCarriesWholeAccountAmountBuyerAndNumber)
{
    Zakladka<TTabWystaw>(*o).chkSlownie->setChecked(false);
    const k7::report::Document& d = podglad();
    ASSERT_EQ(d.pageCount(), 1);
    // The three stored parts make the account a payer copies.
    EXPECT_EQ(tekst("QRLabelP08"), QStringLiteral("12105000001000009031214452"));
    // The slip repeats its data in a second place: the account here, and below it the amount and
    // the invoice number.
    EXPECT_EQ(tekst("QRLabelP10"), QStringLiteral("12105000001000009031214452"));
    EXPECT_EQ(tekst("QRMemo5"), QStringLiteral("12105000001000009031214452"));
    // The amount is compared with the tab's own field, so the slip has to carry the very text the
    // user sees.
    EXPECT_EQ(tekst("QRLabelP12"), Zakladka<TTabWystaw>(*o).ED_Brutto->text());
    EXPECT_EQ(tekst("QRLabelP16"), Zakladka<TTabWystaw>(*o).ED_Brutto->text());
    EXPECT_EQ(tekst("QRLabelP14"), QStringLiteral("PLN"));
    EXPECT_EQ(tekst("QRLabelP18"), Zakladka<TTabWystaw>(*o).ED_Slownie->text());
    // Without this check the comparison above would also pass with two empty texts.
    EXPECT_FALSE(Zakladka<TTabWystaw>(*o).ED_Slownie->text().isEmpty());
    EXPECT_FALSE(drukuje("QRLabel22")) << "no words line on the invoice without \"Słownie\"";
    EXPECT_EQ(tekst("QRLabelP22"), QStringLiteral("12/03/2024"));
    EXPECT_EQ(tekst("QRLabelP24"), QStringLiteral("12/03/2024"));
    EXPECT_EQ(tekst("QRLabelP06"), QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o."));
    EXPECT_EQ(tekst("QRMemo4"), QStringLiteral("Zakład Ślusarski Gęś i Syn\nul. Długa 1\n31-147 Kraków"));
    EXPECT_EQ(tekst("QRLabel1"), QStringLiteral("Faktura VAT nr 12/03/2024"));
    EXPECT_EQ(tekst("QRLabel85"), QStringLiteral("Data wystawienia: 05.03.2024"));
    EXPECT_EQ(tekst("QRLabel72"), QStringLiteral("Termin płatności upływa: 19.03.2024"));
    EXPECT_EQ(tekst("QRLabel97"), QStringLiteral("Forma płatności: przelewem"));
    // No page label on this form.
    EXPECT_FALSE(d.allText().contains(QStringLiteral("Strona")));

    // At the foot of the page, above the 15 mm margin.
    const auto [strona, pasek] = przelew();
    ASSERT_NE(pasek, nullptr);
    // The band's lower edge is compared with the bottom margin line, with 1.5 units of slack for
    // rounding.
    EXPECT_NEAR(pasek->top + pasek->height, dolStrony(d.page(strona), 15), 1.5);
}

TEST_F(Przelew, BuyerAndSellerLinesFollowTheirOwnRules)
{
    db->execSql(QStringLiteral("UPDATE KONTRAHENCI SET ULICA = NULL, MIEJSCOWOSC = NULL, KOD = '31-147', "
                               "EMAIL = 'biuro@gesi.pl', WWW = 'www.gesi.pl' WHERE IDENT = 'KLIENT'"));
    // Only the bank's name is removed; the parts of the account number stay in the table, which is
    // why the slip can still print it.
    db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET BANK = NULL, EMAIL = 'a@zuraw.pl', WWW = 'zuraw.pl' "
                               "WHERE IDENT = 'FIRMA'"));
    for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci})
        t->refresh();
    QComboBox* w = Zakladka<TTabWystaw>(*o).CB_Waluta;
    // The currency is added when the list lacks it, since findText would otherwise give -1 and
    // select nothing.
    if (w->findText(QStringLiteral("EUR")) < 0)
        w->addItem(QStringLiteral("EUR"));
    w->setCurrentIndex(w->findText(QStringLiteral("EUR")));
    // With this box checked the sale date prints as a month and year instead of a full date.
    Zakladka<TTabWystaw>(*o).checkMs->setChecked(true);
    // A payment term that is not a date prints word for word.
    Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QStringLiteral("Zgodnie z umową"));
    podglad();
    // Splitting into lines makes the check strict: the postal code has to be a whole line, not
    // just a part of one.
    const QStringList nabywca = tekst("QRMemo2").split(QLatin1Char('\n'));
    EXPECT_TRUE(nabywca.contains(QStringLiteral("31-147"))) << nabywca.join(" | ").toStdString();
    EXPECT_TRUE(nabywca.contains(QStringLiteral("e-mail: biuro@gesi.pl \u2022 www.gesi.pl")));
    // A postal code without a town gives the ordering party no address line.
    EXPECT_EQ(tekst("QRMemo3"), QStringLiteral("Zakład Ślusarski Gęś i Syn"));
    EXPECT_TRUE(tekst("QRMemo1").contains(QStringLiteral("e-mail: a@zuraw.pl \u2022 zuraw.pl")));
    // Without a bank no account in the header, the slip still carries it.
    EXPECT_TRUE(tekst("QRMemo5").isEmpty());
    EXPECT_EQ(tekst("QRLabelP08"), QStringLiteral("12105000001000009031214452"));
    EXPECT_EQ(tekst("QRLabelP14"), QStringLiteral("EUR"));
    EXPECT_EQ(tekst("QRLabel84"), QStringLiteral("Data sprzedaży: marzec 2024"));
    EXPECT_EQ(tekst("QRLabel72"), QStringLiteral("Termin płatności upływa: Zgodnie z umową"));
}

TEST_F(Przelew, SlipStaysAtTheFootOrMovesToANewPage)
{
    // However long the invoice part, the slip prints once, at the foot of the last page; when the rest of
    // the page under the closing text is shorter than the slip, it starts a page of its own.
    Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QString(600, QLatin1Char('a')));
    bool nowaStrona = false;
    // The invoice grows by two lines at a time until the slip first moves to its own page, and the
    // placement rules are checked at each length on the way.
    for (int n = 10; n <= 40 && !nowaStrona; n += 2) {
        wieleLinii(n);
        const k7::report::Document& d = podglad();
        const auto [strona, pasek] = przelew();
        ASSERT_NE(pasek, nullptr) << n;
        EXPECT_EQ(strona, d.pageCount()) << n;
        EXPECT_NEAR(pasek->top + pasek->height, dolStrony(d.page(strona), 15), 1.5) << n;
        // Holds the last page that has the closing text; 0 means it was not found and fails the
        // check below.
        int stronaTekstu = 0;
        for (const k7::report::Page& p : d.pages)
            if (p.band(QStringLiteral("QRChildBandOstatni")))
                stronaTekstu = p.number;
        EXPECT_GE(stronaTekstu, 1) << n;
        // True when the text ends on, say, page 1 and the slip is on page 2. If both moved to page
        // 2 together, this stays false and the loop goes on.
        nowaStrona = strona == stronaTekstu + 1;
        if (nowaStrona) {
            const k7::report::Page& p = d.page(strona);
            EXPECT_EQ(p.bandNames().size(), 1u)
                << "the slip alone on its page: " << p.bandNames().join(",").toStdString();
        }
    }
    // Without this the test would pass even if the slip had not moved at any length up to 40
    // lines.
    EXPECT_TRUE(nowaStrona);
}

TEST_F(Przelew, ClosingTextFrameTiersAndTheBandOff)
{
    // The number of characters in the closing text, then the heights expected for its frame and
    // its label.
    struct Przypadek
    {
        int dlugosc, ramka, etykieta;
    };
    // One character more, 86 instead of 85, moves the frame from 32 to 48 and the label from 16 to
    // 32. In all three cases the label is 16 lower than the frame.
    for (const Przypadek& p : {Przypadek{85, 32, 16}, Przypadek{86, 48, 32}, Przypadek{561, 128, 112}}) {
        Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QString(p.dlugosc, QLatin1Char('z')));
        podglad();
        EXPECT_EQ(wydruki().FakturaZPrzelewem().QRShape10.height(), p.ramka) << p.dlugosc;
        EXPECT_EQ(wydruki().FakturaZPrzelewem().QRLabel42.height(), p.etykieta) << p.dlugosc;
    }
    Zakladka<TTabWystaw>(*o).ED_Tekst->clear();
    podglad();
    EXPECT_FALSE(drukuje("QRLabel42"));
    EXPECT_TRUE(drukuje("QRLabelP24")) << "the slip prints under a band that is off";
}

TEST_F(Przelew, PdfFromTheSavedDocument)
{
    const QString plik = pdf(QStringLiteral("przelew.pdf"));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    // Making the PDF has to leave the invoice stored exactly once.
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'"))
                  .toInt(),
              1);
    const QString t = wydruktest::tekstPdf(plik);
    // ORYGINAŁ and KOPIA are both expected, so the one file has to hold both copies.
    for (const char* s : {"Faktura VAT nr 12/03/2024", "Polecenie przelewu / wpłata gotówkowa",
                          "Odcinek dla przyjmującego wpłatę", "12105000001000009031214452",
                          "Zakład Ślusarski Gęś i Syn", "ORYGINAŁ", "KOPIA", "Opłata, podpis przyjm."})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    if (qEnvironmentVariableIsSet("K7_PDF_PRZELEW"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_PRZELEW"));
}

} // namespace
