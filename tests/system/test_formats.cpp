#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace k7;

namespace {

class Formats : public ::testing::Test
{
protected:
    void SetUp() override { resetFormats(); }
    void TearDown() override { resetFormats(); }
};

struct FloatCase
{
    const char* format;
    double value;
    const char* expected;
};

TEST_F(Formats, FormatFloatPictures)
{
    const FloatCase cases[] = {
        {"#0.00", 12.5, "12,50"},
        {"#0.00", 0, "0,00"},
        {"#0.00", -0.001, "0,00"}, // rounds to zero: no minus sign
        {"#0.00", -3.456, "-3,46"},
        {"0.00", 2.675, "2,68"}, // the decimal the user sees decides, not the binary neighbour
        {"0.00", 1.005, "1,01"},
        {"0.00", -1.005, "-1,01"},
        {"#,##0.00", 1234567.891, "1 234 567,89"},
        {"#,##0.00", 999.999, "1 000,00"},
        {"#,##0.00", -1234.5, "-1 234,50"},
        {"#0.0000", 3.14159265, "3,1416"},
        {"#0.000", 7, "7,000"},
        {"#0.0", 0.05, "0,1"},
        {"#0", 2.5, "3"},
        {"#0", -2.5, "-3"},
        {"0", 0.4, "0"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"#0.##", 2.5, "2,5"},
        {"#0.##", 2, "2"},
        {"#,##0.####", 1234.56789, "1 234,5679"},
        {"#,##0.####", 1234, "1 234"},
        {"0.00 'zł'", 5, "5,00 zł"},
        {"0.00;(0.00);zero", -5, "(5,00)"},
        {"0.00;(0.00);zero", 0.001, "zero"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.00", 0.125, "0,13"},                       // a binary half
        {"#,##0.00", 100000000.005, "100 000 000,01"}, // the decimal half of a large amount
        {"#,##0.00", 123456789012.34, "123 456 789 012,34"},
        {"#,##0.00", 2e15 + 0.25, "2 000 000 000 000 000,00"}, // 15 significant digits
        {"0.00;(0.00)", -0.0, "(0,00)"},
        {"", 12.5, "12,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

TEST_F(Formats, SeparatorsComeFromTheSettingsObject)
{
    formats().decimalSeparator = QLatin1Char('.');
    formats().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(formatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(floatToStr(0.25), QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("0.25")), 0.25);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("1,234.5")), 1234.5);
    // The thousand separator is never a decimal mark.
    EXPECT_THROW(strToFloat(QStringLiteral("0,25")), EConvertError);
}

TEST_F(Formats, FloatToStrGeneral)
{
    const std::pair<double, const char*> cases[] = {
        {12.5, "12,5"},     {0.1 + 0.2, "0,3"}, {-7, "-7"},
        {0, "0"},           {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
        {0.0001, "0,0001"}, {0.00001, "1E-5"},  {1.5e-7, "1,5E-7"},
        {100, "100"},
    };
    for (const auto& [v, s] : cases)
        EXPECT_EQ(floatToStr(v), QString::fromUtf8(s)) << v;
}

TEST_F(Formats, FloatToStrFFixedNumberCurrency)
{
    EXPECT_EQ(floatToStrF(1234.5, FloatFormat::Fixed, 15, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(floatToStrF(1234.5, FloatFormat::Number, 15, 2), QStringLiteral("1 234,50"));
    EXPECT_EQ(floatToStrF(1234.5, FloatFormat::Currency, 15, 2), QStringLiteral("1 234,50 zł"));
    EXPECT_EQ(floatToStrF(-1234.5, FloatFormat::Currency, 15, 2), QStringLiteral("-1 234,50 zł"));
    EXPECT_EQ(floatToStrF(3.14159, FloatFormat::General, 5, 0), QStringLiteral("3,1416"));
    EXPECT_EQ(floatToStrF(4.5, FloatFormat::Exponent, 3, 2), QStringLiteral("4,50E+00"));
    formats().currencyString = QStringLiteral("EUR");
    formats().currencyDecimals = 4;
    EXPECT_EQ(currToStr(2.5), QStringLiteral("2,5000 EUR"));
}

TEST_F(Formats, RoundHalfAwayWorksOnTheVisibleDecimal)
{
    const std::tuple<double, int, double> cases[] = {
        {1.005, 2, 1.01},      {1.015, 2, 1.02},
        {-2.5, 0, -3},         {2.5, 0, 3},
        {0.285, 2, 0.29},      {1.255, 2, 1.26},
        {2.675, 2, 2.68},      {0.125, 2, 0.13},
        {123.4549, 2, 123.45}, {-0.005, 2, -0.01},
        {0.049999, 1, 0},      {1.45, 1, 1.5},
        {99.995, 2, 100},      {1234567.125, 2, 1234567.13},
        {0.00005, 4, 0.0001},
    };
    for (const auto& [v, n, r] : cases)
        EXPECT_EQ(roundHalfAway(v, n), r) << v << " at " << n;
}

TEST_F(Formats, RoundHalfAwayAgreesWithTheFormattedText)
{
    // The rounded number and the rounded text must never disagree, also for sums full of noise.
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53);
    };
    for (int i = 0; i < 20000; ++i) {
        const int n = i % 5;
        double v =
            i < 10000 ? (i - 5000) / 1000.0 + 0.0005 * (i % 3) : (next() - 0.5) * std::pow(10.0, i % 9);
        if (i % 7 == 0)
            v = 0.1 * (i % 100) + 0.2; // sums with representation noise
        const double r = roundHalfAway(v, n);
        EXPECT_EQ(r, strToFloat(floatToStrF(v, FloatFormat::Fixed, 15, n))) << v << " at " << n;
    }
}

TEST_F(Formats, StrToFloat)
{
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("  -3,25 ")), -3.25);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral(",5")), 0.5);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("1,5E3")), 1500);
    // A typed amount reads the same with a comma, a point and thousands apart.
    for (const char* same :
         {"1847,35", "1847.35", "1 847,35", "1\u00a0847,35", "1\u202f847.35", " 1 847,35 "})
        EXPECT_DOUBLE_EQ(strToFloat(QString::fromUtf8(same)), 1847.35) << same;
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("-1 234 567,5")), -1234567.5);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("999 000")), 999000);
    for (const char* bad : {"", "-", ",", ".", "1,2,3", "1.2.3", "1,847.35", "1.847,35", "18 47,35", "1 8470",
                            "1  847", "1 847 ,5", "1234 567", "abc", "12,5zł", "1E", "- 5"}) {
        double v = 99;
        EXPECT_FALSE(tryStrToFloat(QString::fromUtf8(bad), v)) << bad;
        EXPECT_EQ(v, 99);
    }
    try {
        strToFloat(QStringLiteral("x1"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("„x1” nie jest poprawną liczbą."));
        EXPECT_EQ(e.className(), QStringLiteral("EConvertError"));
    }
    EXPECT_DOUBLE_EQ(strToCurr(QStringLiteral("1,23456")), 1.2346);
}

