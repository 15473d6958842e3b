// Totals per VAT rate and discount re-pricing on the working lines of a real scratch database.

#include "data/test_engine_fixture.h"

#include "editor/Wyliczenia.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Table.h"
#include "platform/system/Currency.h"

namespace {

using k7test::EngineTest;

// Checks the arithmetic of an invoice: lines are appended to a real working table, the calculation
// groups them into a table of VAT rates and returns the document's totals, and both are compared
// with worked figures. The calculation basis, net or gross, is shared state that has to be set
// before lines are added, as it decides which price field a line fills. The discount tests go one
// step further: they store a percent in a line, run the re-pricing, and then look at prices, rates
// and the number of commits.
struct Wiersz
{
    QString vat;
    double netto, kwotaVat, brutto;
    QString symbol;
};

// Starts with both working tables open and empty, so a test sees only the lines it adds itself.
class Sumy : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        E().pozycje->open();
        E().pozycje->emptyTable();
        E().stawkiVAT->open();
        E().stawkiVAT->emptyTable();
    }
    // A line typed with its unit price on the side the editor computes from.
    static void Linia(const QString& vat, double cena, int lp = 0)
    {
        auto& p = *E().pozycje;
        p.append();
        // An lp of 0 means the number is taken from the record count; tests of renumbering pass
        // their own.
        p.fieldByName("LP")->setAsInteger(lp ? lp : p.recordCount());
        p.fieldByName("NAZWA")->setAsString(QStringLiteral("Towar"));
        p.fieldByName("VAT")->setAsString(vat);
        p.fieldByName(Stan().liczOdNetto ? "NETTO_JEDN" : "BRUTTO_JEDN")->setAsFloat(cena);
        p.post();
    }
    static SumyDokumentu Licz(const QString& rodzaj = QStringLiteral("faktura VAT"),
                              const QString& forma = QStringLiteral("gotówką"))
    {
        ParametryWyliczenia p;
        // Takes the basis and the precision from the same state that Linia reads, so lines and
        // totals are computed from the same side.
        p.liczOdNetto = Stan().liczOdNetto;
        p.rodzaj = p.rodzajWidoczny = rodzaj;
        p.formaPl = forma;
        p.precyzja = Stan().precyzja;
        return WyliczStawki(*E().pozycje, *E().stawkiVAT, p);
    }
    static QList<Wiersz> Stawki()
    {
        QList<Wiersz> w;
        auto& s = *E().stawkiVAT;
        // Walks the rate table in its own order, so the position in the returned list is part of
        // what is tested. The cursor ends past the last row.
        for (s.first(); !s.eof(); s.next())
            w.append({s.fieldByName("VAT")->asString(), s.fieldByName("NETTO")->asFloat(),
                      s.fieldByName("KWOTAVAT")->asFloat(), s.fieldByName("BRUTTO")->asFloat(),
                      s.fieldByName("SYMBOL")->asString()});
        return w;
    }
};

// Amounts are whole ten-thousandths, so 81.3 is held as 813000. Conversion from double rounds to
// the nearest unit, while division cuts off the rest.
TEST(Currency, RoundingAndTruncation)
{
    using k7::Currency;
    EXPECT_EQ(Currency::fromDouble(81.3).count(), 813000);
    // -0.6 of a unit becomes -1; cutting off would give 0.
    EXPECT_EQ(Currency::fromDouble(-0.00006).count(), -1);
    EXPECT_EQ(Currency::fromDouble(0.5 / 8192).count(), 1); // 0.61 ten-thousandths
    // 2300 / 123 is 18.699186..., that is 186991.87 units. The result is 186991, where rounding
    // would give 186992.
    EXPECT_EQ((Currency::fromDouble(2300) / Currency::fromDouble(123)).count(), 186991);
    // Cut towards zero: -3333.33 units become -3333 and not -3334.
    EXPECT_EQ((Currency::fromDouble(-1) / Currency::fromDouble(3)).count(), -3333);
    EXPECT_EQ((Currency::fromDouble(23) * Currency::fromDouble(81.3)).count(), 18699000);
}

