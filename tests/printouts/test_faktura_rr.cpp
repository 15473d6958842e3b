// The two VAT RR printouts: the farmer's and the buyer's blocks, the header by style, the payment term,
// and the fund form's rows and statement.

#include "editor/TabWystaw.h"
#include "printouts/sprzedaz_fixture.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

namespace {

// Farmer invoice fixture: it turns the seller FIRMA into a flat-rate farmer, empties most of the
// buyer KLIENT's address and fills in two lines. The tests change the editor or the window, call
// podglad() and read the result through tekst(), wydruki() or raport(). Printed texts belong to
// the last preview, so a changed setting needs a new podglad() before it is checked.
class FakturaRR : public wydruktest::Sprzedaz
{
protected:
    void SetUp() override
    {
        // The base setup goes first, because the database and the editor used below come from it.
        Sprzedaz::SetUp();
        rodzaj("VAT RR");
        // The NULL street, NIP and issuer each take a part out of the farmer's block, so the tests
        // see whether its label and separator go with it.
        db->execSql(QStringLiteral(
            "UPDATE SPRZEDAWCY SET FIRMA = 'Gospodarstwo Rolne Jan Kłos', ULICA = NULL, KOD = '21-300', "
            "MIEJSCOWOSC = 'Radzyń', NIP = NULL, PESEL = 70010112345, REGON = '123456785', NAZWISKO = 'Jan "
            "Kłos', "
            "NR_DOWODU = 'ABC123456', DOWOD_WYDAWCA = NULL, DOWOD_DATA = '2015-02-01' WHERE IDENT = "
            "'FIRMA'"));
        // Only the country is left of the address, and BANK is NULL so that the buyer's account
        // line stays empty.
        db->execSql(QStringLiteral(
            "UPDATE KONTRAHENCI SET ULICA = NULL, KOD = NULL, MIEJSCOWOSC = NULL, KRAJ = 'Polska', "
            "NAZWISKO = 'Ewa Gęś', BANK = NULL WHERE IDENT = 'KLIENT'"));
        // The updates go straight to the database, so both tables are refreshed before the editor
        // and the printout read them.
        for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci})
            t->refresh();
        // Net 1000 × 0,85 = 850,00 and 500 × 0,60 = 300,00. Neither line has a PKWiU, which the
        // column check in the first test relies on.
        linie({{"Pszenica ozima", 1000, 0.85, "7"}, {"Żyto", 500, 0.6, "7"}});
    }
};

TEST_F(FakturaRR, FarmerAndBuyerBlocksFollowTheirSeparators)
{
    podglad();
    // Splitting at line breaks compares the number and order of the lines too: a blank line left
    // for the missing street would fail here.
    EXPECT_EQ(tekst("QRMemo1").split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Gospodarstwo Rolne Jan Kłos"), QStringLiteral("21-300 Radzyń"),
                           QStringLiteral("PESEL: 70010112345 \u2022 REGON: 123456785"),
                           QStringLiteral("tel. 12 345 67 89"),
                           QStringLiteral("Nr dowodu osobistego: ABC123456 wydany dnia: 01.02.2015")}));
    EXPECT_EQ(tekst("QRMemo2").split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Zakład Ślusarski Gęś i Syn"), QStringLiteral("Polska"),
                           QStringLiteral("NIP: 525-111-22-33")}));
    // A buyer without bank data: heading, empty bank and one empty account line.
    EXPECT_EQ(tekst("QRLabel34"), QStringLiteral("Nr rachunku bankowego"));
    EXPECT_EQ(tekst("QRMemo3"), QStringLiteral("12105000001000009031214452"));
    // One empty string is expected, which is not the same as an empty list.
    EXPECT_EQ(wydruki().FakturaRR().kontoNabywcy.lines(), QStringList{QString()});
    EXPECT_EQ(tekst("QRLabel49"), QStringLiteral("Jan Kłos"));
    EXPECT_EQ(tekst("QRLabel50"), QStringLiteral("Ewa Gęś"));
    EXPECT_TRUE(
        tekst("QRLabel48").startsWith(QStringLiteral(" Oświadczam, że jestem rolnikiem ryczałtowym")));
    EXPECT_EQ(tekst("QRLabel1"), QStringLiteral("Faktura VAT RR"));
    EXPECT_EQ(tekst("QRLabel6"), QStringLiteral("05.03.2024"));
    // 05.03.2024 plus 14 days.
    EXPECT_EQ(tekst("QRLabel41"), QStringLiteral("19.03.2024"));
    EXPECT_EQ(tekst("QRLabel51"), QStringLiteral("Data zakupu"));
    EXPECT_EQ(tekst("QRLabel96"), QStringLiteral("Strona 1/1"));
    // No PKWiU on any line: the name takes the column.
    EXPECT_FALSE(drukuje("QRLabel26"));
    EXPECT_EQ(wydruki().FakturaRR().QRDBText5.width(), 240);
    // The band is still placed on the page, but takes no room.
    EXPECT_EQ(raport()->document().page(1).band(QStringLiteral("qrchldbndZamowienie"))->height, 0);
}

