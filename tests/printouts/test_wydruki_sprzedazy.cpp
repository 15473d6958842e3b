// Every form of the slip, advance and RR kinds on documents at the edges: no lines, lines over several
// pages with their column headings on each, and a name longer than any column.

#include "printouts/sprzedaz_fixture.h"

namespace {

class Krance : public wydruktest::Sprzedaz, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        rodzaj(GetParam());
    }
};

TEST_P(Krance, NoLinesPrintsHeaderPartiesAndTotals)
{
    linie({});
    const k7::report::Document& d = podglad();
    ASSERT_GE(d.pageCount(), 1);
    EXPECT_TRUE(d.allText().contains(QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.")));
    EXPECT_TRUE(drukuje("QRLabel11")) << "column headings";
    EXPECT_FALSE(drukuje("QRDBText5"));
}

TEST_P(Krance, TwoHundredLinesBreakPagesAndRepeatTheHeadings)
{
    wieleLinii(200);
    const k7::report::Document& d = podglad();
    ASSERT_GE(d.pageCount(), 3);
    for (const k7::report::Page& p : d.pages) {
        if (p.itemsOf(QStringLiteral("QRDBText5")).empty())
            continue;
        EXPECT_NE(p.item(QStringLiteral("QRLabel11")), nullptr) << "page " << p.number;
    }
    const QStringList nazwy = teksty("QRDBText5");
    ASSERT_EQ(nazwy.size(), 200);
    EXPECT_EQ(nazwy.first(), QStringLiteral("Towar 1"));
    EXPECT_EQ(nazwy.last(), QStringLiteral("Towar 200"));
}

TEST_P(Krance, ThreeHundredCharacterNameWrapsInItsColumn)
{
    const std::string dluga(300, 'x');
    std::string nazwa;
    for (int i = 0; i < 30; ++i)
        nazwa += "Łódź " + std::to_string(i) + " ";
    nazwa.resize(300);
    linie({{nazwa.c_str(), 1, 10, "23"}, {dluga.c_str(), 2, 5, "8"}});
    const k7::report::Document& d = podglad();
    const auto linie = d.item(QStringLiteral("QRDBText5"));
    ASSERT_NE(linie, nullptr);
    EXPECT_GT(linie->lines.size(), 2) << "the name wraps";
    EXPECT_TRUE(d.allText().contains(QStringLiteral("Łódź 0")));
}

INSTANTIATE_TEST_SUITE_P(Rodzaje, Krance,
                         ::testing::Values("faktura VAT z przelewem", "faktura zaliczkowa", "VAT RR",
                                           "VAT RR fundusz"));

} // namespace