TEST_F(Sumy, ThreeRatesInOrderOfFirstAppearance)
{
    Linia(QStringLiteral("23"), 100);
    Linia(QStringLiteral("8"), 100);
    Linia(QStringLiteral("23"), 50);
    Linia(QStringLiteral("zw."), 100);
    const SumyDokumentu s = Licz();
    const QList<Wiersz> w = Stawki();
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w[0].vat, "23");
    // Both 23% lines, 100 and 50, fall into one row, which keeps the place of the first of them,
    // ahead of 8%.
    EXPECT_DOUBLE_EQ(w[0].netto, 150);
    EXPECT_DOUBLE_EQ(w[0].kwotaVat, 34.5);
    EXPECT_DOUBLE_EQ(w[0].brutto, 184.5);
    EXPECT_EQ(w[0].symbol, "%");
    EXPECT_EQ(w[1].vat, "8");
    EXPECT_DOUBLE_EQ(w[1].kwotaVat, 8);
    EXPECT_EQ(w[2].vat, "zw.");
    EXPECT_DOUBLE_EQ(w[2].kwotaVat, 0);
    EXPECT_DOUBLE_EQ(w[2].brutto, 100);
    // The percent sign goes with numeric rates only; "zw." has an empty symbol and no VAT, so its
    // gross equals its net.
    EXPECT_EQ(w[2].symbol, "");
    EXPECT_DOUBLE_EQ(s.netto, 350);
    EXPECT_DOUBLE_EQ(s.vat, 42.5);
    EXPECT_DOUBLE_EQ(s.brutto, 392.5);
    // Both are optional values, unset for an ordinary invoice; that differs from being set to 0.
    EXPECT_FALSE(s.kwotaFunduszu);
    EXPECT_FALSE(s.doZaplaty);
}

TEST_F(Sumy, WorkedExamplesGrossAndNet)
{
    // From gross, the VAT is 100 × 23 / 123 = 18.699, rounded to 18.70, and the net is the
    // remainder, 81.30. From net, 81.30 × 0.23 also gives 18.699, so both ways meet.
    Stan().liczOdNetto = false;
    Linia(QStringLiteral("23"), 100);
    SumyDokumentu s = Licz();
    EXPECT_DOUBLE_EQ(s.netto, 81.30);
    EXPECT_DOUBLE_EQ(s.vat, 18.70);
    EXPECT_DOUBLE_EQ(s.brutto, 100.00);

    E().pozycje->emptyTable();
    Stan().liczOdNetto = true;
    Linia(QStringLiteral("23"), 81.30);
    s = Licz();
    EXPECT_DOUBLE_EQ(s.netto, 81.30);
    EXPECT_DOUBLE_EQ(s.vat, 18.70);
    EXPECT_DOUBLE_EQ(s.brutto, 100.00);
}

TEST_F(Sumy, GrossBasisRowNetIsGrossLessVat)
{
    // Three lines at 10.00 gross: the lines' nets add up to 24.39, the rate row says 30.00 - 5.61.
    Stan().liczOdNetto = false;
    for (int i = 0; i < 3; ++i)
        Linia(QStringLiteral("23"), 10);
    Licz();
    const QList<Wiersz> w = Stawki();
    ASSERT_EQ(w.size(), 1);
    // 30 × 23 / 123 is 5.6098, rounded once for the whole row.
    EXPECT_DOUBLE_EQ(w[0].kwotaVat, 5.61);
    EXPECT_DOUBLE_EQ(w[0].netto, 24.39);
    EXPECT_DOUBLE_EQ(w[0].brutto, 30);
}

