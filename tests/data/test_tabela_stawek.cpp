// A document's rate table: the tax of each rate worked out on the rate's sum and rounded once, on the net
// and the gross basis, in the document's currency and in złoty, exactly.

#include "data/TabelaStawek.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Linia
{
    const char* vat;
    double netto, brutto;
};

std::vector<PozycjaDokumentu> Linie(std::initializer_list<Linia> linie)
{
    std::vector<PozycjaDokumentu> w;
    for (const Linia& l : linie) {
        PozycjaDokumentu p;
        p.vat = QString::fromUtf8(l.vat);
        p.netto = l.netto;
        p.brutto = l.brutto;
        // The line's own tax is never read: a wrong one must change nothing.
        p.kwotaVat = 999.99;
        w.push_back(p);
    }
    return w;
}

std::vector<PozycjaDokumentu> Razy(int n, const Linia& l)
{
    std::vector<PozycjaDokumentu> w;
    for (int i = 0; i < n; ++i)
        w.push_back(Linie({l})[0]);
    return w;
}

struct Wiersz
{
    QString stawka;
    double netto, vat, brutto;
};

void Porownaj(const SumaStawki& s, const Wiersz& w)
{
    EXPECT_EQ(s.stawka, w.stawka);
    EXPECT_DOUBLE_EQ(s.netto, w.netto) << w.stawka.toStdString();
    EXPECT_DOUBLE_EQ(s.vat, w.vat) << w.stawka.toStdString();
    EXPECT_DOUBLE_EQ(s.brutto, w.brutto) << w.stawka.toStdString();
}

} // namespace

