// Page layout of small synthetic reports: band order, page breaks, keep-together, alignment to the
// page foot, stretching, the generation protocol and its events.

#include "report_fixture.h"

#include "platform/report/MemoryRows.h"
#include "platform/report/Report.h"
#include "platform/system/Exception.h"

#include <QBarSeries>
#include <QLineSeries>
#include <QBarSet>
#include <QChart>
#include <QStringList>

#include <gtest/gtest.h>

using namespace k7::report;
using k7test::ReportDb;

namespace {

// A4, 10 mm margins: the sheet in layout pixels and the printable area's top and bottom.
constexpr double kPx = 96.0 / 25.4;
// About 37.8 pixels. Band positions are measured from the edge of the sheet, not from the margin.
constexpr double kTop = 10 * kPx;
// The 297 mm sheet less its 10 mm bottom margin, about 1084.7 pixels. That leaves some 1047 pixels
// between the margins, the figure that decides every page break below.
constexpr double kBottom = 287 * kPx;

// Gives -1 for a band that is not on the page. No expected position is negative, so a missing band
// fails the comparison instead of dereferencing a null pointer.
double topOf(const Page& p, const QString& band)
{
    const BandPlacement* b = p.band(band);
    return b ? b->top : -1.0;
}

// One entry for each placement of the element on the page, so for an element of a detail band the
// size of the list is also the number of rows printed there.
QStringList texts(const Page& p, const QString& element)
{
    QStringList out;
    for (const PageItem* i : p.itemsOf(element))
        out << i->text;
    return out;
}

// Page header, a detail band over the data set and a page footer with "Strona n/N".
struct ListReport
{
    // A null data set is allowed here: the caller can give the band and its field rows held in
    // memory afterwards, before prepare().
    explicit ListReport(k7::db::DataSet* rows)
    {
        ph.setHeight(30);
        det.setHeight(40);
        det.setDataSet(rows);
        lp.setGeometry(0, 2, 40, 16);
        lp.setDataSet(rows);
        lp.setDataField(QStringLiteral("LP"));
        pf.setHeight(30);
        label.setAlignment(Qt::AlignRight);
        label.setGeometry(600, 5, 100, 16);
        // The caption is set at the start of each page, before the footer is placed. The handler
        // keeps a pointer to this object, so a ListReport must not be copied or moved once built.
        r.setStartPage([this](Report& rep) {
            started << rep.pageNumber();
            label.setCaption(QStringLiteral("Strona %1/%2").arg(rep.pageNumber()).arg(liczba_stron));
        });
    }
    // The report comes first because the bands take its address when they are constructed, and the
    // elements take the address of their band. Destruction runs the other way, so each owner
    // outlives what refers to it.
    Report r;
    Band ph{&r, QStringLiteral("ph"), BandType::PageHeader};
    Band det{&r, QStringLiteral("det"), BandType::Detail};
    DBText lp{&det, QStringLiteral("lp")};
    Band pf{&r, QStringLiteral("pf"), BandType::PageFooter};
    Label label{&pf, QStringLiteral("label")};
    int liczba_stron = 0;
    QList<int> started;
};

TEST(Layout, SixtyRowsBreakIntoPagesWithTheFooterOnEach)
{
    auto rows = ReportDb::instance().rows(60);
    ListReport f(rows.get());
    // The page footer and the page header take 30 pixels each, which leaves about 986.9 for rows:
    // 24.67 rows of 40, cut to 24. Sixty rows then fall into pages of 24, 24 and 12.
    const int perPage = int((kBottom - 30 - (kTop + 30)) / 40);
    ASSERT_EQ(perPage, 24);

    // The count is assigned only after prepare() returns, so the footers of this first pass still
    // read "Strona 1/0". The total can be printed only by preparing a second time.
    f.liczba_stron = f.r.prepare();
    EXPECT_EQ(f.liczba_stron, 3);
    EXPECT_EQ(f.started, (QList<int>{1, 2, 3}));

    // The print run sees the page count and numbers its pages from 1 again.
    f.started.clear();
    ASSERT_EQ(f.r.prepare(), 3);
    EXPECT_EQ(f.started, (QList<int>{1, 2, 3}));
    const Document& d = f.r.document();
    // Runs on across the pages, so a row lost or printed twice at a page break shows up as a wrong
    // number.
    int expected = 1;
    for (int n = 1; n <= 3; ++n) {
        const Page& p = d.page(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(texts(p, QStringLiteral("label")), QStringList{QStringLiteral("Strona %1/3").arg(n)});
        EXPECT_NEAR(topOf(p, QStringLiteral("ph")), kTop, 0.01);
        EXPECT_NEAR(topOf(p, QStringLiteral("pf")), kBottom - 30, 0.01);
        const QStringList lps = texts(p, QStringLiteral("lp"));
        EXPECT_EQ(lps.size(), n < 3 ? perPage : 60 - 2 * perPage);
        for (const QString& lp : lps)
            EXPECT_EQ(lp.toInt(), expected++);
        for (const BandPlacement& b : p.bands) {
            if (b.band == QLatin1String("det")) {
                // The last row must end above the footer, not merely above the margin; the 0.01
                // allows for rounding in the sums of heights.
                EXPECT_LE(b.top + b.height, kBottom - 30 + 0.01);
            }
        }
    }
    // The data set is back on the row it was on.
    EXPECT_EQ(rows->recNo(), 1);
}

// Rows held in memory print as the same rows of a data set do: the same pages, the same texts, the rows
// of a block kept together counted, an empty set that prints nothing when told so.
TEST(Layout, RowsInMemoryPrintAsTheDataSetsRowsDo)
{
    auto rows = ReportDb::instance().rows(60);
    ListReport zBazy(rows.get());
    ASSERT_EQ(zBazy.r.prepare(), 3);

    MemoryRows pamiec({QStringLiteral("LP"), QStringLiteral("NAZWA")});
    for (int i = 1; i <= 60; ++i)
        pamiec.append({QString::number(i), QStringLiteral("Pozycja %1 żółć").arg(i)});
    // A position other than the first, so that the check after prepare() proves the rows were put
    // back where they stood and not just rewound.
    pamiec.setCurrent(4);
    ListReport zPamieci(nullptr);
    zPamieci.det.setRows(&pamiec);
    zPamieci.lp.setRows(&pamiec);
    // Lower case on purpose: the column was declared as LP, and field names are matched without
    // regard to case.
    zPamieci.lp.setDataField(QStringLiteral("lp"));
    ASSERT_EQ(zPamieci.r.prepare(), 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(texts(zPamieci.r.document().page(n), QStringLiteral("lp")),
                  texts(zBazy.r.document().page(n), QStringLiteral("lp")));
    EXPECT_EQ(pamiec.current(), 4);

    // Five rows kept together with their header and footer move to the next page as a block.
    MemoryRows piec({QStringLiteral("LP")});
    for (int i = 1; i <= 5; ++i)
        piec.append({QString::number(i)});
    Report r;
    Band title{&r, QStringLiteral("title"), BandType::Title};
    Band gh{&r, QStringLiteral("gh"), BandType::GroupHeader};
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    Band gf{&r, QStringLiteral("gf"), BandType::GroupFooter};
    // Leaves about 147 pixels, while the block needs 20 + 5 * 40 + 25 = 245. It fits on an empty
    // page, so the whole of it moves.
    title.setHeight(900);
    gh.setHeight(20);
    sd.setHeight(40);
    sd.setRows(&piec);
    sd.setHeaderBand(&gh);
    sd.setFooterBand(&gf);
    gf.setHeight(25);
    sd.setKeepRowsTogether(true);
    ASSERT_EQ(r.prepare(), 2);
    EXPECT_EQ(r.document().page(2).bandNames(), (QStringList{"gh", "sd", "sd", "sd", "sd", "sd", "gf"}));

    piec.clear();
    // With no rows and this flag off, the header and footer go together with the rows. Only the
    // title is left, and the second page disappears.
    sd.setPrintIfEmpty(false);
    ASSERT_EQ(r.prepare(), 1);
    EXPECT_EQ(r.document().page(1).bandNames(), (QStringList{"title"}));

    // A column the rows do not have fails as a missing field does.
    piec.append({QStringLiteral("1")});
    // text() takes only a column name and reads the current row, so the row is chosen first.
    piec.setCurrent(0);
    EXPECT_EQ(piec.text(QStringLiteral("lp")), QStringLiteral("1"));
    EXPECT_THROW(piec.text(QStringLiteral("NAZWA")), k7::Exception);
}

TEST(Layout, ChildBandsFollowTheirParentAlsoWhenAParentIsOff)
{
    struct Case
    {
        const char* off;
        QStringList printed;
    };
    const Case cases[] = {
        {"", {"T", "C1", "C2", "C3"}},
        {"C1", {"T", "C2", "C3"}},
        {"T", {"C1", "C2", "C3"}},
        {"C3", {"T", "C1", "C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        Report r;
        Band t{&r, QStringLiteral("T"), BandType::Title};
        Band c1{&r, QStringLiteral("C1"), BandType::Child};
        Band c2{&r, QStringLiteral("C2"), BandType::Child};
        Band c3{&r, QStringLiteral("C3"), BandType::Child};
        // The bands form a chain, each the child of the one before, not three children of T.
        // Switching off a link in the middle therefore tests that its own children are still
        // reached.
        c1.setParentBand(&t);
        c2.setParentBand(&c1);
        c3.setParentBand(&c2);
        t.setHeight(50);
        c1.setHeight(30);
        c2.setHeight(20);
        c3.setHeight(10);
        if (Band* b = r.band(QString::fromLatin1(c.off)))
            b->setEnabled(false);
        ASSERT_EQ(r.prepare(), 1);
        const Page& p = r.document().page(1);
        // With C1 off, T starts at about 37.8, C2 at 87.8 and C3 at 107.8: C2 takes the place C1
        // would have had.
        EXPECT_EQ(p.bandNames(), c.printed);
        // Each band starts where the one before it ended: a disabled band takes no room.
        double y = kTop;
        for (const BandPlacement& b : p.bands) {
            EXPECT_NEAR(b.top, y, 0.01) << b.band.toStdString();
            y += b.height;
        }
    }
}

TEST(Layout, FlaggedGroupHeaderIsRepeatedOnEveryPage)
{
    auto rows = ReportDb::instance().rows(60);
    Report r;
    Band title{&r, QStringLiteral("title"), BandType::Title};
    Band gh{&r, QStringLiteral("gh"), BandType::GroupHeader};
    Band heads{&r, QStringLiteral("heads"), BandType::Child};
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    DBText lp{&sd, QStringLiteral("lp")};
    Band gf{&r, QStringLiteral("gf"), BandType::GroupFooter};
    title.setHeight(100);
    gh.setHeight(20);
    heads.setHeight(15);
    // The column headings hang on the group header as a child band. The repeat flag is set on gh
    // alone, and heads has to come back with it.
    heads.setParentBand(&gh);
    sd.setHeight(40);
    sd.setDataSet(rows.get());
    sd.setHeaderBand(&gh);
    sd.setFooterBand(&gf);
    lp.setDataSet(rows.get());
    lp.setDataField(QStringLiteral("LP"));
    gf.setHeight(25);

    // The same report object is prepared in both modes, so the flag must take effect on a report
    // that has already been generated once.
    for (bool repeat : {true, false}) {
        SCOPED_TRACE(repeat);
        gh.setReprintOnNewPage(repeat);
        const int pages = r.prepare();
        // Page 1 has room for 22 rows under the title and both headers. Later pages take 25 rows
        // with the headers repeated or 26 without, so both modes need three pages.
        ASSERT_GE(pages, 3);
        const Document& d = r.document();
        EXPECT_EQ(d.page(1).bandNames().mid(0, 3), (QStringList{"title", "gh", "heads"}));
        for (int n = 2; n <= pages; ++n) {
            const QStringList names = d.page(n).bandNames();
            if (repeat) {
                EXPECT_EQ(names.mid(0, 3), (QStringList{"gh", "heads", "sd"})) << n;
                EXPECT_NEAR(topOf(d.page(n), QStringLiteral("gh")), kTop, 0.01);
            } else {
                EXPECT_EQ(names.front(), QStringLiteral("sd")) << n;
            }
        }
        EXPECT_EQ(d.page(pages).bandNames().back(), QStringLiteral("gf"));
        // The repeated headers take room from the rows, so the total over all pages shows that
        // none was dropped or printed again around a break.
        int count = 0;
        for (const Page& p : d.pages)
            count += int(texts(p, QStringLiteral("lp")).size());
        EXPECT_EQ(count, 60);
    }
}

TEST(Layout, RowsKeptTogetherMoveWithTheirHeaderAndFooterToTheNextPage)
{
    auto rows = ReportDb::instance().rows(5);
    Report r;
    Band title{&r, QStringLiteral("title"), BandType::Title};
    Band gh{&r, QStringLiteral("gh"), BandType::GroupHeader};
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    Band gf{&r, QStringLiteral("gf"), BandType::GroupFooter};
    title.setHeight(900); // 147 pixels left: the header and three rows, not the whole block of 245
    gh.setHeight(20);
    sd.setHeight(40);
    sd.setDataSet(rows.get());
    sd.setHeaderBand(&gh);
    sd.setFooterBand(&gf);
    gf.setHeight(25);
    for (bool razem : {false, true}) {
        SCOPED_TRACE(razem);
        sd.setKeepRowsTogether(razem);
        ASSERT_EQ(r.prepare(), 2);
        const Document& d = r.document();
        const QStringList druga = d.page(2).bandNames();
        // Without the flag the header and three rows use 140 of the 147 pixels, so two rows and
        // the footer go on to page 2. With it all five rows move, and the header with them.
        EXPECT_EQ(druga.count(QStringLiteral("sd")), razem ? 5 : 2);
        EXPECT_EQ(druga.contains(QStringLiteral("gh")), razem);
        EXPECT_EQ(druga.back(), QStringLiteral("gf"));
    }
    // A block taller than a page starts where it is.
    title.setHeight(100);
    // The flag is still on from the last round of the loop. The block now needs 20 + 5 * 300 + 25
    // = 1545 pixels, more than any page has, so moving it would gain nothing and it has to break.
    sd.setHeight(300);
    ASSERT_GE(r.prepare(), 2);
    EXPECT_EQ(r.document().page(1).bandNames().mid(0, 2), (QStringList{"title", "gh"}));
}

TEST(Layout, BandAlignedToThePageFootOrMovedToANewPage)
{
    struct Case
    {
        int titleHeight;
        int slipPage;
    };
    // The slip and the page footer need 220 pixels together. Below a title of 100 they fit on page
    // 1; below one of 900 only about 147 are left, so the slip moves to page 2 and is aligned to
    // the foot there.
    for (const Case c : {Case{100, 1}, Case{900, 2}}) {
        SCOPED_TRACE(c.titleHeight);
        Report r;
        Band t{&r, QStringLiteral("T"), BandType::Title};
        Band slip{&r, QStringLiteral("slip"), BandType::Child};
        Band pf{&r, QStringLiteral("pf"), BandType::PageFooter};
        t.setHeight(c.titleHeight);
        slip.setParentBand(&t);
        slip.setHeight(200);
        slip.setAlignToBottom(true);
        pf.setHeight(20);
        ASSERT_EQ(r.prepare(), c.slipPage);
        const BandPlacement* b = r.document().page(c.slipPage).band(QStringLiteral("slip"));
        ASSERT_TRUE(b);
        // The foot is the top edge of the page footer, 20 pixels above the margin, so an aligned
        // band never covers the footer.
        EXPECT_NEAR(b->top + b->height, kBottom - 20, 0.01);
        EXPECT_TRUE(r.document().page(c.slipPage).band(QStringLiteral("pf")));
    }
}

TEST(Layout, EmptySubDetailPrintsItsHeaderAndFooter)
{
    auto none = ReportDb::instance().rows(0);
    Report r;
    Band head{&r, QStringLiteral("head"), BandType::GroupHeader};
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    Band foot{&r, QStringLiteral("foot"), BandType::GroupFooter};
    Band noData{&r, QStringLiteral("noData"), BandType::SubDetail};
    sd.setDataSet(none.get());
    sd.setHeaderBand(&head);
    sd.setFooterBand(&foot);
    head.setHeight(20);
    foot.setHeight(20);
    noData.setHeight(0); // a sub-detail that lost its data set prints once, here with no height

    // The empty set yields no sd band, yet its header and footer are printed. The footer follows
    // the header directly, 20 pixels below the top margin.
    ASSERT_EQ(r.prepare(), 1);
    EXPECT_EQ(r.document().page(1).bandNames(), (QStringList{"head", "foot", "noData"}));
    EXPECT_NEAR(topOf(r.document().page(1), QStringLiteral("foot")), kTop + 20, 0.01);

    // The flag belongs to this band only. It takes the header and footer away with the empty rows,
    // while noData, which has no data set at all, still prints.
    sd.setPrintIfEmpty(false);
    r.prepare();
    EXPECT_EQ(r.document().page(1).bandNames(), (QStringList{"noData"}));
}

TEST(Layout, KeepTogetherStartsANewPageForBothBands)
{
    for (bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        Report r;
        Band t{&r, QStringLiteral("T"), BandType::Title};
        Band a{&r, QStringLiteral("A"), BandType::Summary};
        Band b{&r, QStringLiteral("B"), BandType::Child};
        t.setHeight(900); // A (60) fits below it, A and B (160) do not
        a.setHeight(60);
        b.setHeight(100);
        b.setParentBand(&a);
        // Being a child only puts B after A; it does not hold the two on one page. Without the
        // link A stays below the title, at 960 of 1047 pixels, and B breaks off alone.
        if (linked)
            a.setLinkBand(&b);
        ASSERT_EQ(r.prepare(), 2);
        const Document& d = r.document();
        EXPECT_EQ(d.page(1).bandNames(), linked ? QStringList{"T"} : (QStringList{"T", "A"}));
        EXPECT_EQ(d.page(2).bandNames(), linked ? (QStringList{"A", "B"}) : QStringList{"B"});
    }
}

TEST(Layout, StretchedMemoPushesTheBandsBelow)
{
    Report r;
    Band t{&r, QStringLiteral("T"), BandType::Title};
    Memo memo{&t, QStringLiteral("memo")};
    Label fixed{&t, QStringLiteral("fixed")};
    Band next{&r, QStringLiteral("next"), BandType::Child};
    t.setHeight(30);
    memo.setGeometry(10, 5, 300, 15);
    memo.setAutoStretch(true);
    for (int i = 1; i <= 10; ++i)
        memo.lines().append(QStringLiteral("Linia %1").arg(i));
    fixed.setGeometry(400, 20, 100, 15);
    fixed.setCaption(QStringLiteral("stoi"));
    next.setParentBand(&t);
    next.setHeight(10);

    ASSERT_EQ(r.prepare(), 1);
    const Page& p = r.document().page(1);
    const PageItem* m = p.item(QStringLiteral("memo"));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->lines.size(), 10);
    // Measured from the lines as placed, so the test does not depend on the metrics of the font it
    // happens to run with.
    const double lineHeight = m->lines[1].origin.y() - m->lines[0].origin.y();
    EXPECT_GT(lineHeight, 10.0);
    const BandPlacement* tb = p.band(QStringLiteral("T"));
    // The memo starts 5 pixels down, and the band grows to the end of its last line, rounded up to
    // a whole pixel. Lines of 15 pixels would give 155; the 0.01 taken off keeps a tiny floating
    // point excess from making that 156.
    EXPECT_NEAR(tb->height, std::ceil(5 + 10 * lineHeight - 0.01), 1.0);
    EXPECT_NEAR(topOf(p, QStringLiteral("next")), tb->top + tb->height, 0.01);
    // Elements beside the memo keep their place.
    EXPECT_NEAR(p.item(QStringLiteral("fixed"))->rect.top(), kTop + 20, 0.01);

    // Without stretching the memo is cut to its height and the band keeps its own.
    memo.setAutoStretch(false);
    r.prepare();
    // The memo is 15 pixels high and a line takes more than 10, so a second one does not fit and
    // is left out.
    EXPECT_EQ(r.document().page(1).item(QStringLiteral("memo"))->lines.size(), 1);
    EXPECT_NEAR(r.document().page(1).band(QStringLiteral("T"))->height, 30, 0.01);
}

TEST(Layout, WrappedDataTextGrowsItsRow)
{
    auto rows = ReportDb::instance().rows(2);
    Report r;
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    DBText name{&sd, QStringLiteral("name")};
    sd.setDataSet(rows.get());
    sd.setHeight(20);
    name.setDataSet(rows.get());
    name.setDataField(QStringLiteral("NAZWA"));
    // Sixty pixels are too narrow for "Pozycja 1 żółć", which forces the text to wrap and the 20
    // pixel row to grow.
    name.setGeometry(24, 2, 60, 16);
    name.setAutoStretch(true);
    ASSERT_EQ(r.prepare(), 1);
    const Page& p = r.document().page(1);
    const auto items = p.itemsOf(QStringLiteral("name"));
    ASSERT_EQ(items.size(), 2u);
    // The item's text stays whole, as it came from the field; only its list of lines holds the
    // wrapped pieces.
    EXPECT_EQ(items[0]->text, QStringLiteral("Pozycja 1 żółć"));
    EXPECT_GE(items[0]->lines.size(), 2);
    for (const TextLine& l : items[0]->lines)
        EXPECT_LE(l.width, 60.0);
    // The second row starts below the grown first one.
    EXPECT_GT(p.bands[1].top, p.bands[0].top + 20);
    EXPECT_NEAR(p.bands[1].top, p.bands[0].top + p.bands[0].height, 0.01);
}

TEST(Layout, BandEventsSeeTheRowAndCaptionsAreTakenWhenTheBandIsPlaced)
{
    auto rows = ReportDb::instance().rows(5);
    Report r;
    Band head{&r, QStringLiteral("head"), BandType::GroupHeader};
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    Label row{&sd, QStringLiteral("row")};
    Label first{&sd, QStringLiteral("first")};
    sd.setDataSet(rows.get());
    sd.setHeaderBand(&head);
    sd.setHeight(20);
    head.setHeight(10);
    first.setGeometry(100, 0, 50, 16);
    first.setCaption(QStringLiteral("W tym:"));
    // Counts the rows since the group header, the skipped one included. The caption "W tym:" is
    // enabled only while it is 0, that is on the first row of the group.
    int counter = 0;
    QList<bool> afterFlags;
    bool cancelReport = false;
    r.setBeforePrint([&](Report&, bool& print) { print = !cancelReport; });
    sd.setBeforePrint([&](Band&, bool& print) {
        // The handler reads the query itself, which works because the data set already stands on
        // the row about to be printed. The caption set here is taken for this row's placement
        // only.
        const int lp = rows->fieldByName(QStringLiteral("LP"))->asInteger();
        row.setCaption(QStringLiteral("wiersz %1").arg(lp));
        print = lp != 3; // row 3 is skipped
        first.setEnabled(counter == 0);
        ++counter;
    });
    sd.setAfterPrint([&](Band&, bool printed) { afterFlags << printed; });
    // Resets the counter once per group. Without it the second run would start at 5 and "W tym:"
    // would not be printed at all.
    head.setAfterPrint([&](Band&, bool) { counter = 0; });

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        afterFlags.clear();
        ASSERT_EQ(r.prepare(), 1);
        const Page& p = r.document().page(1);
        EXPECT_EQ(texts(p, QStringLiteral("row")),
                  (QStringList{"wiersz 1", "wiersz 2", "wiersz 4", "wiersz 5"}));
        EXPECT_EQ(texts(p, QStringLiteral("first")), QStringList{"W tym:"});
        // The after-print event also comes for the skipped row, with false, so a handler that
        // keeps totals must look at the flag.
        EXPECT_EQ(afterFlags, (QList<bool>{true, true, false, true, true}));
    }

    // Refusing in the report's own before-print event stops the whole run: no pages at all, not
    // one blank page.
    cancelReport = true;
    EXPECT_EQ(r.prepare(), 0);
}

TEST(Layout, LabelsSizeToTheirTextOrCutIt)
{
    Report r;
    Band t{&r, QStringLiteral("T"), BandType::Title};
    Label nr{&t, QStringLiteral("nr")};
    Label right{&t, QStringLiteral("right")};
    Label single{&t, QStringLiteral("single")};
    Label centred{&t, QStringLiteral("centred")};
    nr.setGeometry(476, 80, 10, 20);
    nr.setCaption(QStringLiteral("nr"));
    // Setting a caption resizes the label at once, before any layout, so the 10 pixels given above
    // do not last. Code that places things beside a label can read its width straight away.
    const int nrWidth = nr.width();
    nr.setCaption(QStringLiteral("nr nr"));
    EXPECT_GT(nr.width(), nrWidth);
    EXPECT_EQ(nr.width(), nr.textWidth(QStringLiteral("nr nr")));

    right.setAlignment(Qt::AlignRight);
    right.setGeometry(600, 0, 10, 16);
    right.setCaption(QStringLiteral("Strona 1/1"));
    // Taken after the first caption, because the box has already grown by then. A right-aligned
    // label grows to the left, so the longer page number keeps the same right edge.
    const int rightEdge = right.right();
    right.setCaption(QStringLiteral("Strona 10/12"));
    EXPECT_EQ(right.right(), rightEdge);

    const QString longName(300, QLatin1Char('W'));
    // With both sizing and wrapping off, the label neither widens nor adds lines: 300 letters W
    // are cut to what fits into 150 pixels.
    single.setAutoSize(false);
    single.setWordWrap(false);
    single.setGeometry(0, 40, 150, 16);
    single.setCaption(longName);

    centred.setAutoSize(false);
    centred.setAlignToBand(true);
    centred.setAlignment(Qt::AlignHCenter);
    centred.setCaption(QStringLiteral("Dziękujemy"));

    ASSERT_EQ(r.prepare(), 1);
    const Page& p = r.document().page(1);
    const PageItem* s = p.item(QStringLiteral("single"));
    ASSERT_EQ(s->lines.size(), 1);
    // Only the drawn line is shortened; the item still carries the full caption.
    EXPECT_EQ(s->text, longName);
    EXPECT_LT(s->lines[0].text.size(), 300);
    EXPECT_GT(s->lines[0].text.size(), 5);
    EXPECT_LE(s->lines[0].width, 150.0);
    const PageItem* c = p.item(QStringLiteral("centred"));
    // Worked out from the drawn line, not from the label's box. The centre of the printable width
    // lies at 37.8 + 718 / 2, about 396.8 pixels from the edge of the sheet.
    const double mid = c->lines[0].origin.x() + c->lines[0].width / 2;
    EXPECT_NEAR(mid, 10 * kPx + r.printableWidth() / 2.0, 0.5);
}

TEST(Layout, PageSetUpAndLayoutResolution)
{
    Report r;
    // 210 mm less two margins of 10 is 190 mm, or 718.1 pixels at 96 dpi, rounded to 718.
    EXPECT_EQ(r.printableWidth(), 718);
    r.page().setPaperSize(PaperSize::A4);
    EXPECT_DOUBLE_EQ(r.page().paperWidthMm(), 210.0);
    EXPECT_DOUBLE_EQ(r.page().paperLengthMm(), 297.0);

    // The override is static and applies to every report. The size is read when the paper is
    // chosen, which is why A4 is set again after it.
    PageSetup::overrideA4Size(QSizeF(199.4, 311.9));
    r.page().setPaperSize(PaperSize::A4);
    EXPECT_DOUBLE_EQ(r.page().paperWidthMm(), 199.4);
    EXPECT_DOUBLE_EQ(r.page().paperLengthMm(), 311.9);
    // Removed again so that later tests in the same program get the standard A4.
    PageSetup::overrideA4Size(std::nullopt);
    r.page().setPaperSize(PaperSize::Custom);
    r.page().setPaperWidthMm(210);
    r.page().setPaperLengthMm(297);
    // The size stays Custom even though 210 x 297 equals A4: it is not guessed from the
    // measurements.
    EXPECT_EQ(r.page().paperSize(), PaperSize::Custom);
    r.page().setMargins(100.013, 100.013, 100.013, 149.992);
    EXPECT_DOUBLE_EQ(r.page().bottomMargin(), 149.992);

    r.page().setPaperSize(PaperSize::A4);
    r.page().setOrientation(Orientation::Landscape);
    EXPECT_DOUBLE_EQ(r.page().paperWidthMm(), 297.0);
    Band t{&r, QStringLiteral("T"), BandType::Title};
    Shape s{&t, QStringLiteral("s")};
    s.setWidthMm(300);
    // 300 mm are 1133.86 pixels, so the conversion rounds to the nearest pixel; cutting off would
    // give 1133.
    EXPECT_EQ(s.width(), 1134);
    ASSERT_EQ(r.prepare(), 1);
    EXPECT_NEAR(r.document().page(1).sizeMm.width(), 297.0, 1e-9);

    EXPECT_EQ(r.layoutDpi(), 96);
    // An override of 0 is kept and reported as 0, but lengths are then converted at 96 dpi, so
    // 25.4 mm give 96 pixels. With 120 they give 120.
    for (int dpi : {0, 120, 301}) {
        Report::overrideLayoutDpi(dpi);
        EXPECT_EQ(r.layoutDpi(), dpi);
        EXPECT_EQ(r.mmToPixels(25.4), dpi == 0 ? 96 : dpi);
    }
    // An empty optional removes the override, which is not the same as setting it to 0.
    Report::overrideLayoutDpi(std::nullopt);
    EXPECT_EQ(r.layoutDpi(), 96);
}

TEST(Layout, PicturesFromBlobsAndOneThatDoesNotDecode)
{
    QStringList logged;
    Report::setLog([&](const QString& t) { logged << t; });
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        logged.clear();
        auto pic = ReportDb::instance().picture(id);
        Report r;
        Band t{&r, QStringLiteral("T"), BandType::Title};
        DBImage img{&t, QStringLiteral("img")};
        Label after{&t, QStringLiteral("after")};
        img.setDataSet(pic.get());
        img.setDataField(QStringLiteral("OBRAZ"));
        img.setGeometry(10, 10, 200, 100);
        img.setStretch(true);
        after.setCaption(QStringLiteral("dalej"));
        ASSERT_EQ(r.prepare(), 1);
        const PageItem* i = r.document().page(1).item(QStringLiteral("img"));
        // Holds in both rounds: a picture that cannot be decoded must not stop the other elements
        // of its band.
        EXPECT_TRUE(r.document().printed(QStringLiteral("after")));
        if (id == 1) {
            EXPECT_EQ(img.pictureSize(), QSize(40, 20));
            ASSERT_TRUE(i);
            EXPECT_EQ(i->pictureSize, QSize(40, 20));
            // Stretching fills the element's rectangle and leaves the recorded picture size at 40
            // x 20, so both numbers stay available.
            EXPECT_EQ(i->rect.size(), QSizeF(200, 100));
            img.sizeToPicture();
            EXPECT_EQ(img.width(), 40);
            EXPECT_TRUE(logged.isEmpty());
        } else {
            // Bytes that are no picture place no item at all. The failure is reported through the
            // log, in a message that names the element.
            EXPECT_FALSE(i);
            EXPECT_TRUE(img.pictureSize().isEmpty());
            ASSERT_FALSE(logged.isEmpty());
            EXPECT_TRUE(logged.front().contains(QStringLiteral("img")));
        }
    }
    Report::setLog(nullptr);
}

TEST(Layout, MarkupInTextsIsPrintedAsTyped)
{
    Report r;
    Band t{&r, QStringLiteral("T"), BandType::Title};
    RichText rich{&t, QStringLiteral("rich")};
    Label label{&t, QStringLiteral("label")};
    rich.setGeometry(0, 0, 713, 100);
    // Tags and the ampersand have to come out as plain characters. Read as HTML, the first entry
    // would lose its tags and the second would become a table; here each list entry is one printed
    // line.
    rich.lines() << QStringLiteral("<b>bold</b> & <i>x</i>") << QStringLiteral("<table><tr><td>1</td></tr></table>");
    label.setGeometry(0, 120, 10, 16);
    label.setCaption(QStringLiteral("<h1>Uwagi</h1>"));
    ASSERT_EQ(r.prepare(), 1);
    const Page& p = r.document().page(1);
    ASSERT_EQ(p.item(QStringLiteral("rich"))->lines.size(), 2);
    EXPECT_EQ(p.item(QStringLiteral("rich"))->lines[0].text, QStringLiteral("<b>bold</b> & <i>x</i>"));
    EXPECT_EQ(p.item(QStringLiteral("label"))->lines[0].text, QStringLiteral("<h1>Uwagi</h1>"));
}

} // namespace

namespace {

TEST(Layout, PageEventsAndBandsOfEveryPage)
{
    auto rows = ReportDb::instance().rows(60);
    Report r;
    r.page().setOrientation(Orientation::Landscape);
    Band ph{&r, QStringLiteral("ph"), BandType::PageHeader};
    Band title{&r, QStringLiteral("title"), BandType::Title};
    Band cols{&r, QStringLiteral("cols"), BandType::ColumnHeader};
    Band det{&r, QStringLiteral("det"), BandType::Detail};
    Band pf{&r, QStringLiteral("pf"), BandType::PageFooter};
    Label sums{&pf, QStringLiteral("sums")};
    // The data set is given to the report, not to the band: the Detail band has none of its own
    // and prints the report's rows.
    r.setDataSet(rows.get());
    for (Band* b : {&ph, &title, &cols, &det, &pf})
        b->setHeight(40);
    QStringList events;
    int pageRows = 0;
    // A title page of its own: no page header and no footer on page 1.
    r.setStartPage([&](Report& rep) {
        events << QStringLiteral("start %1").arg(rep.pageNumber());
        // Switching bands here takes effect on the page that is just starting, so page 1 begins
        // with the title, although the page header would normally stand above it.
        ph.setEnabled(rep.pageNumber() > 1);
        pf.setEnabled(rep.pageNumber() > 1);
        // Cleared at each page start, counted up after each row and read just before the footer is
        // printed. The footer's caption is thus the number of rows on its own page, which depends
        // on the footer being placed after them.
        pageRows = 0;
    });
    det.setAfterPrint([&](Band&, bool) { ++pageRows; });
    pf.setBeforePrint([&](Band&, bool&) { sums.setCaption(QStringLiteral("Suma folio: %1").arg(pageRows)); });
    r.setEndPage([&](Report& rep) { events << QStringLiteral("end %1").arg(rep.pageNumber()); });

    const int pages = r.prepare();
    ASSERT_GE(pages, 3);
    const Document& d = r.document();
    EXPECT_NEAR(d.page(1).sizeMm.width(), 297.0, 1e-9);
    EXPECT_EQ(d.page(1).bandNames().mid(0, 3), (QStringList{"title", "cols", "det"}));
    EXPECT_FALSE(d.page(1).band(QStringLiteral("pf")));
    for (int n = 2; n <= pages; ++n) {
        EXPECT_EQ(d.page(n).bandNames().mid(0, 3), (QStringList{"ph", "cols", "det"})) << n;
        EXPECT_EQ(d.page(n).itemsOf(QStringLiteral("sums")).size(), 1u);
        int count = 0;
        for (const BandPlacement& b : d.page(n).bands)
            count += b.band == QLatin1String("det");
        EXPECT_EQ(d.page(n).item(QStringLiteral("sums"))->text, QStringLiteral("Suma folio: %1").arg(count)) << n;
    }
    // Start and end have to alternate strictly, so each page is closed before the next one begins.
    QStringList expected;
    for (int n = 1; n <= pages; ++n)
        expected << QStringLiteral("start %1").arg(n) << QStringLiteral("end %1").arg(n);
    EXPECT_EQ(events, expected);
}

TEST(Layout, AFailingEventLeavesTheReportUsable)
{
    auto rows = ReportDb::instance().rows(10);
    Report r;
    Band sd{&r, QStringLiteral("sd"), BandType::SubDetail};
    sd.setDataSet(rows.get());
    bool fail = true;
    sd.setBeforePrint([&](Band&, bool&) {
        if (fail && rows->recNo() == 5)
            throw k7::EConvertError(QStringLiteral("'x' is not a valid floating point value"));
    });
    // Row 2 and not row 1, so that the check after the exception tells a restored position from a
    // mere rewind.
    rows->setRecNo(2);
    EXPECT_THROW(r.prepare(), k7::EConvertError);
    // The exception passes through prepare() to the caller, and the report must still leave its
    // generating state, or it could not be prepared again.
    EXPECT_FALSE(r.isGenerating());
    EXPECT_EQ(rows->recNo(), 2);
    fail = false;
    EXPECT_EQ(r.prepare(), 1);
    // All ten rows are printed although the data set stood on row 2, and nothing of the four
    // placed before the failure is left over.
    EXPECT_EQ(r.document().page(1).bands.size(), 10u);
}

TEST(Layout, ChartIsDrawnIntoItsBand)
{
    Report r;
    Band t{&r, QStringLiteral("QRBand1"), BandType::Title};
    ChartElement chart{&t, QStringLiteral("QRDBChart1")};
    t.setHeight(500);
    chart.setGeometry(0, 40, 700, 440);
    auto* series = new QBarSeries;
    auto* set = new QBarSet(QStringLiteral("2024"));
    *set << 10 << 20 << 30;
    // Qt takes over ownership here: the series owns the set and, once added, the chart owns the
    // series. Neither may be deleted by hand.
    series->append(set);
    chart.chart()->addSeries(series);
    // Has to follow addSeries(), because the default axes are built from the series already on the
    // chart.
    chart.chart()->createDefaultAxes();
    ASSERT_EQ(r.prepare(), 1);
    const PageItem* i = r.document().page(1).item(QStringLiteral("QRDBChart1"));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->kind, PageItem::Kind::Drawing);
    ASSERT_TRUE(i->drawing);
    // The lower bound tells a drawn chart from a drawing that is empty or nearly so.
    EXPECT_GT(i->drawing->size(), 1000u);
    EXPECT_EQ(i->rect.size(), QSizeF(700, 440));
    // The chart can be laid out again (it leaves its scene after each placement).
    EXPECT_EQ(r.prepare(), 1);
}

TEST(Layout, ChartMarksAreDrawnOverTheirValuesOnly)
{
    Report r;
    Band t{&r, QStringLiteral("QRBand1"), BandType::Title};
    ChartElement chart{&t, QStringLiteral("QRDBChart1")};
    t.setHeight(500);
    chart.setGeometry(0, 0, 600, 400);
    auto* series = new QLineSeries;
    series->append({{1, 10}, {2, 30}});
    chart.chart()->addSeries(series);
    chart.chart()->createDefaultAxes();
    QLineSeries other; // never on the chart
    // Each mark names a series, a point in that series' values and a text. The third lies at x =
    // 9, beyond an axis that runs from 1 to 2, and the fourth belongs to a series the chart does
    // not hold, so both are left out.
    chart.setMarks({{series, QPointF(1, 10), QStringLiteral("25 %")},
                    {series, QPointF(2, 30), QStringLiteral("75 %")},
                    {series, QPointF(9, 30), QStringLiteral("poza osią")},
                    {&other, QPointF(1, 10), QStringLiteral("obca")}});
    ASSERT_EQ(r.prepare(), 1);
    const PageItem* i = r.document().page(1).item(QStringLiteral("QRDBChart1"));
    ASSERT_TRUE(i);
    // The item's text lists the marks that were really drawn, one per line, so the test can check
    // them without looking into the picture.
    EXPECT_EQ(i->text, QStringLiteral("25 %\n75 %"));
    // The marks leave the chart's scene with it: a second placement draws the same.
    ASSERT_EQ(r.prepare(), 1);
    EXPECT_EQ(r.document().page(1).item(QStringLiteral("QRDBChart1"))->text, QStringLiteral("25 %\n75 %"));
    // The chart must be in no scene after a placement, so that the next one can put it into a
    // scene again.
    EXPECT_EQ(chart.chart()->scene(), nullptr);
}

} // namespace