TEST_F(Sumy, RenumbersAndKeepsCodesAsTexts)
{
    // The numbers 1, 3, 4 have a gap, as after a deleted line; the calculation closes it to 1, 2,
    // 3.
    Linia(QStringLiteral("8"), 10, 1);
    Linia(QStringLiteral("0"), 10, 3);
    Linia(QStringLiteral(""), 10, 4);
    Licz();
    QList<int> lp;
    auto& p = *E().pozycje;
    for (p.first(); !p.eof(); p.next())
        lp << p.fieldByName("LP")->asInteger();
    EXPECT_EQ(lp, (QList<int>{1, 2, 3}));
    const QList<Wiersz> w = Stawki();
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w[1].vat, "0"); // rate 0 like the empty code, yet a row of its own
    EXPECT_EQ(w[2].vat, "");
    EXPECT_DOUBLE_EQ(w[2].kwotaVat, 0);
}

TEST_F(Sumy, LinesTypedOutOfOrderAreNumberedAsShownAndStoredSo)
{
    // Appended in this order, each with a number of its own: shown as typed, numbered as shown.
    const QList<std::pair<int, double>> wpisane{{5, 10}, {2, 20}, {9, 30}, {2, 40}};
    for (const auto& [lp, cena] : wpisane)
        Linia(QStringLiteral("23"), cena, lp);
    for (int raz = 0; raz < 2; ++raz) { // the second time every line already carries its key
        const SumyDokumentu s = Licz();
        EXPECT_DOUBLE_EQ(s.netto, 100);
        auto& p = *E().pozycje;
        for (const bool zPliku : {false, true}) {
            // The first pass reads the table as the calculation left it, the second after
            // rereading it, so both must agree.
            if (zPliku)
                p.refresh();
            QList<std::pair<int, double>> jest;
            for (p.first(); !p.eof(); p.next())
                jest.append({p.fieldByName("LP")->asInteger(), p.fieldByName("NETTO_JEDN")->asFloat()});
            EXPECT_EQ(jest, (QList<std::pair<int, double>>{{1, 10}, {2, 20}, {3, 30}, {4, 40}}))
                << (zPliku ? "as stored" : "as shown");
        }
    }
}

TEST_F(Sumy, FarmerFundLevy)
{
    struct
    {
        double netto, fundusz;
    } przypadki[] = {{12345.67, 12}, {499.99, 0}, {1500.00, 2}};
    // The levy matches 0.1% of the net rounded to a whole amount: 12345.67 gives 12.35 and so 12,
    // 499.99 gives 0, and 1500 gives 1.5 and so 2.
    for (auto& c : przypadki) {
        E().pozycje->emptyTable();
        Linia(QStringLiteral("zw."), c.netto);
        const SumyDokumentu s = Licz(QStringLiteral("VAT RR fundusz"));
        // Present even when it comes out as 0, as for 499.99. The levy is then deducted from both
        // totals: 12345.67 - 12 = 12333.67.
        ASSERT_TRUE(s.kwotaFunduszu);
        EXPECT_DOUBLE_EQ(*s.kwotaFunduszu, c.fundusz) << c.netto;
        EXPECT_DOUBLE_EQ(s.netto, Zaokraglij(c.netto - c.fundusz, 2));
        EXPECT_DOUBLE_EQ(s.brutto, Zaokraglij(c.netto - c.fundusz, 2));
    }
}

TEST_F(Sumy, PaidAtIssueExceptAdvance)
{
    Linia(QStringLiteral("23"), 100);
    // A form of payment saying that the sum was paid sets the amount to the gross, 123. The
    // advance invoice below leaves it unset although it was paid as well.
    EXPECT_DOUBLE_EQ(*Licz(QStringLiteral("faktura VAT"), QStringLiteral("zapłacono gotówką")).doZaplaty,
                     123);
    EXPECT_FALSE(Licz(QStringLiteral("faktura zaliczkowa"), QStringLiteral("zapłacono przelewem")).doZaplaty);
}

