// The arithmetic of a corrective invoice: a line as it is posted, the per-rate rows in two passes, the
// differences after minus before, the order of earlier corrections, the words of the gross difference and
// the payment date of a term, each rate's difference against the lines before.

#include "corrections/WyliczeniaKorekty.h"

#include <gtest/gtest.h>

namespace {

LiniaKorekty linia(const char* vat, std::optional<double> ilosc, std::optional<double> nettoJedn,
                   std::optional<double> bruttoJedn = std::nullopt)
{
    LiniaKorekty l;
    l.vat = QString::fromUtf8(vat);
    l.ilosc = ilosc;
    l.nettoJedn = nettoJedn;
    l.bruttoJedn = bruttoJedn;
    // Typed amounts never survive the recomputation.
    l.netto = l.kwotaVat = l.brutto = 999;
    return l;
}

TEST(WyliczeniaKorekty, ALineIsDefinedByQuantityUnitPriceOfTheBasisAndRate)
{
    struct Przypadek
    {
        LiniaKorekty l;
        bool brutto;
        int p;
        double netto, vat, brutto_, nj, bj;
        const char* stawka;
        const char* symbol;
    };
    const Przypadek przypadki[] = {
        // net basis: VAT and gross from the unrounded product 3 x 33.333
        {linia("23", 3, 33.333), false, 3, 99.999, 23.0, 122.999, 33.333, 41.0, "23", "%"},
        {linia("23", 3, 33.333), false, 2, 99.99, 23.0, 122.99, 33.33, 41.0, "23", "%"},
        // an empty quantity is 1, an empty rate "0" with no symbol, "zw." no symbol
        {linia("", std::nullopt, 10), false, 2, 10, 0, 10, 10, 10, "0", ""},
        {linia("zw.", 2, 5), false, 2, 10, 0, 10, 5, 5, "zw.", ""},
        {linia("0", 2, 5), false, 2, 10, 0, 10, 5, 5, "0", "%"},
        // a rate that is no number counts as 0 and keeps "%"
        {linia("x", 1, 10), false, 2, 10, 0, 10, 10, 10, "x", "%"},
        // quantity 0: the unit price of the other side is 0, no failure
        {linia("23", 0, 10), false, 2, 0, 0, 0, 10, 0, "23", "%"},
        // gross basis: the net is the rounded gross over 1.23, the VAT the rest
        {linia("23", 2, std::nullopt, 61.5), true, 2, 100, 23, 123, 50, 61.5, "23", "%"},
        {linia("8", 3, std::nullopt, 10), true, 2, 27.78, 2.22, 30, 9.26, 10, "8", "%"},
    };
    for (const Przypadek& c : przypadki) {
        LiniaKorekty l = c.l;
        PrzeliczLinieKorekty(l, c.brutto, c.p);
        const std::string co = c.l.vat.toStdString() + (c.brutto ? " brutto" : " netto");
        EXPECT_NEAR(l.netto, c.netto, 1e-9) << co;
        EXPECT_NEAR(l.kwotaVat, c.vat, 1e-9) << co;
        EXPECT_NEAR(l.brutto, c.brutto_, 1e-9) << co;
        EXPECT_NEAR(*l.nettoJedn, c.nj, 0.005) << co;
        EXPECT_NEAR(*l.bruttoJedn, c.bj, 1e-9) << co;
        EXPECT_EQ(l.vat, QString::fromUtf8(c.stawka)) << co;
        EXPECT_EQ(l.symbol, QString::fromUtf8(c.symbol)) << co;
    }
}

TEST(WyliczeniaKorekty, RatesInOrderOfFirstAppearanceEachWithItsOwnVat)
{
    std::vector<LiniaKorekty> linie{linia("23", 1, 10.01), linia("8", 1, 50), linia("23", 3, 0.33),
                                    linia("", 1, 7), linia("0", 1, 3)};
    for (LiniaKorekty& l : linie)
        PrzeliczLinieKorekty(l, false, 2);
    const std::vector<StawkaKorekty> s = StawkiKorekty(linie, false);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].vat, "23");
    EXPECT_EQ(s[1].vat, "8");
    EXPECT_EQ(s[2].vat, "0");
    EXPECT_NEAR(s[0].netto, 11.0, 1e-9);
    // the sum of the unrounded net x rate of its own lines: 10.01 x 0.23 + 0.99 x 0.23
    EXPECT_NEAR(s[0].kwotaVat, 2.53, 1e-4);
    EXPECT_NEAR(s[0].brutto, 13.53, 1e-4);
    EXPECT_NEAR(s[1].kwotaVat, 4.0, 1e-4);
    EXPECT_NEAR(s[2].netto, 10.0, 1e-9);
    EXPECT_NEAR(s[2].kwotaVat, 0.0, 1e-9);
    EXPECT_EQ(s[2].symbol, "%"); // the last line's symbol: "0" has one, the empty rate had none

    // Gross basis: the rate's tax is its gross x 23 / 123 = 18,699…, rounded once to 18,70; the net is what
    // the gross leaves.
    std::vector<LiniaKorekty> b{linia("23", 1, std::nullopt, 100)};
    PrzeliczLinieKorekty(b[0], true, 2);
    const std::vector<StawkaKorekty> sb = StawkiKorekty(b, true);
    EXPECT_NEAR(sb[0].netto, 81.30, 1e-9);
    EXPECT_NEAR(sb[0].kwotaVat, 18.70, 1e-9);
}

