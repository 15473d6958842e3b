// The arithmetic of the supplementary documents on its own: the interest of a demand for one invoice
// and per row of a list, the rate box's cleaning, and what a cash payment leaves.

#include "documents/Odsetki.h"
#include "documents/WezwanieDruk.h"

#include "common/Util.h"
#include "platform/system/Formats.h"

#include <gtest/gtest.h>

namespace {

struct Przypadek
{
    double kwota, stawka;
    QDate termin, doDnia;
    int dni;
    const char* odsetki;
};

// The one routine both forms of the demand use: days of delay from the due date to the to-date, the
// interest rounded once to the grosz.
TEST(Odsetki, DaysOfDelayRunFromTheDueDateToTheToDate)
{
    const Przypadek przypadki[] = {
        // Due 24.11, to 16.12: 22 days, in the one-invoice form as in the list.
        {1000.00, 10, QDate(2026, 11, 24), QDate(2026, 12, 16), 22, "6,03"},
        {1000.00, 10, QDate(2024, 6, 10), QDate(2024, 7, 10), 30, "8,22"},
        {250, 8, QDate(2024, 1, 1), QDate(2024, 2, 15), 45, "2,47"},
        {1234.56, 11.25, QDate(2024, 1, 1), QDate(2024, 4, 10), 100, "38,05"},
        {500, 7.5, QDate(2023, 3, 1), QDate(2024, 2, 29), 365, "37,5"},
        // Exactly half a grosz goes up: 36,50 at 5 % for one day.
        {36.5, 5, QDate(2024, 6, 10), QDate(2024, 6, 11), 1, "0,01"},
        // Paid on the due date, not due yet, no due date: no delay.
        {1000, 10, QDate(2024, 7, 10), QDate(2024, 7, 10), 0, "0"},
        {1000, 10, QDate(2024, 7, 11), QDate(2024, 7, 10), 0, "0"},
        {1000, 10, QDate(), QDate(2024, 7, 10), 0, "0"},
    };
    for (const Przypadek& p : przypadki) {
        const OdsetkiZwloki o = Odsetki(p.kwota, p.stawka, p.termin, p.doDnia);
        EXPECT_EQ(o.dni, p.dni) << p.termin.toString().toStdString();
        EXPECT_EQ(LiczbaKrotko(o.kwota), QString::fromUtf8(p.odsetki)) << p.termin.toString().toStdString();
    }
    // The list form on the same dates states the same days' interest.
    const SumaWezwania s = PoliczWezwanie({{1000.00, QDate(2026, 11, 24)}}, true, 10, QDate(2026, 12, 16));
    EXPECT_EQ(s.odsetki, QList<double>{6.03});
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
}

TEST(Odsetki, TheRateIsReadAsTypedOrNotAtAll)
{
    const std::pair<const char*, double> czytelne[] = {{"11,25", 11.25}, {"7.5", 7.5}, {" 10 ", 10}};
    for (const auto& [wpisane, stawka] : czytelne) {
        double s = 0;
        EXPECT_TRUE(CzytajStawke(QString::fromUtf8(wpisane), s)) << wpisane;
        EXPECT_DOUBLE_EQ(s, stawka) << wpisane;
    }
    // Never the number a text starts with.
    for (const char* wpisane : {"12a", "1e3", "1,2,5", ",", "", "7,5 %"}) {
        double s = -1;
        EXPECT_FALSE(CzytajStawke(QString::fromUtf8(wpisane), s)) << wpisane;
    }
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