TEST_F(Sumy, NoLinesGiveZeroTotals)
{
    Linia(QStringLiteral("23"), 100);
    // Fills the rate table first, so the second calculation has an old row to clear away and not
    // just an empty table to leave alone.
    Licz();
    E().pozycje->first();
    E().pozycje->remove();
    const SumyDokumentu s = Licz();
    EXPECT_TRUE(Stawki().isEmpty());
    EXPECT_DOUBLE_EQ(s.brutto, 0);
    EXPECT_DOUBLE_EQ(s.netto, 0);
}

TEST_F(Sumy, HomeCurrencyColumns)
{
    Linia(QStringLiteral("23"), 100);
    Licz();
    // Works on the rate rows Licz has just stored, so it has to come after it. At 4.5, the VAT of
    // 23 gives 103.50 and the gross of 123 gives 553.50.
    UzupelnijKolumnyPLN(*E().stawkiVAT, 4.5);
    auto& s = *E().stawkiVAT;
    s.first();
    EXPECT_DOUBLE_EQ(s.fieldByName("VATPL")->asFloat(), 103.5);
    EXPECT_DOUBLE_EQ(s.fieldByName("BRUTTOPL")->asFloat(), 553.5);
}

class Rabat : public Sumy
{
protected:
    // Stores the percent without touching the price; the price changes when PrzeliczRabatPozycji
    // runs.
    static void Procent(int lp, int procent)
    {
        auto& p = *E().pozycje;
        ASSERT_TRUE(p.locate("LP", lp));
        p.edit();
        p.fieldByName("RABATPR")->setAsInteger(procent);
        p.post();
    }
    static double Cena(int lp, const char* pole = "NETTO_JEDN")
    {
        auto& p = *E().pozycje;
        // EXPECT instead of ASSERT, because a fatal assertion may only stand in a function that
        // returns void.
        EXPECT_TRUE(p.locate("LP", lp));
        return p.fieldByName(pole)->asFloat();
    }
};

TEST_F(Rabat, TenToTwentyRepricesEveryLine)
{
    Linia(QStringLiteral("23"), 100);
    Linia(QStringLiteral("8"), 50);
    for (int lp : {1, 2})
        Procent(lp, 10);
    ASSERT_TRUE(PrzeliczRabatPozycji(*E().pozycje, true, 2));
    EXPECT_DOUBLE_EQ(Cena(1), 90);
    EXPECT_DOUBLE_EQ(Cena(2), 45);
    for (int lp : {1, 2})
        Procent(lp, 20);
    ASSERT_TRUE(PrzeliczRabatPozycji(*E().pozycje, true, 2));
    // The new percent applies to the price before discount: 100 less 20% is 80, not 90 less 20%,
    // which would be 72.
    EXPECT_DOUBLE_EQ(Cena(1), 80);
    EXPECT_DOUBLE_EQ(Cena(2), 40);
    EXPECT_DOUBLE_EQ(Cena(1, "BRUTTO"), 98.40);               // the line arithmetic ran on the new price
    ASSERT_TRUE(PrzeliczRabatPozycji(*E().pozycje, true, 2)); // the same percent again changes nothing
    EXPECT_DOUBLE_EQ(Cena(1), 80);
}

TEST_F(Rabat, GrossBasisDiscountsGrossPrice)
{
    Stan().liczOdNetto = false;
    Linia(QStringLiteral("23"), 123);
    Procent(1, 10);
    ASSERT_TRUE(PrzeliczRabatPozycji(*E().pozycje, false, 2));
    // 123 less 10% is 110.70 gross; its VAT part is 20.70, which leaves 90.00 net.
    EXPECT_DOUBLE_EQ(Cena(1, "BRUTTO_JEDN"), 110.70);
    EXPECT_DOUBLE_EQ(Cena(1, "NETTO"), 90.00);
}