TEST(TabelaStawek, TheTaxOfARateIsItsSumTimesTheRateRoundedOnce)
{
    struct Przypadek
    {
        const char* opis;
        std::vector<PozycjaDokumentu> linie;
        bool odBrutto;
        Wiersz oczekiwany;
    };
    const std::vector<Przypadek> przypadki = {
        // Ten lines of 2,30 tax each add up to 23,00; the rate's sum 100,20 × 23 % is 23,046.
        {"ten lines of 10,02 at 23 %", Razy(10, {"23", 10.02, 12.32}), false, {"23", 100.20, 23.05, 123.25}},
        // 1 500,15 × 8 % = 120,012 where three lines of 40,00 tax add up to 120,00.
        {"three lines of 500,05 at 8 %",
         Razy(3, {"8", 500.05, 540.05}),
         false,
         {"8", 1500.15, 120.01, 1620.16}},
        // Exactly half a grosz goes up: 0,50 × 23 % = 0,115; 0,10 × 5 % = 0,005.
        {"half a grosz at 23 %", Linie({{"23", 0.50, 0.62}}), false, {"23", 0.50, 0.12, 0.62}},
        {"half a grosz at 5 %", Linie({{"5", 0.10, 0.11}}), false, {"5", 0.10, 0.01, 0.11}},
        // A large amount stays exact: 310 000,02 × 23 % = 71 300,0046.
        {"a large amount",
         Linie({{"23", 310000.02, 381300.02}}),
         false,
         {"23", 310000.02, 71300.00, 381300.02}},
        // A negative half goes away from zero, as a positive one does.
        {"a negative half", Linie({{"23", -0.50, -0.62}}), false, {"23", -0.50, -0.12, -0.62}},
        // Gross basis: 123,25 × 23 / 123 = 23,0467…; the net is what the gross leaves.
        {"gross basis", Razy(5, {"23", 0, 24.65}), true, {"23", 100.20, 23.05, 123.25}},
        // 1,00 × 8 / 108 = 0,0740… rounds down; 0,54 × 8 / 108 = 0,04 exactly.
        {"gross basis below the half", Linie({{"8", 0, 1.00}}), true, {"8", 0.93, 0.07, 1.00}},
        {"gross basis exact", Linie({{"8", 0, 0.30}, {"8", 0, 0.24}}), true, {"8", 0.50, 0.04, 0.54}},
        {"a rate without tax",
         Linie({{"zw.", 100, 100}, {"zw.", 0.01, 0.01}}),
         false,
         {"zw.", 100.01, 0, 100.01}},
        {"a zero line", Linie({{"23", 0, 0}}), false, {"23", 0, 0, 0}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const TabelaStawek t = LiczTabeleStawek(p.linie, p.odBrutto);
        ASSERT_EQ(t.wiersze.size(), 1u);
        Porownaj(t.wiersze[0], p.oczekiwany);
        // In złoty without a rate of exchange the same figures.
        EXPECT_DOUBLE_EQ(t.wiersze[0].vatZl, p.oczekiwany.vat);
        EXPECT_DOUBLE_EQ(t.wiersze[0].nettoZl, p.oczekiwany.netto);
    }
}

TEST(TabelaStawek, SeveralRatesKeepTheOrderTheyFirstAppearInAndTheTotalsAreTheirSums)
{
    const TabelaStawek t = LiczTabeleStawek(Linie({{"8", 10.05, 0},
                                                   {"23", 10.02, 0},
                                                   {"zw.", 5, 5},
                                                   {"8", 10.05, 0},
                                                   {"23", 10.02, 0},
                                                   {"np.", 1, 1},
                                                   {"23", -5.01, 0},
                                                   {"", 2, 2}}),
                                            false);
    ASSERT_EQ(t.wiersze.size(), 5u);
    Porownaj(t.wiersze[0], {"8", 20.10, 1.61, 21.71});  // 1,608
    Porownaj(t.wiersze[1], {"23", 15.03, 3.46, 18.49}); // 3,4569
    Porownaj(t.wiersze[2], {"zw.", 5, 0, 5});
    Porownaj(t.wiersze[3], {"np.", 1, 0, 1});
    Porownaj(t.wiersze[4], {"", 2, 0, 2});
    EXPECT_DOUBLE_EQ(t.razem.netto, 43.13);
    EXPECT_DOUBLE_EQ(t.razem.vat, 5.07);
    EXPECT_DOUBLE_EQ(t.razem.brutto, 48.20);
}

TEST(TabelaStawek, InZlotyEachRatesTaxIsItsCurrencyTaxTimesTheRateRoundedOnce)
{
    // 1 000,01 EUR at 23 %: tax 230,0023 → 230,00 EUR; 230,00 × 4,30 = 989,00 zł (not 1 000,01 × 0,23 × 4,30
    // = 989,0099). Net 4 300,043 → 4 300,04 zł.
    TabelaStawek t = LiczTabeleStawek(Linie({{"23", 1000.01, 1230.01}}), false, 4.30);
    ASSERT_EQ(t.wiersze.size(), 1u);
    Porownaj(t.wiersze[0], {"23", 1000.01, 230.00, 1230.01});
    EXPECT_DOUBLE_EQ(t.wiersze[0].vatZl, 989.00);
    EXPECT_DOUBLE_EQ(t.wiersze[0].nettoZl, 4300.04);
    EXPECT_DOUBLE_EQ(t.wiersze[0].bruttoZl, 5289.04);

    // Two rates of 0,01 tax each at 4,25: each row 0,0425 → 0,04 zł, the document 0,08 zł (the sum of its
    // rows), not 0,02 × 4,25 = 0,085 → 0,09.
    t = LiczTabeleStawek(Linie({{"23", 0.04, 0}, {"8", 0.12, 0}}), false, 4.25);
    ASSERT_EQ(t.wiersze.size(), 2u);
    EXPECT_DOUBLE_EQ(t.wiersze[0].vat, 0.01); // 0,0092
    EXPECT_DOUBLE_EQ(t.wiersze[1].vat, 0.01); // 0,0096
    EXPECT_DOUBLE_EQ(t.wiersze[0].vatZl, 0.04);
    EXPECT_DOUBLE_EQ(t.wiersze[1].vatZl, 0.04);
    EXPECT_DOUBLE_EQ(t.razem.vat, 0.02);
    EXPECT_DOUBLE_EQ(t.razem.vatZl, 0.08);
    // 0,023 × 2,5 = 0,0575: half a grosz and more goes up.
    EXPECT_DOUBLE_EQ(WZlotych(0.023, 2.5), 0.06);
    EXPECT_DOUBLE_EQ(WZlotych(-0.023, 2.5), -0.06);
}

TEST(TabelaStawek, ARateQuotedForAHundredUnitsIsDividedByThemBeforeTheOneRounding)
{
    // 10 000,00 HUF at 23 %, 1,2345 zł per 100 HUF: net 10 000 × 1,2345 / 100 = 123,45 zł, tax 2 300,00 HUF
    // → 2 300 × 1,2345 / 100 = 28,3935 → 28,39 zł (not 2 839,35 as at a unit of 1), gross 151,84 zł.
    Dokument d;
    d.pozycje = Linie({{"23", 10000, 12300}});
    d.naglowek.kurs = 1.2345;
    d.naglowek.przelicznik = 100;
    const TabelaStawek t = TabelaDokumentu(d);
    ASSERT_EQ(t.wiersze.size(), 1u);
    Porownaj(t.wiersze[0], {"23", 10000, 2300, 12300});
    EXPECT_DOUBLE_EQ(t.wiersze[0].nettoZl, 123.45);
    EXPECT_DOUBLE_EQ(t.wiersze[0].vatZl, 28.39);
    EXPECT_DOUBLE_EQ(t.wiersze[0].bruttoZl, 151.84);
    EXPECT_DOUBLE_EQ(t.razem.vatZl, 28.39);

    // Rounded once, after the division: 2 469,49 × 0,4999 = 1 234,497951 → 12,34497951 → 12,34 zł; rounding
    // the product to the grosz first (1 234,50) would give 12,35.
    const TabelaStawek z = LiczTabeleStawek(Linie({{"zw.", 2469.49, 2469.49}}), false, 0.4999, 100);
    EXPECT_DOUBLE_EQ(z.wiersze[0].nettoZl, 12.34);
    EXPECT_DOUBLE_EQ(WZlotych(2469.49, 0.4999, 100), 12.34);
    EXPECT_DOUBLE_EQ(WZlotych(-2300, 1.2345, 100), -28.39);
    // A unit that is no unit counts as 1.
    EXPECT_DOUBLE_EQ(WZlotych(2300, 1.2345, 0), 2839.35);
}

TEST(TabelaStawek, AnInvoiceOnTheGrossBasisTakesItsBasisFromItsHeader)
{
    Dokument d;
    d.pozycje = Razy(5, {"23", 0, 24.65});
    d.naglowek.liczOd = QStringLiteral("brutto");
    UstawSumyDokumentu(d);
    EXPECT_DOUBLE_EQ(d.naglowek.vat, 23.05);
    EXPECT_DOUBLE_EQ(d.naglowek.netto, 100.20);
    EXPECT_DOUBLE_EQ(d.naglowek.brutto, 123.25);
    // An advance invoice stores no basis: the net one.
    d.rodzina = Rodzina::Zaliczkowa;
    EXPECT_FALSE(OdBrutto(d));
}
