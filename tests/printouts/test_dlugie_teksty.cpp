// Every sales form with the longest texts a user types: long party names and addresses, a long payment
// term and form, an amount whose words take two lines, and invoices long enough to break pages. Nothing
// may print over anything else, run out of its band or the page, or be cut; the PDF holds every line of
// the party blocks.

#include "editor/TabWystaw.h"
#include "printouts/sprzedaz_fixture.h"
#include "support/Zakladki.h"

#include "shell/TabAdministracja.h"
#include "support/PageLayout.h"
#include "support/Zakladki.h"

namespace {

struct Forma
{
    const char* rodzaj;
    QStringList strony;                 // the party blocks as the form names them
    const char* naglowek = "QRLabel11"; // a column heading; none on the receipt
    QStringList uciete = {};            // one-line fields the form cuts by design
};

void PrintTo(const Forma& f, std::ostream* os)
{
    *os << f.rodzaj;
}

class DlugieTeksty : public wydruktest::Sprzedaz, public ::testing::WithParamInterface<Forma>
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        rodzaj(GetParam().rodzaj);
    }

    // Names, addresses and terms at the length the database and the boxes allow.
    void dlugieDane()
    {
        db->execSql(
            QStringLiteral(
                "UPDATE KONTRAHENCI SET FIRMA = :F, ULICA = :U, KOD = '31-147', MIEJSCOWOSC = 'Kraków', "
                "KRAJ = 'Polska', TELEFON = '+48 12 345 67 89 wew. 123', FAKS = '+48 12 345 67 90', "
                "EMAIL = 'zamowienia.hurtowe@gesiarz-i-wspolnicy.com.pl', WWW = "
                "'www.gesiarz-i-wspolnicy.com.pl', "
                "REGON = '123456785', NR_REJ = 'KR 12345X', BANK = 'Bank Polska Kasa Opieki S.A.', "
                "NR_RKU1 = '12', NR_RKU2 = '12401037', NR_RKU3 = '1111001012345678'"),
            {{"F",
              QStringLiteral("Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe „Gęślarz i Wspólnicy” Spółka "
                             "Komandytowo-Akcyjna Oddział Zamiejscowy w Grodzisku Mazowieckim")},
             {"U", QStringLiteral("ul. Generała Władysława Andersa 123/45 lok. 6")}});
        db->execSql(
            QStringLiteral(
                "UPDATE SPRZEDAWCY SET FIRMA = :F, ULICA = :U, REGON = '987654321', "
                "FAKS = '+48 12 345 67 91', EMAIL = 'biuro.handlowe@zuraw-przedsiebiorstwo.pl', "
                "WWW = 'www.zuraw-przedsiebiorstwo.pl', NAZWISKO = 'Jan Żuraw', PESEL = '70010112345'"),
            {{"F", QStringLiteral("Przedsiębiorstwo Handlowe „Żuraw” Spółka z ograniczoną odpowiedzialnością "
                                  "Spółka Komandytowa w Kędzierzynie-Koźlu")},
             {"U", QStringLiteral("ul. Księdza Jerzego Popiełuszki 117/121")}});
        for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci})
            t->refresh();
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QStringLiteral("płatne w dwóch ratach po 50%"));
        Zakladka<TTabAdministracja>(*o).chkData->setChecked(true);
        Zakladka<TTabWystaw>(*o).CB_FormaPl->setEditText(QStringLiteral("zapłacono przelewem"));
        Zakladka<TTabWystaw>(*o).chkSlownie->setChecked(true);
        Zakladka<TTabWystaw>(*o).ED_Zamowienie->setText(QStringLiteral("Zamówienie nr 2024/03/117 z dnia 1 marca 2024 r."));
        Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QStringLiteral("Dziękujemy za zakupy. Reklamacje przyjmujemy w ciągu 14 dni."));
        // Amounts near 16 million: their words take two lines.
        linie({{"Linia produkcyjna do rozlewania wody mineralnej wraz z montażem i uruchomieniem", 1,
                12999000.26, "23"},
               {"Książka „Łódź i okolice”", 2, 45, "8"}});
        Zakladka<TTabWystaw>(*o).ED_Wplacono->setText(QStringLiteral("1000000"));
        Zakladka<TTabWystaw>(*o).ED_WplaconoChange(Zakladka<TTabWystaw>(*o).ED_Wplacono);
        Zakladka<TTabWystaw>(*o).checkWplacono->setChecked(true);
    }

    // The faults of the last generation, one a line.
    std::string bledy()
    {
        return k7test::layoutFaults(*raport(), GetParam().uciete).join(QLatin1Char('\n')).toStdString();
    }
};