TEST_F(Rabat, OutOfRangePercentGoesBack)
{
    Linia(QStringLiteral("23"), 100);
    Linia(QStringLiteral("23"), 100);
    Procent(1, 10);
    ASSERT_TRUE(PrzeliczRabatPozycji(*E().pozycje, true, 2));
    Procent(1, 100);
    Procent(2, 50);
    // 100 percent is out of range. The line gets back its last valid percent, 10, and the run
    // stops there, so the second line keeps its price despite its new 50.
    EXPECT_FALSE(PrzeliczRabatPozycji(*E().pozycje, true, 2));
    EXPECT_EQ(int(Cena(1, "RABATPR")), 10);
    EXPECT_DOUBLE_EQ(Cena(1), 90);
    EXPECT_DOUBLE_EQ(Cena(2), 100); // not visited
    Procent(1, 99);
    // 99 is still accepted. One percent of 100 is 1, which the precision of 0 decimal places
    // leaves whole.
    EXPECT_TRUE(PrzeliczRabatPozycji(*E().pozycje, true, 0));
    EXPECT_DOUBLE_EQ(Cena(1), 1);
}

// A confirmation reprices the lines and rebuilds the rates with one commit of the scratch file; a percent
// out of range stops it before the rates, which stay as they were.
TEST_F(Rabat, ConfirmationCommitsDiscountAndRatesOnce)
{
    Linia(QStringLiteral("23"), 100);
    Linia(QStringLiteral("8"), 50);
    for (int lp : {1, 2})
        Procent(lp, 10);
    ParametryWyliczenia p;
    p.rodzaj = p.rodzajWidoczny = QStringLiteral("faktura VAT");
    p.formaPl = QStringLiteral("przelew");
    int trwale = 0;
    // The hook counts durable commits and refers to a local variable, so it is taken off again
    // right after the call, before the variable goes out of scope.
    k7::db::Connection::setAfterDurableHook([&] { ++trwale; });
    bool poRabatach = false;
    const std::optional<SumyDokumentu> s = PotwierdzPozycje(*E().pozycje, *E().stawkiVAT, p, poRabatach);
    k7::db::Connection::setAfterDurableHook({});
    ASSERT_TRUE(s);
    EXPECT_EQ(trwale, 1);
    EXPECT_TRUE(poRabatach);
    EXPECT_DOUBLE_EQ(Cena(1), 90);
    EXPECT_DOUBLE_EQ(Cena(2), 45);
    EXPECT_DOUBLE_EQ(s->netto, 135);
    // 23% of 90 is 20.70 and 8% of 45 is 3.60, together 24.30 on a net of 135.
    EXPECT_DOUBLE_EQ(s->vat, 24.30);
    EXPECT_DOUBLE_EQ(s->brutto, 159.30);
    const QList<Wiersz> stawki = Stawki();
    ASSERT_EQ(stawki.size(), 2);
    EXPECT_EQ(stawki[0].vat, QStringLiteral("23"));
    EXPECT_DOUBLE_EQ(stawki[0].kwotaVat, 20.70);
    EXPECT_DOUBLE_EQ(stawki[1].brutto, 48.60);
    // Read back from the file, the lines and rates are those shown.
    E().pozycje->refresh();
    E().stawkiVAT->refresh();
    EXPECT_DOUBLE_EQ(Cena(2), 45);
    EXPECT_EQ(Stawki().size(), 2);

    Procent(2, 100);
    // The refusal comes back as an empty result. The percent returns to 10, and the rate rows
    // still hold the figures of the first confirmation.
    EXPECT_FALSE(PotwierdzPozycje(*E().pozycje, *E().stawkiVAT, p, poRabatach));
    EXPECT_EQ(int(Cena(2, "RABATPR")), 10);
    EXPECT_DOUBLE_EQ(Cena(2), 45);
    ASSERT_EQ(Stawki().size(), 2);
    EXPECT_DOUBLE_EQ(Stawki()[1].brutto, 48.60);
}

} // namespace