TEST(WyliczeniaKorekty, DifferencesAfterMinusBefore)
{
    // 100.00 / 23.00 / 123.00 corrected to lines of 80.00 net.
    std::vector<LiniaKorekty> linie{linia("23", 4, 20)};
    PrzeliczLinieKorekty(linie[0], false, 2);
    const auto s = StawkiKorekty(linie, false);
    const RoznicaKorekty r = RoznicaKorektyZStawek(s, 100, 23, 123, false, 2);
    EXPECT_NEAR(r.netto, -20.0, 1e-9);
    EXPECT_NEAR(r.vat, -4.6, 1e-9);
    EXPECT_NEAR(r.brutto, -24.6, 1e-9);
    // An advance invoice compares its own gross: a stored gross off by a grosz shows in the difference.
    const RoznicaKorekty z = RoznicaKorektyZStawek(s, 100, 23, 123.01, true, 2);
    EXPECT_NEAR(z.brutto, -24.61, 1e-9);
}

TEST(WyliczeniaKorekty, EachRatesDifferenceAgainstTheRowsBefore)
{
    // After: 23 % and 8 %; before: 23 % and "zw.". Each side is taken to the grosz as the document
    // states it: 120,012 and 120,0 of VAT are both 120,01 / 120,00, so 8 % differs by a grosz only
    // where the stated rows do.
    const std::vector<StawkaKorekty> po{{"23", 80, 18.4, 98.4, "%"}, {"8", 1500.15, 120.012, 1620.162, "%"}};
    const std::vector<StawkaKorekty> przed{
        {"23", 100, 23, 123, "%"}, {"zw.", 5, 0, 5, ""}, {"8", 1500.15, 120.0104, 1620.1604, "%"}};
    const std::vector<StawkaKorekty> r = RozniceStawek(po, przed);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].vat, "23");
    EXPECT_NEAR(r[0].netto, -20, 1e-9);
    EXPECT_NEAR(r[0].kwotaVat, -4.6, 1e-9);
    EXPECT_NEAR(r[0].brutto, -24.6, 1e-9);
    EXPECT_EQ(r[1].vat, "8");
    EXPECT_NEAR(r[1].netto, 0, 1e-9);
    EXPECT_NEAR(r[1].kwotaVat, 0, 1e-9);
    // A rate only before is added, negated, with no "%".
    EXPECT_EQ(r[2].vat, "zw.");
    EXPECT_EQ(r[2].symbol, "");
    EXPECT_NEAR(r[2].netto, -5, 1e-9);
    EXPECT_NEAR(r[2].brutto, -5, 1e-9);

    // The header states the sums of the rate rows.
    const RoznicaKorekty h = RoznicaKorektyZRoznic(r, 2);
    EXPECT_NEAR(h.netto, -25, 1e-9);
    EXPECT_NEAR(h.vat, -4.6, 1e-9);
    EXPECT_NEAR(h.brutto, -29.6, 1e-9);
}