// The reader of typed numbers takes what strToFloat takes of a person's text, and never an exponent.
TEST_F(Formats, TypedNumbers)
{
    const std::pair<const char*, double> good[] = {{"+5", 5},
                                                   {"1847,35", 1847.35},
                                                   {"1 847,35", 1847.35},
                                                   {"1\u202f847,35", 1847.35},
                                                   {"1\u00a0847.35", 1847.35},
                                                   {" -0,5 ", -0.5},
                                                   {",5", 0.5}};
    for (const auto& [t, v] : good) {
        double r = 99;
        EXPECT_TRUE(tryReadTypedNumber(QString::fromUtf8(t), r)) << t;
        EXPECT_DOUBLE_EQ(r, v) << t;
    }
    for (const char* bad :
         {"1e3", "1E3", "1e", "1,5e-2", "12a", "1,2,5", "1.847,35", "12 zł", "", " ", "+", "++5"}) {
        double r = 99;
        EXPECT_FALSE(tryReadTypedNumber(QString::fromUtf8(bad), r)) << bad;
        EXPECT_EQ(r, 99) << bad;
    }
}

TEST_F(Formats, TypedDates)
{
    struct P
    {
        const char* text;
        bool yearFirst;
        TypedDate result;
        QDate date;
    } cases[] = {
        {"18.11.2026", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"18-11-2026", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"18/11/2026", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"18 11 2026", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"2026-11-18", false, TypedDate::Date, QDate(2026, 11, 18)},
        {"2026.11.18", false, TypedDate::Date, QDate(2026, 11, 18)},
        {" 5.1.2027 ", true, TypedDate::Date, QDate(2027, 1, 5)},
        {"18112026", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"20261118", false, TypedDate::Date, QDate(2026, 11, 18)},
        {"18.11.26", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"26-11-18", true, TypedDate::Date, QDate(2026, 11, 18)},
        {"18-11-26", false, TypedDate::Date, QDate(2026, 11, 18)},
        {"29.02.2024", true, TypedDate::Date, QDate(2024, 2, 29)},
        {"31.02.2020", true, TypedDate::Impossible, {}},
        {"2020-02-31", true, TypedDate::Impossible, {}},
        {"29.02.2023", true, TypedDate::Impossible, {}},
        {"18.13.2026", true, TypedDate::Impossible, {}},
        {"00.11.2026", true, TypedDate::Impossible, {}},
        {"31022020", true, TypedDate::Impossible, {}},
        {"18.11.1850", true, TypedDate::Impossible, {}},
        {"18.11", true, TypedDate::NotADate, {}},
        {"18.11.", true, TypedDate::NotADate, {}},
        {"181126", true, TypedDate::NotADate, {}},
        {"18.11.2026.1", true, TypedDate::NotADate, {}},
        {"18..11.2026", true, TypedDate::NotADate, {}},
        {"18.11.202", true, TypedDate::NotADate, {}},
        {"18 lis 2026", true, TypedDate::NotADate, {}},
        {"", true, TypedDate::NotADate, {}},
    };
    for (const P& p : cases) {
        QDate d;
        EXPECT_EQ(readTypedDate(QString::fromLatin1(p.text), p.yearFirst, d), p.result) << p.text;
        if (p.result == TypedDate::Date)
            EXPECT_EQ(d, p.date) << p.text;
    }
}