TEST_P(DlugieTeksty, LongPartiesTermsAndWordsPrintWholeAndApart)
{
    dlugieDane();
    const k7::report::Document& d = podglad();
    ASSERT_GE(d.pageCount(), 1);
    EXPECT_EQ(bledy(), "");

    // The PDF a customer gets holds every drawn line of the party blocks.
    const QStringList strony = k7test::drawnLines(d, GetParam().strony);
    ASSERT_FALSE(strony.isEmpty());
    const QString plik = pdf();
    EXPECT_EQ(
        k7test::missingFromPdf(wydruktest::tekstPdf(plik), strony).join(QLatin1Char('\n')).toStdString(), "");
    // Kept for a look when K7_PDF_DLUGIE names a folder.
    if (qEnvironmentVariableIsSet("K7_PDF_DLUGIE"))
        QFile::copy(plik,
                    qEnvironmentVariable("K7_PDF_DLUGIE") + QLatin1Char('/') +
                        QString::fromUtf8(GetParam().rodzaj).replace(QLatin1Char(' '), QLatin1Char('-')) +
                        QStringLiteral(".pdf"));
}

TEST_P(DlugieTeksty, LongInvoicesRepeatTheHeadingsAndKeepTheTotalsTogether)
{
    for (int n : {45, 90}) {
        wieleLinii(n);
        const k7::report::Document& d = podglad();
        ASSERT_GE(d.pageCount(), 2) << n;
        EXPECT_EQ(bledy(), "") << n;
        const char* naglowek = GetParam().naglowek;
        int stronaRazem = 0, stronaWTym = 0;
        for (const k7::report::Page& p : d.pages) {
            if (naglowek && !p.itemsOf(QStringLiteral("QRDBText5")).empty())
                EXPECT_NE(p.item(QString::fromLatin1(naglowek)), nullptr) << n << " lines, page " << p.number;
            for (const k7::report::PageItem& i : p.items) {
                if (i.text.startsWith(QStringLiteral("Razem")))
                    stronaRazem = p.number;
                if (i.text.startsWith(QStringLiteral("W tym")) && !stronaWTym)
                    stronaWTym = p.number;
            }
        }
        if (!naglowek)
            continue; // the receipt: no columns and no per-rate totals
        ASSERT_NE(stronaRazem, 0) << n;
        if (stronaWTym)
            EXPECT_EQ(stronaWTym, stronaRazem) << n << " lines: the per-rate rows and their total";
    }
}

INSTANTIATE_TEST_SUITE_P(Formy, DlugieTeksty,
                         ::testing::Values(Forma{"faktura VAT", {"QRMemo1", "QRMemo2"}},
                                           Forma{"faktura unijna", {"QRMemo1", "QRMemo2"}},
                                           Forma{"faktura VAT z przelewem",
                                                 {"QRMemo1", "QRMemo2", "QRMemo3", "QRMemo4"}},
                                           Forma{"faktura zaliczkowa", {"QRMemo1", "QRMemo2"}},
                                           Forma{"VAT RR", {"QRMemo1", "QRMemo2"}},
                                           Forma{"VAT RR fundusz", {"QRMemo1", "QRMemo2"}},
                                           Forma{"rachunek", {"QRMemo1", "QRMemo2"}},
                                           Forma{"paragon", {"qrmDaneFirmy"}, nullptr, {"Towar"}}),
                         [](const ::testing::TestParamInfo<Forma>& i) {
                             QString n = QString::fromUtf8(i.param.rodzaj);
                             n.remove(QLatin1Char(' '));
                             return n.toStdString();
                         });

} // namespace
