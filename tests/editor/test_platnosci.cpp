// Payment terms, the paid amount as typed, and the currency list of waluty.ini.

#include "editor/Platnosci.h"
#include "platform/settings/IniFile.h"
#include "shell/MainFaktury.h"
#include "support/ProgramFolder.h"

#include <QFile>

#include <utility>

namespace {

using S = TerminPlatnosci::Skutek;

// Today and the issue date lie two days apart so that each result shows which one was the base.
// Day counts run from the issue date: 28 January plus 14 days is 11 February, and plus 30 is 27
// February. "Dzisiaj" alone gives today's date.
TEST(Termin, Table)
{
    const QDate dzis(2024, 1, 30), wyst(2024, 1, 28);
    struct
    {
        const char* termin;
        S skutek;
        QDate data;
    } przypadki[] = {
        {"14 dni", S::NowaData, QDate(2024, 2, 11)},
        {"14dni", S::NowaData, QDate(2024, 2, 11)},
        {" 14   dni ", S::NowaData, QDate(2024, 2, 11)},
        {"dni", S::NowaData, wyst},
        {"abc dni", S::BezZmian, {}},
        {"30", S::NowaData, QDate(2024, 2, 27)},
        {"1 dzień", S::NowaData, QDate(2024, 1, 29)},
        {"tydzień", S::Blad, {}},
        {"", S::BezZmian, {}},
        {"Inne", S::DataWybierana, {}},
        {"Dzisiaj", S::NowaData, dzis},
        {"Zgodnie z umową", S::NowaData, wyst},
        {"W dniu dostawy", S::NowaData, wyst},
    };
    // "dni" without a figure counts as zero days and gives the issue date itself, "abc dni"
    // changes nothing, and "tydzień" is reported as an error.
    for (auto& p : przypadki) {
        const TerminPlatnosci t = WyliczTerminPlatnosci(QString::fromUtf8(p.termin), dzis, wyst);
        EXPECT_EQ(t.skutek, p.skutek) << p.termin;
        // The other outcomes carry no expected date in the table, so only the outcome is compared
        // for them.
        if (p.skutek == S::NowaData)
            EXPECT_EQ(t.data, p.data) << p.termin;
    }
}

// Spaces, plain or non-breaking, may group thousands, and both comma and point work as the decimal
// sign. Empty or unreadable text gives 0.
TEST(Wplacono, TypedAmounts)
{
    EXPECT_DOUBLE_EQ(KwotaZTekstu(QStringLiteral("1 234,50")), 1234.5);
    EXPECT_DOUBLE_EQ(KwotaZTekstu(QStringLiteral("1\u00a0234,50")), 1234.5);
    EXPECT_DOUBLE_EQ(KwotaZTekstu(QStringLiteral("12.50")), 12.5); // once read as 12
    EXPECT_DOUBLE_EQ(KwotaZTekstu(QString()), 0);
    EXPECT_DOUBLE_EQ(KwotaZTekstu(QStringLiteral("abc")), 0);
    // An overpayment leaves nothing to pay rather than -50.
    EXPECT_DOUBLE_EQ(Pozostalo(100, 150, 0), 0);
    // The third amount is deducted along with the second: 100 - 40 - 10 = 50.
    EXPECT_DOUBLE_EQ(Pozostalo(100, 40, 10), 50);
    EXPECT_DOUBLE_EQ(Pozostalo(100, 99.996, 0), 0); // 0.004 is no debt
    EXPECT_TRUE(KwotaZerowa(0.004));
    EXPECT_FALSE(KwotaZerowa(0.01));
}

TEST(Waluty, ReadAndWriteBack)
{
    k7test::ProgramFolder folder;
    const QString plik = folder.filePath(QStringLiteral("waluty.ini"));
    // A missing file gives an empty result, which callers can tell from a table that was read.
    EXPECT_FALSE(WczytajPlikWalut(plik));
    {
        // The block ends the writer's life before WczytajPlikWalut opens the same path.
        k7::IniFile ini(plik);
        // Ilosc is the highest section number, not the number of entries: 2 makes the reader take
        // sections 0, 1 and 2, hence the three entries expected below. Section 0 is left out on
        // purpose to show its defaults.
        ini.writeInteger("Ogolne", "Ilosc", 2);
        ini.writeString("Ogolne", "Data", "2024-03-05");
        ini.writeString("1", "Kod", "EUR");
        ini.writeString("1", "Kurs", "4,31234");
        ini.writeString("2", "Kod", "HUF");
        ini.writeInteger("2", "Przelicznik", 100);
        ini.writeString("2", "Kurs", "nic");
    }
    const auto t = WczytajPlikWalut(plik);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->data, "2024-03-05");
    ASSERT_EQ(t->kursy.size(), 3u);
    EXPECT_EQ(t->kursy[0].kod, "PLN"); // a missing section takes the defaults
    EXPECT_EQ(t->kursy[0].przelicznik, 1);
    EXPECT_EQ(t->kursy[1].kod, "EUR");
    EXPECT_EQ(TekstKursu(t->kursy[1].kurs), "4,3123"); // the four decimals a document stores
    EXPECT_EQ(TekstKursu(312.1234), "312,1234");       // not five significant digits: 312,12
    EXPECT_EQ(t->kursy[2].przelicznik, 100);
    // The unreadable rate "nic" becomes 0 and its entry stays in the list.
    EXPECT_EQ(t->kursy[2].kurs, 0.0f);