TEST_F(FakturaRR, PaymentTermPurchaseMonthAndLongPaymentForm)
{
    struct Przypadek
    {
        const char* termin;
        bool slownie;
        const char* druk;
    };
    // With the box clear "14 dni" prints as the date, 5 March + 14 days = 19 March, and with it
    // ticked as typed. "Inne" prints the date although the box is ticked, and "W dniu dostawy"
    // prints its words although it is clear.
    for (const Przypadek& p :
         {Przypadek{"14 dni", false, "19.03.2024"}, Przypadek{"14 dni", true, "14 dni"},
          Przypadek{"Inne", true, "19.03.2024"}, Przypadek{"W dniu dostawy", false, "W dniu dostawy"}}) {
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QString::fromUtf8(p.termin));
        Zakladka<TTabAdministracja>(*o).chkData->setChecked(p.slownie);
        podglad();
        EXPECT_EQ(tekst("QRLabel41"), QString::fromUtf8(p.druk)) << p.termin << " " << p.slownie;
    }
    Zakladka<TTabWystaw>(*o).checkMs->setChecked(true);
    // This form has 19 characters, just over the limit of 18 from which the label is centred.
    Zakladka<TTabWystaw>(*o).CB_FormaPl->setEditText(QStringLiteral("zapłacono przelewem"));
    podglad();
    EXPECT_EQ(tekst("QRLabel51"), QStringLiteral("Miesiąc zakupu"));
    EXPECT_EQ(tekst("QRLabel52"), QStringLiteral("marzec 2024"));
    EXPECT_EQ(wydruki().FakturaRR().QRLabel39.left(), 407) << "a form of 18 characters or more is centred";
}

TEST_F(FakturaRR, FundRowsStatementAndTotalsBeforeAndAfterTheLevy)
{
    rodzaj("VAT RR fundusz");
    linie({{"Pszenica ozima", 1, 12345.67, "7"}});
    // Every amount below is built on this levy, so the test stops here if it differs.
    ASSERT_DOUBLE_EQ(Zakladka<TTabWystaw>(*o).kwota_funduszu, 12.0);
    // The second preview fills the same form again. A statement added to the old one instead of
    // replacing it would give two lines in QRMemo3.
    for (int i = 0; i < 2; ++i)
        podglad();
    EXPECT_EQ(tekst("QRLabel8"), QStringLiteral("12345,67"));
    EXPECT_EQ(tekst("QRLabel54"), QStringLiteral("-12,00"));
    EXPECT_EQ(tekst("QRLabel67"), QStringLiteral("-12,00"));
    // 12345,67 − 12,00 = 12333,67.
    EXPECT_EQ(tekst("QRLabel69"), QStringLiteral("12333,67"));
    // The editor's own totals are already reduced by the levy, and the printout has to agree with
    // them.
    EXPECT_EQ(tekst("QRLabel69"), Zakladka<TTabWystaw>(*o).ED_Netto->text());
    EXPECT_EQ(tekst("QRLabel70"), Zakladka<TTabWystaw>(*o).ED_Brutto->text());
    EXPECT_EQ(wydruki().FakturaRRFundusz().QRMemo3.lines().size(), 1)
        << "one statement line after every fill";
    EXPECT_TRUE(tekst("QRMemo3").contains(QStringLiteral("w wysokości 12,00 zł zgodnie z art. 3")))
        << tekst("QRMemo3").toStdString();
    // The fund form's own names and identity line.
    EXPECT_EQ(tekst("QRMemo4"), QStringLiteral("12105000001000009031214452"));
    EXPECT_EQ(tekst("QRLabel2"), QStringLiteral("Nr"));
    // With no issuer stored this form keeps the words "wydany przez:", while the plain form leaves
    // them out.
    EXPECT_TRUE(tekst("QRMemo1").contains(
        QStringLiteral("Nr dowodu osobistego: ABC123456 wydany przez: dnia: 01.02.2015")));
    // The country may stand with or without a leading blank, but it must have a line to itself.
    EXPECT_TRUE(tekst("QRMemo2").contains(QStringLiteral("\nPolska\n")) ||
                tekst("QRMemo2").contains(QStringLiteral("\n Polska\n")));
    const k7::report::Page& p = raport()->document().page(1);
    // Both labels must share one top edge on the page.
    EXPECT_EQ(p.item(QStringLiteral("QRLabel96"))->rect.top(),
              p.item(QStringLiteral("label_infoMerivane"))->rect.top());
}