namespace {

TEST(Layout, BandFrameLinesAndSystemFields)
{
    Report r;
    r.setReportTitle(QStringLiteral("Zestawienie"));
    Band heads{&r, QStringLiteral("heads"), BandType::Title};
    Band thin{&r, QStringLiteral("thin"), BandType::Child};
    SysData page{&thin, QStringLiteral("page")};
    SysData title{&thin, QStringLiteral("title")};
    heads.setHeight(30);
    thin.setParentBand(&heads);
    thin.setHeight(2); // only its bottom line shows under the headings
    thin.frame().bottom = true;
    page.setPrefix(QStringLiteral("Strona "));
    title.setData(SysData::Data::ReportTitle);
    ASSERT_EQ(r.prepare(), 1);
    const Page& p = r.document().page(1);
    // The line of a band's frame is stored as an item under the band's own name.
    const PageItem* line = p.item(QStringLiteral("thin"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, PageItem::Kind::Line);
    // The band ends 2 pixels below the headings, and the line is centred half a pixel inside that
    // edge, hence 1.5.
    EXPECT_NEAR(line->line.y1(), kTop + 30 + 1.5, 0.01);
    EXPECT_NEAR(line->line.length(), r.printableWidth(), 0.01);
    // No kind of data was chosen for this field, so it shows its default, the page number, after
    // the prefix. Both fields print although the band is only 2 pixels high.
    EXPECT_EQ(p.item(QStringLiteral("page"))->text, QStringLiteral("Strona 1"));
    EXPECT_EQ(p.item(QStringLiteral("title"))->text, QStringLiteral("Zestawienie"));
}

} // namespace
