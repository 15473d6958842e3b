// The arithmetic of the supplementary documents on its own: the interest of a demand for one invoice
// and per row of a list, the rate box's cleaning, and what a cash payment leaves.

#include "documents/Odsetki.h"
#include "documents/WezwanieDruk.h"

#include "common/Util.h"
#include "platform/system/Formats.h"

#include <gtest/gtest.h>

namespace {

struct PrzypadekJednejFaktury
{
    double podstawa, stawka;
    int dni;
    const char* tekst;
};

TEST(Odsetki, OneInvoiceRoundsHalfUpAndShowsTheShortestText)
{
    const PrzypadekJednejFaktury przypadki[] = {
        {1000.00, 10, 29, "7,95"},
        {1000.00, 10, 30, "8,22"},
        {250, 8, 45, "2,47"},
        {1234.56, 11.25, 100, "38,05"},
        {500, 7.5, 365, "37,5"},
        {1000, 10, 0, "0"},
        // Exactly half a grosz goes up.
        {36.5, 5, 1, "0,01"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(LiczbaKrotko(OdsetkiFaktury(p.podstawa, p.stawka, p.dni)), QString::fromUtf8(p.tekst))
            << p.podstawa << " " << p.stawka << " " << p.dni;
}

TEST(Odsetki, OneInvoiceCountsFromTheDayAfterTheDueDateAndNeverBelowZero)
{
    EXPECT_EQ(DniOdsetek(QDate(2024, 6, 11), QDate(2024, 7, 10)), 29);
    EXPECT_EQ(DniOdsetek(QDate(2024, 7, 11), QDate(2024, 7, 10)), 0);
    EXPECT_EQ(DniOdsetek(QDate(), QDate(2024, 7, 10)), 0);
}

TEST(Odsetki, ListRowsAddTheirRoundedInterestToTheTotal)
{
    const QDate doDnia(2024, 7, 10);
    // 30 and 15 days: 8.22 and 2.05.
    const SumaWezwania s =
        PoliczWezwanie({{1000.00, QDate(2024, 6, 10)}, {500.00, QDate(2024, 6, 25)}}, true, 10, doDnia);
    EXPECT_EQ(s.odsetki, (QList<double>{8.22, 2.05}));
    EXPECT_EQ(k7::floatToStrF(s.suma, k7::FloatFormat::Number, 18, 2), QStringLiteral("1 510,27"));
    EXPECT_EQ(KwotaSlownie(k7::floatToStrF(s.suma, k7::FloatFormat::Fixed, 18, 2), false),
              QStringLiteral("jeden tysiąc pięćset dziesięć zł 27/100"));

    // Not due yet, or nothing left: no interest and nothing added.
    const SumaWezwania zero =
        PoliczWezwanie({{100.00, QDate(2024, 7, 20)}, {0, QDate(2024, 6, 1)}}, true, 10, doDnia);
    EXPECT_EQ(zero.odsetki, (QList<double>{0, 0}));
    EXPECT_DOUBLE_EQ(zero.suma, 100.00);

    // Without interest the total is the sum of the rounded remaining amounts, and no row has interest.
    const SumaWezwania bez =
        PoliczWezwanie({{1000.004, QDate(2024, 6, 10)}, {0.005, QDate()}}, false, 10, doDnia);
    EXPECT_TRUE(bez.odsetki.isEmpty());
    EXPECT_DOUBLE_EQ(bez.suma, 1000.01);

    // The half-grosz of a row rounds away from zero: 36.50 at 5 % for one day.
    EXPECT_DOUBLE_EQ(OdsetkiWiersza(36.5, 5, 1), 0.01);
}

TEST(Odsetki, RateBoxKeepsDigitsAndOneKindOfSeparator)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"7.5", "7,5"}, {"7,5a", "7,5"}, {"12,", "12,"}, {"a", ""}, {" 1 1.25%", "11,25"}};
    for (const auto& [wpisane, czyste] : przypadki)
        EXPECT_EQ(OczyscStawke(QString::fromUtf8(wpisane)), QString::fromUtf8(czyste)) << wpisane;
    double s = 0;
    EXPECT_TRUE(CzytajStawke(QStringLiteral("11,25"), s));
    EXPECT_DOUBLE_EQ(s, 11.25);
    EXPECT_FALSE(CzytajStawke(QString(), s));
    EXPECT_FALSE(CzytajStawke(QStringLiteral(","), s));
}

TEST(Odsetki, APaymentLeavesChangeOrARemainder)
{
    using k7::Currency;
    struct P
    {
        double due, paid, remaining, change;
    } przypadki[] = {{150, 200, 0, 50}, {150, 150, 0, 0}, {150, 100, 50, 0}, {150, -50, 200, 0}};
    for (const P& p : przypadki) {
        const SkutekWplaty s = PoliczWplate(Currency::fromDouble(p.due), Currency::fromDouble(p.paid));
        EXPECT_DOUBLE_EQ(s.pozostalo.toDouble(), p.remaining) << p.paid;
        EXPECT_DOUBLE_EQ(s.reszta.toDouble(), p.change) << p.paid;
    }
}

} // namespace