TEST_F(FakturaRR, FundFormKeepsTheHeaderStyleOfItsCreation)
{
    // The form as the window's first fund invoice makes it.
    rodzaj("VAT RR fundusz");
    // The style is set before the first preview, and the position it gives, 475, must outlast the
    // change to style 1 below.
    o->styl_naglowka = 0;
    podglad();
    EXPECT_EQ(wydruki().FakturaRRFundusz().QRLabel1.left(), 475);
    o->styl_naglowka = 1;
    podglad();
    EXPECT_EQ(wydruki().FakturaRRFundusz().QRLabel1.left(), 475) << "until the program starts again";
    // Style 1 is still set, so the two forms are compared under the same window setting: the fund
    // form stayed at 475 and this one moves to 0.
    rodzaj("VAT RR");
    podglad();
    EXPECT_EQ(wydruki().FakturaRR().QRLabel1.left(), 0) << "the plain RR form follows the window";
    EXPECT_EQ(wydruki().FakturaRR().QRLabel2.fontSize(), 13);
}

TEST_F(FakturaRR, PdfsFromTheSavedDocuments)
{
    const QString plik = pdf(QStringLiteral("rr.pdf"));
    // Without a file there is nothing to read back; the texts of the message boxes show why it was
    // not written.
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    QString t = wydruktest::tekstPdf(plik);
    for (const char* s :
         {"Faktura VAT RR", "Sprzedawca - Rolnik ryczałtowy", "Oświadczam, że jestem rolnikiem",
          "Gospodarstwo Rolne Jan Kłos", "PESEL: 70010112345", "Strona 1/1", "Pszenica ozima"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The copy is made only when the variable names a target. QFile::copy does not overwrite, so
    // an older file there stays as it is.
    if (qEnvironmentVariableIsSet("K7_PDF_RR"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_RR"));

    // The second document starts from a cleared editor, so kind, seller, buyer, number and lines
    // are all entered again before it is printed.
    Zakladka<TTabWystaw>(*o).btnNowaClick(nullptr);
    rodzaj("VAT RR fundusz");
    Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QStringLiteral("13/03/2024"));
    linie({{"Pszenica ozima", 1, 12345.67, "7"}});
    const QString fundusz = pdf(QStringLiteral("rr-fundusz.pdf"));
    ASSERT_TRUE(QFile::exists(fundusz)) << boxes->texts().join(" | ").toStdString();
    t = wydruktest::tekstPdf(fundusz);
    // The same line as in the fund form's preview test, so the levy of 12,00 and the remaining
    // 12333,67 must also reach the PDF.
    for (const char* s :
         {"W tym na fundusz", "W sumie:", "-12,00", "Nabywca naliczył i pobrał od Dostawcy", "12333,67"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    if (qEnvironmentVariableIsSet("K7_PDF_RR_FUNDUSZ"))
        QFile::copy(fundusz, qEnvironmentVariable("K7_PDF_RR_FUNDUSZ"));
}

} // namespace