TEST_F(Formats, StrToInt)
{
    const std::pair<const char*, int> good[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {" 12", 12},
        {"12 ", 12},
        {"  -7  ", -7},
        {"$1F", 31},
        {"$00000000FF", 255},
        {"0x1f", 31},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
    };
    for (const auto& [t, v] : good)
        EXPECT_EQ(strToInt(QString::fromLatin1(t)), v) << t;
    for (const char* bad : {"", "  ", "1 2", "1.5", "2147483648", "x", "$", "0x", "--1", "1-2", "$100000000",
                            "$FFFFFFFFFFFFFFFF", "0xFFFFFFFFFFFFFFFF"})
        EXPECT_THROW(strToInt(QString::fromLatin1(bad)), EConvertError) << bad;
    EXPECT_EQ(strToIntDef(QStringLiteral("abc"), 9), 9);
}

TEST_F(Formats, FormatDateTimeTokens)
{
    const QDateTime t(QDate(2014, 3, 5), QTime(9, 7, 3, 45));
    const std::pair<const char*, const char*> cases[] = {
        {"d/m/yy", "5-3-14"}, // "/" is the date separator of the settings
        {"dd.mm.yyyy", "05.03.2014"},
        {"yyyy-mm-dd", "2014-03-05"},
        {"DD-MM-YY", "05-03-14"},
        {"d mmmm yyyy", "5 marzec 2014"},
        {"mmm", "mar"},
        {"dddd", "środa"},
        {"ddd", "śr."},
        {"hh:nn:ss", "09:07:03"},
        {"h:mm", "9:07"}, // m after an hour means minutes
        {"zzz", "045"},
        {"'rok' yyyy", "rok 2014"},
        {"ddddd", "2014-03-05"},
        {"yyy", "2014"},
    };
    for (const auto& [f, s] : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(f), t), QString::fromUtf8(s)) << f;
    EXPECT_EQ(dateToStr(QDate(2000, 1, 1)), QStringLiteral("2000-01-01"));
}

TEST_F(Formats, StrToDate)
{
    EXPECT_EQ(strToDate(QStringLiteral("2014-03-05")), QDate(2014, 3, 5));
    EXPECT_EQ(strToDate(QStringLiteral(" 2014-3-5 ")), QDate(2014, 3, 5));
    EXPECT_EQ(strToDate(QStringLiteral("3-5")), QDate(QDate::currentDate().year(), 3, 5));
    for (const char* bad :
         {"", "2014-02-30", "2014/03/05", "05.03.2014", "2014-03-05 x", "abc", "2014-13-01"})
        EXPECT_THROW(strToDate(QString::fromLatin1(bad)), EConvertError) << bad;
    formats().shortDateFormat = QStringLiteral("dd.mm.yyyy");
    formats().dateSeparator = QLatin1Char('.');
    EXPECT_EQ(strToDate(QStringLiteral("05.03.2014")), QDate(2014, 3, 5));
    EXPECT_EQ(dateToStr(QDate(2014, 3, 5)), QStringLiteral("05.03.2014"));
}

} // namespace