    // Entry 0, the home currency, refuses a new rate, and so does text that is not a number for
    // entry 1. Reading the file again afterwards proves that the accepted rate was stored.
    EXPECT_FALSE(ZapiszKursWaluty(plik, 0, QStringLiteral("2")));
    EXPECT_FALSE(ZapiszKursWaluty(plik, 1, QStringLiteral("abc")));
    EXPECT_TRUE(ZapiszKursWaluty(plik, 1, QStringLiteral("4,5")));
    EXPECT_FLOAT_EQ(WczytajPlikWalut(plik)->kursy[1].kurs, 4.5f);
}

TEST(Waluty, WithoutAUsableTableTheLastGoodCodesOrTheUsualOnesWaitForATypedRate)
{
    k7test::ProgramFolder folder;
    const QString plik = folder.filePath(QStringLiteral("waluty.ini"));
    // Joins code and rate, so one comparison covers the order, the codes and the zero that stands
    // for a rate still to be typed.
    const auto kody = [](const TabelaWalut& t) {
        QStringList k;
        for (const _kurs_waluty& w : t.kursy)
            k << w.kod + QLatin1Char('=') + QString::number(double(w.kurs));
        return k;
    };
    // No file: the currencies a business uses, without rates; nothing is written for a typed one.
    EXPECT_EQ(kody(WalutyBezKursow(plik)), (QStringList{"PLN=1", "EUR=0", "USD=0", "GBP=0", "CHF=0"}));
    EXPECT_FALSE(ZapiszKursWaluty(plik, 1, QStringLiteral("4,3")));
    EXPECT_FALSE(QFile::exists(plik));
    // A download that found no currency left the last good table's sections behind its Ilosc 0.
    {
        k7::IniFile ini(plik);
        ini.writeInteger("Ogolne", "Ilosc", 0);
        for (const auto& [s, k] : {std::pair{"1", "EUR"}, std::pair{"2", "HUF"}, std::pair{"3", "JPY"}}) {
            ini.writeString(s, "Kod", k);
            ini.writeString(s, "Kurs", "4,1");
        }
    }
    // With Ilosc 0 the normal reader sees PLN alone, while WalutyBezKursow goes past the count and
    // collects the codes from the sections, dropping their 4,1.
    ASSERT_EQ(WczytajPlikWalut(plik)->kursy.size(), 1u);
    EXPECT_EQ(kody(WalutyBezKursow(plik)), (QStringList{"PLN=1", "EUR=0", "HUF=0", "JPY=0"}))
        << "their old rates are not offered as today's";
}

// A count the file does not back (garbage, negative, or the largest integer) reads the sections there are.
TEST(Waluty, CountBeyondTheSectionsIsIgnored)
{
    k7test::ProgramFolder folder;
    const QString plik = folder.filePath(QStringLiteral("waluty.ini"));
    struct P
    {
        // Kept as text because some rows hold a count that is no valid integer.
        const char* ilosc;
        size_t pozycje;
    };
    // Sections 1, 2 and 7 exist. The largest integer yields PLN, EUR and USD and stops at the gap,
    // so 7 is not reached. Text and a value too big for an integer act like 0 and leave PLN, -5
    // leaves not even that, and 1 gives PLN and EUR.
    for (const P& p : {P{"2147483647", 3}, P{"-5", 0}, P{"abc", 1}, P{"99999999999", 1}, P{"1", 2}}) {
        folder.writeFile(
            QStringLiteral("waluty.ini"),
            QByteArray("[Ogolne]\r\nIlosc=") + p.ilosc +
                "\r\n[1]\r\nKod=EUR\r\nKurs=4,5\r\n[2]\r\nKod=USD\r\nKurs=4\r\n[7]\r\nKod=X\r\n");
        const auto tabela = WczytajPlikWalut(plik);
        // Even the row with no entries must return a table, since the file itself exists.
        ASSERT_TRUE(tabela);
        EXPECT_EQ(tabela->kursy.size(), p.pozycje) << p.ilosc;
    }
}

} // namespace
