// The register's rules without a window: period presets on a given day, the delete question's plural,
// the advance chain walk, the order of clicked titles, the amount box and literal LIKE patterns.

#include "register/ListyRejestru.h"

#include <gtest/gtest.h>

namespace {

// One row of the preset table. The end date is named do_ because do is a C++ keyword, and opis
// only labels a failed check.
struct Preset
{
    const char* opis;
    int indeks;
    QDate dzis, od, do_;
};

TEST(OkresZPresetu, GivesThePeriodOfEachPresetOnTheDay)
{
    // Weeks run Monday to Sunday. Sunday 9 June 2024 is the special row: index 2 gives 10 to 16
    // June, the week about to start, while index 6 on Wednesday 12 June gives 3 to 9 June. The
    // January and February rows make the previous month and quarter cross into 2023.
    const Preset przypadki[] = {
        {"today", 1, QDate(2024, 6, 12), QDate(2024, 6, 12), QDate(2024, 6, 12)},
        {"this week on a Sunday is the following Monday to Sunday", 2, QDate(2024, 6, 9), QDate(2024, 6, 10),
         QDate(2024, 6, 16)},
        {"this week on a Monday", 2, QDate(2024, 6, 10), QDate(2024, 6, 10), QDate(2024, 6, 16)},
        {"previous week", 6, QDate(2024, 6, 12), QDate(2024, 6, 3), QDate(2024, 6, 9)},
        {"this month in a leap February", 3, QDate(2024, 2, 15), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"previous month in January", 7, QDate(2024, 1, 20), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {"this quarter", 4, QDate(2024, 11, 3), QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {"previous quarter in February", 8, QDate(2024, 2, 15), QDate(2023, 10, 1), QDate(2023, 12, 31)},
        {"this year", 5, QDate(2024, 6, 12), QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"previous year", 9, QDate(2024, 6, 12), QDate(2023, 1, 1), QDate(2023, 12, 31)},
    };
    for (const Preset& p : przypadki) {
        const auto okres = OkresZPresetu(p.indeks, p.dzis);
        // A fatal check, because the next two lines dereference the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(okres.has_value()) << p.opis;
        EXPECT_EQ(okres->first, p.od) << p.opis;
        EXPECT_EQ(okres->second, p.do_) << p.opis;
    }
    EXPECT_FALSE(OkresZPresetu(0, QDate(2024, 6, 12))) << "Inne keeps the dates";
}

TEST(OkresZPresetu, AllCoversTodayAndLaterYears)
{
    const auto okres = OkresZPresetu(10, QDate(2026, 12, 14));
    ASSERT_TRUE(okres);
    // The bounds are inequalities, so the range may be wider than 1990 to 2100 but not narrower.
    EXPECT_LE(okres->first, QDate(1990, 1, 1));
    EXPECT_GE(okres->second, QDate(2100, 12, 31));
}

TEST(PytanieUsuniecia, FollowsThePolishPlural)
{
    const std::pair<int, const char*> przypadki[] = {
        {1, "Czy na pewno usunąć wybraną pozycję ?"},
        {2, "Czy na pewno usunąć 2 wybrane pozycje ?"},
        {4, "Czy na pewno usunąć 4 wybrane pozycje ?"},
        {5, "Czy na pewno usunąć 5 wybranych pozycji ?"},
        {12, "Czy na pewno usunąć 12 wybranych pozycji ?"},
        {22, "Czy na pewno usunąć 22 wybranych pozycji ?"},
    };
    for (const auto& [n, tekst] : przypadki)
        EXPECT_EQ(PytanieUsuniecia(n), QString::fromUtf8(tekst)) << n;
}

TEST(SumaZaliczek, AddsTheEarlierAdvancesAndEndsOnALoop)
{
    // 3 -> 2 -> 1 -> (empty)
    QMap<QString, std::pair<double, QString>> z{
        {"1/ZAL", {100, ""}}, {"2/ZAL", {200, "1/ZAL"}}, {"3/ZAL", {300, "2/ZAL"}}};
    // Stands in for the database lookup: a number gives its paid amount and the number of the
    // advance before it. An unknown number gives nullopt, which ends the walk.
    auto wiersz = [&](const QString& nr) -> std::optional<std::pair<double, QString>> {
        if (!z.contains(nr))
            return std::nullopt;
        return z[nr];
    };
    // The starting advance counts too: 200 of 2/ZAL plus 100 of 1/ZAL.
    EXPECT_DOUBLE_EQ(SumaZaliczek("2/ZAL", wiersz), 300);
    EXPECT_DOUBLE_EQ(SumaZaliczek("", wiersz), 0);
    EXPECT_DOUBLE_EQ(SumaZaliczek("9/ZAL", wiersz), 0);
    // A stored chain that leads back to itself ends after one round.
    z["1/ZAL"].second = "2/ZAL";
    // The chain is now 2 -> 1 -> 2. Each amount is added once, so the sum is still 300 and the
    // walk stops.
    EXPECT_DOUBLE_EQ(SumaZaliczek("2/ZAL", wiersz), 300);
}

TEST(PorzadekTytulu, MapsTitlesToTheirOrder)
{
    // The first argument is the sub-tab index, so one title can mean different orders: "Data
    // wyst." sorts list 0 by date and number, but list 1 by the plain column.
    EXPECT_EQ(PorzadekTytulu(0, "Data wyst."), QString(PorzadekDatyINumeru));
    EXPECT_EQ(PorzadekTytulu(1, "Data wyst."), QString("data_wyst"));
    EXPECT_EQ(PorzadekTytulu(0, "Waluta "), QString("waluta"));
    EXPECT_FALSE(PorzadekTytulu(0, "Waluta")) << "the basic list compares titles exactly";
    EXPECT_FALSE(PorzadekTytulu(2, "Waga"));
    EXPECT_EQ(PorzadekTytulu(4, "Przyczyna korekty"), QString(" lower(przycz_kor) "));
    EXPECT_EQ(SortowanieKPZTytulu("Kwota"), 2);
    EXPECT_EQ(SortowanieZakupowychZTytulu("Sprzedawca"), 3);
    EXPECT_FALSE(SortowanieZakupowychZTytulu("Kurs [zł]"));
}

TEST(Filtry, AmountsAndPatternsAreTakenLiterally)
{
    EXPECT_EQ(KwotaFiltra("1 234,50"), 1234.5);
    EXPECT_FALSE(KwotaFiltra("abc"));
    // The typed text is 50%_a\b. A backslash goes before the %, the _ and the backslash itself,
    // and only the outer two % remain wildcards.
    EXPECT_EQ(WzorzecZawiera("50%_a\\b"), QString("%50\\%\\_a\\\\b%"));
    // Kind 0 is a real kind, so "no condition" must be an empty optional rather than 0.
    EXPECT_EQ(RodzajZFiltra("fakt. VAT"), 0);
    EXPECT_EQ(RodzajZFiltra("fakt. VAT marża"), 2);
    EXPECT_FALSE(RodzajZFiltra("wszystkie"));

    FiltrFaktur f;
    f.wlaczony = true;
    f.od = QDate(2024, 1, 1);
    f.do_ = QDate(2024, 1, 31);
    f.kontrahent = "O'Brien";
    const ZapytanieSql z = ZapytanieFaktur(f, "netto");
    EXPECT_FALSE(z.sql.contains("O'Brien")) << "typed values never enter the text";
    // The name travels as a bound parameter, so its apostrophe needs no escaping.
    EXPECT_EQ(z.parametry.value("KONTRAHENT").toString(), QString("O'Brien"));
    EXPECT_TRUE(z.sql.endsWith(" ORDER BY netto"));
}

} // namespace