TEST(WyliczeniaKorekty, AmountInWords)
{
    const struct
    {
        const char* waluta;
        double kwota;
        const char* slowa;
    } przypadki[] = {
        {"PLN", 123.45, " sto dwadzieścia trzy zł 45/100"},
        {"PLN", 101000, " sto jeden tysięcy zł 00/100"},
        {"PLN", 1000, " jeden tysiąc zł 00/100"},
        {"PLN", 2001000, " dwa miliony jeden tysiąc zł 00/100"},
        {"PLN", 12000, " dwanaście tysięcy zł 00/100"},
        {"PLN", 22000, " dwadzieścia dwa tysiące zł 00/100"},
        {"PLN", 1000000000, " jeden miliard zł 00/100"},
        {"PLN", 0, " 00/100"},
        {"PLN", 0.5, " 50/100"},
        {"EUR", 100, " sto EUR 00/100"},
        // a correction that lowers the amount says so
        {"PLN", -24.6, " minus dwadzieścia cztery zł 60/100"},
        {"PLN", 1e13, ""},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(KwotaSlownieKoryg(QString::fromLatin1(c.waluta), c.kwota), QString::fromUtf8(c.slowa))
            << c.kwota;
}

TEST(WyliczeniaKorekty, PaymentDateOfATerm)
{
    const QDate d(2024, 3, 5);
    EXPECT_EQ(TerminPlatnosciKorekty(d, QStringLiteral("14 dni")), QDate(2024, 3, 19));
    EXPECT_EQ(TerminPlatnosciKorekty(d, QStringLiteral("90 dni")), QDate(2024, 6, 3));
    for (const char* t : {"Dzisiaj", "Zgodnie z umową", "Inne", "15 dni", "14 dni "})
        EXPECT_EQ(TerminPlatnosciKorekty(d, QString::fromUtf8(t)), d) << t;
}

TEST(WyliczeniaKorekty, EarlierCorrectionsInTheOrderTheyWereMadeIn)
{
    const QDate marzec(2024, 3, 5), kwiecien(2024, 4, 2);
    // Made in this order: the April one first, then a back-dated one, then two hand-typed numbers of one
    // day; the two without a place (stored before places were given) come first, by date and number.
    std::vector<KorektaDokumentu> korekty = {
        {QStringLiteral("10/03/2024/KOR"), marzec, std::nullopt},
        {QStringLiteral("A10/KOR"), marzec, 4},
        {QStringLiteral("1/04/2024/KOR"), kwiecien, 1},
        {QStringLiteral("9/03/2024/KOR"), marzec, std::nullopt},
        {QStringLiteral("B2/KOR"), marzec, 3},
        {QStringLiteral("3/03/2024/KOR"), marzec, 2},
    };
    UlozKorekty(korekty);
    const auto numery = [&](const QString& biezaca) {
        QStringList n;
        for (const KorektaDokumentu& k : KorektyPrzed(korekty, biezaca))
            n << k.numer;
        return n;
    };
    EXPECT_EQ(numery(QString()), (QStringList{"9/03/2024/KOR", "10/03/2024/KOR", "1/04/2024/KOR",
                                              "3/03/2024/KOR", "B2/KOR", "A10/KOR"}));
    EXPECT_EQ(numery(QStringLiteral("A10/KOR")),
              (QStringList{"9/03/2024/KOR", "10/03/2024/KOR", "1/04/2024/KOR", "3/03/2024/KOR", "B2/KOR"}));
    EXPECT_EQ(numery(QStringLiteral("9/03/2024/KOR")), QStringList());
    EXPECT_EQ(numery(QStringLiteral("NIEMA/KOR")).size(), 6);
}

} // namespace
