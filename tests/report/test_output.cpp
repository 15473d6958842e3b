// What a generation turns into: PDF files with embedded fonts, text/HTML/CSV exports, images, print
// jobs on a real (private) CUPS queue, the preview window; and the fonts the forms name.

#include "report_fixture.h"

#include "support/PrivateCups.h"
#include "support/ScriptedMessages.h"

#include "platform/report/GlyphCache.h"
#include "platform/report/LayoutContext.h"
#include "platform/report/PdfTarget.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFonts.h"
#include "platform/system/Exception.h"
#include "platform/system/Printers.h"
#include "support/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace k7::report;
using k7test::ReportDb;

namespace {

using k7test::pdfText;
using k7test::runProgram;

// A title with Polish texts in the three fonts of the forms, rows over a data set and a footer.
struct Sample
{
    // Wires one report for the tests: three bands with their controls, and a start-page handler
    // that writes the page number into the footer. The handler captures this, so a Sample has to
    // stay where it was built and must outlive its last layout. The data set pointer is borrowed,
    // which is why the tests declare rows before the Sample.
    explicit Sample(k7::db::DataSet* rows)
    {
        // The slashes matter: the title goes unchanged into the PDF information and the job name,
        // while the file name test expects them replaced.
        r.setReportTitle(QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ"));
        title.setHeight(120);
        // Width 0 works because the label's box follows its text unless auto size is switched off.
        // The image test relies on this when it scans the laid-out rectangle for glyph pixels.
        tahoma.setGeometry(10, 10, 0, 20);
        tahoma.setFontSize(14);
        tahoma.setFontBold(true);
        tahoma.setCaption(QStringLiteral("Zażółć gęślą jaźń"));
        calibri.setGeometry(10, 40, 0, 16);
        calibri.setFontFamily(QStringLiteral("Calibri"));
        calibri.setCaption(QStringLiteral("Łódź, ul. Świętokrzyska"));
        courier.setGeometry(10, 60, 0, 16);
        courier.setFontFamily(QStringLiteral("Courier New"));
        courier.setCaption(QStringLiteral("Nr rachunku 12 3456"));
        rich.setGeometry(10, 80, 600, 30);
        // The tags are meant as literal characters. The PDF test looks for them as printed text
        // and the HTML test expects them escaped, so both fail if an output treats the line as
        // markup.
        rich.lines() << QStringLiteral("Uwagi: <b>bold</b> O'Neil");
        // The frame spans y 5 to 105 in the band. Its centre at (520, 55) lies above the rich text
        // box, which starts at y 80, and right of the short labels, so the image test can read the
        // plain fill colour there.
        frame.setGeometry(400, 5, 240, 100);
        frame.setBrushColor(QColor(0xE6, 0xE6, 0xE6));
        sd.setDataSet(rows);
        sd.setHeight(20);
        name.setDataSet(rows);
        name.setDataField(QStringLiteral("NAZWA"));
        name.setGeometry(24, 2, 300, 16);
        amount.setDataSet(rows);
        amount.setDataField(QStringLiteral("KWOTA"));
        amount.setGeometry(460, 2, 74, 16);
        amount.setAlignment(Qt::AlignRight);
        pf.setHeight(30);
        page.setGeometry(600, 10, 0, 12);
        page.setAlignment(Qt::AlignRight);
        // The caption is built anew at the start of each page, from the value of pages at that
        // moment. A layout made before pages is set therefore prints "Strona 1/0".
        r.setStartPage([this](Report& rep) {
            page.setCaption(QStringLiteral("Strona %1/%2").arg(rep.pageNumber()).arg(pages));
        });
    }
    // Stays 0 until a test stores the result of prepare() here; the total is known only after one
    // full layout.
    int pages = 0;
    // Declared before the bands, which take its address when they are built. Members are destroyed
    // in reverse order, so the controls go first, then their bands, then the report.
    Report r;
    Band title{&r, QStringLiteral("QRBand1"), BandType::Title};
    Label tahoma{&title, QStringLiteral("tahoma")};
    Label calibri{&title, QStringLiteral("calibri")};
    Label courier{&title, QStringLiteral("courier")};
    RichText rich{&title, QStringLiteral("rich")};
    Shape frame{&title, QStringLiteral("frame")};
    Band sd{&r, QStringLiteral("sb1"), BandType::SubDetail};
    DBText name{&sd, QStringLiteral("name")};
    DBText amount{&sd, QStringLiteral("amount")};
    Band pf{&r, QStringLiteral("PageFooterBand1"), BandType::PageFooter};
    Label page{&pf, QStringLiteral("QRLabel96")};
};

TEST(Output, FormFontsResolveToTheirMetricCompatibleFonts)
{
    installReportFonts();
    EXPECT_EQ(resolvedFontFamily(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
    EXPECT_EQ(resolvedFontFamily(QStringLiteral("Calibri")), QStringLiteral("Carlito"));
    EXPECT_EQ(resolvedFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
}

TEST(Output, PdfHoldsSearchablePolishTextAndEmbeddedFonts)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "poppler-utils";
    auto rows = ReportDb::instance().rows(70);
    Sample s(rows.get());
    // This first layout only supplies the count. The export below must lay the report out again,
    // since its footers are expected to read "1/2" and "2/2" rather than "1/0" and "2/0".
    s.pages = s.r.prepare();
    ASSERT_EQ(s.pages, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(s.r.exportPdf(path));

    const QString text = pdfText(path);
    // Row 70 is the last one and its amount is 70 × 1.25 = 87.5, written with a decimal comma.
    // Finding both shows that the data set was read to its end, across the page break.
    for (const char* t : {"Zażółć gęślą jaźń", "Łódź, ul. Świętokrzyska", "Nr rachunku 12 3456",
                          "Uwagi: <b>bold</b> O'Neil", "Pozycja 70 żółć", "87,5", "Strona 1/2", "Strona 2/2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(runProgram(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    EXPECT_TRUE(runProgram(QStringLiteral("pdfinfo"), {path})
                    .contains(QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ")));

    const QStringList fonts =
        runProgram(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are headings, so more than two are needed for at least one font row.
    // Without this the loop over mid(2) could run zero times and pass.
    ASSERT_GT(fonts.size(), 2);
    const QString all = fonts.join(QLatin1Char('\n'));
    for (const char* family : {"Tahoma", "Carlito", "LiberationMono"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(family))) << all.toStdString();
    // Every font row (after the two heading lines) says "yes" in the emb column.
    for (const QString& line : fonts.mid(2)) {
        // Columns are counted from the end because the type, such as "CID TrueType", may itself
        // contain a space. The last five fields are emb, sub, uni and the two numbers of the
        // object ID, so emb is at size - 5.
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 5);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }
}

TEST(Output, CopiesGoIntoOnePdfFileAsFurtherPages)
{
    auto rows = ReportDb::instance().rows(3);
    Sample s(rows.get());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kopie.pdf"));
    {
        // Both print() calls write to this one target, so the second continues the file instead of
        // replacing it. The inner block ends the target's life before the file is read.
        PdfTarget pdf(path, s.r.reportTitle());
        s.r.setPdfTarget(&pdf);
        s.tahoma.setCaption(QStringLiteral("ORYGINAŁ"));
        ASSERT_TRUE(s.r.print());
        // Changing the caption between the calls works only because print() lays the report out
        // again each time.
        s.tahoma.setCaption(QStringLiteral("KOPIA"));
        ASSERT_TRUE(s.r.print());
        // The report holds a pointer to a local object, so it is detached before that object goes
        // out of scope.
        s.r.setPdfTarget(nullptr);
        EXPECT_TRUE(pdf.finish());
        EXPECT_EQ(pdf.pagesWritten(), 2);
    }
    const QString text = pdfText(path);
    EXPECT_LT(text.indexOf(QStringLiteral("ORYGINAŁ")), text.indexOf(QStringLiteral("KOPIA")));
    // indexOf gives -1 for a missing text, and -1 would pass the order check above whenever
    // "KOPIA" is found. This line rules that out.
    EXPECT_GE(text.indexOf(QStringLiteral("ORYGINAŁ")), 0);
    EXPECT_TRUE(runProgram(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

    // The parent folders do not exist. Such a failure has to arrive as an exception, not as a
    // false result.
    EXPECT_THROW(s.r.exportPdf(dir.filePath(QStringLiteral("brak/folderu/x.pdf"))), EPrintError);
}

TEST(Output, TextHtmlAndCsvExports)
{
    auto rows = ReportDb::instance().rows(3);
    Sample s(rows.get());
    s.r.prepare();
    QTemporaryDir dir;
    // A file that cannot be opened reads as an empty string, so the checks for expected text fail
    // instead of the test crashing.
    auto read = [&](const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    s.r.exportTo(ExportFormat::Text, dir.filePath(QStringLiteral("r.txt")));
    s.r.exportTo(ExportFormat::Html, dir.filePath(QStringLiteral("r.html")));
    s.r.exportTo(ExportFormat::Csv, dir.filePath(QStringLiteral("r.csv")));

    const QString txt = read(QStringLiteral("r.txt"));
    // Name and amount are separate controls on the same band. The pattern wants them on one text
    // line, with at least one space between and the amount at the line's end.
    EXPECT_TRUE(txt.contains(QRegularExpression(QStringLiteral("Pozycja 2 żółć +2,5\\n"))));
    const QString html = read(QStringLiteral("r.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("Uwagi: &lt;b&gt;bold&lt;/b&gt; O'Neil")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>bold")));
    const QString csv = read(QStringLiteral("r.csv"));
    // The separator is a semicolon, so the decimal comma needs no quotes; the quoted and the bare
    // form are both accepted.
    EXPECT_TRUE(csv.contains(QStringLiteral("Pozycja 3 żółć;\"3,75\"")) ||
                csv.contains(QStringLiteral("Pozycja 3 żółć;3,75")))
        << csv.toStdString();

    // Items standing side by side on the page come back as the cells of one row, from left to
    // right.
    const QList<QStringList> rowsOfPage = ReportExport::rows(s.r.document().page(1));
    EXPECT_TRUE(rowsOfPage.contains(QStringList{QStringLiteral("Pozycja 1 żółć"), QStringLiteral("1,25")}));
}

TEST(Output, FileNamesFromTitlesStayInTheirFolder)
{
    EXPECT_EQ(ReportExport::fileNameFromTitle(QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ")),
              QStringLiteral("Faktura VAT 12-03-2024 ORYGINAŁ"));
    // The input is two dots, a backslash, "a:b", a tab and "c". The leading dots go, and the
    // backslash, the colon and the tab each become a dash, giving "-a-b-c". No folder separator is
    // left.
    EXPECT_EQ(ReportExport::fileNameFromTitle(QStringLiteral("..\\a:b\tc")), QStringLiteral("-a-b-c"));
    // An empty title still has to give a usable file name, so a fixed word stands in.
    EXPECT_EQ(ReportExport::fileNameFromTitle(QString()), QStringLiteral("Wydruk"));
}

TEST(Output, ImageOfAPageShowsItsItems)
{
    auto rows = ReportDb::instance().rows(1);
    Sample s(rows.get());
    s.r.prepare();
    const Page& p = s.r.document().page(1);
    // At 96 dpi one image pixel equals one layout pixel, so the item rectangles below serve as
    // image coordinates without scaling.
    const QImage img = Renderer::toImage(p, 96);
    EXPECT_EQ(img.size(), QSize(qRound(p.sizePx.width()), qRound(p.sizePx.height())));
    // The grey frame and some dark glyph pixels of the title.
    const QRectF frame = p.item(QStringLiteral("frame"))->rect;
    EXPECT_EQ(img.pixelColor(frame.center().toPoint()), QColor(0xE6, 0xE6, 0xE6));
    // toAlignedRect() rounds outwards, so no edge glyph pixel is missed. QRect's bottom() and
    // right() name the last pixel inside, hence the <= in both loops.
    const QRect title = p.item(QStringLiteral("tahoma"))->rect.toAlignedRect();
    int dark = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
}

TEST(Output, PrintMakesOneJobNamedAfterTheTitleOnTheChosenPrinter)
{
    k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("biuro"), QStringLiteral("magazyn")},
                                        QStringLiteral("biuro"));
    QList<PrintedJob> jobs;
    QStringList titles;
    // The hook is static, so it serves all reports until it is replaced, and it captures locals by
    // reference. It has to be removed before they go.
    Report::setJobHook([&](const PrintedJob& j) {
        jobs << j;
        titles << j.document->text(QStringLiteral("tahoma"));
        return true;
    });
    auto rows = ReportDb::instance().rows(2);
    Sample s(rows.get());
    int afterPrint = 0;
    s.r.setAfterPrint([&](Report&) { ++afterPrint; });

    s.r.print(); // no printer chosen: the default one
    // Indexes start at 0 in the order of the fake list, so 1 is "magazyn".
    s.r.setPrinterIndex(1);
    s.r.print();
    // The name set last overrides the index chosen before. As no printer has this name, the index
    // becomes -1 and the job goes to the default "biuro", not to the earlier "magazyn".
    s.r.setPrinterName(QStringLiteral("nie ma takiej"));
    s.r.print();
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[0].printerName, QStringLiteral("biuro"));
    EXPECT_EQ(jobs[1].printerName, QStringLiteral("magazyn"));
    EXPECT_EQ(jobs[2].printerName, QStringLiteral("biuro"));
    EXPECT_EQ(jobs[2].printerIndex, -1);
    for (const PrintedJob& j : jobs)
        EXPECT_EQ(j.documentName, QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ"));
    EXPECT_EQ(afterPrint, 3);

    Report::setJobHook(nullptr);
    // The fake list is global too; std::nullopt takes it away so that later tests do not see it.
    k7::Printers::setFakeSystemPrinters(std::nullopt);
}

TEST(Output, PreparedPagesWithTheirPageLabelsPutRightPrintAsAFreshLayout)
{
    QList<Document> jobs;
    Report::setJobHook([&](const PrintedJob& j) {
        // The pages are copied, so the first job can still be compared after print() has laid the
        // report out again.
        jobs << *j.document;
        return true;
    });
    auto rows = ReportDb::instance().rows(150);
    Sample s(rows.get());
    int afterPrint = 0;
    s.r.setAfterPrint([&](Report&) { ++afterPrint; });
    // Replacing texts in finished pages needs a box that does not depend on its text. The label
    // gets a fixed box from x 520 to 640, wide enough for the final caption on one line.
    s.page.setAutoSize(false);
    s.page.setWordWrap(false);
    s.page.setGeometry(520, 10, 120, 12);

    s.pages = s.r.prepare(); // the labels read "/0": the count is only known now
    ASSERT_GT(s.pages, 2);
    // Storing the count in s.pages does not alter pages already laid out, so the labels are
    // rewritten in place. The stored count then serves the fresh layout made by print().
    ASSERT_TRUE(
        s.r.replaceTexts(s.page, [&](int n) { return QStringLiteral("Strona %1/%2").arg(n).arg(s.pages); }));
    // Sends the corrected pages as they are, while print() below builds new ones. The after-print
    // handler runs for both, which makes 2.
    s.r.printPrepared();
    s.r.print();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(afterPrint, 2);
    const Document& wPrzygotowanym = jobs[0];
    const Document& nowy = jobs[1];
    ASSERT_EQ(wPrzygotowanym.pageCount(), nowy.pageCount());
    for (int n = 1; n <= nowy.pageCount(); ++n) {
        const Page& a = wPrzygotowanym.page(n);
        const Page& b = nowy.page(n);
        ASSERT_EQ(a.items.size(), b.items.size()) << "page " << n;
        for (size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].text, b.items[i].text) << "page " << n << " item " << i;
            EXPECT_EQ(a.items[i].rect, b.items[i].rect);
            // The inner loop indexes both lists of lines, so their sizes must agree first; the
            // same holds for the items above.
            ASSERT_EQ(a.items[i].lines.size(), b.items[i].lines.size());
            for (int l = 0; l < a.items[i].lines.size(); ++l) {
                EXPECT_EQ(a.items[i].lines[l].text, b.items[i].lines[l].text);
                // Right-aligned text starts at the box's right edge less the text's width, so a
                // replaced text of another width needs a new x. The small tolerance allows for
                // rounding in that sum.
                EXPECT_NEAR(a.items[i].lines[l].origin.x(), b.items[i].lines[l].origin.x(), 1e-6)
                    << "right-aligned on its box's edge";
                EXPECT_NEAR(a.items[i].lines[l].origin.y(), b.items[i].lines[l].origin.y(), 1e-6);
            }
        }
        EXPECT_EQ(a.item(QStringLiteral("QRLabel96"))->text,
                  QStringLiteral("Strona %1/%2").arg(n).arg(s.pages));
    }

    // A label whose box follows its text cannot be put right in place.
    s.page.setAutoSize(true);
    EXPECT_FALSE(s.r.replaceTexts(s.page, [](int) { return QStringLiteral("x"); }));
    Report::setJobHook(nullptr);
}

TEST(Output, PrintsOnAPrivateCupsQueueByName)
{
    k7test::PrivateCups cups;
    K7_REQUIRE_CUPS(cups);
    // A name that is not found falls back to the default printer, as the test with the fake
    // printers shows. The queue must therefore be known before anything is sent, or the job could
    // land elsewhere.
    ASSERT_TRUE(k7::Printers::exists(cups.queue()))
        << k7::Printers::names().join(QLatin1Char(',')).toStdString();

    auto rows = ReportDb::instance().rows(3);
    Sample s(rows.get());
    s.r.setPrinterName(cups.queue());
    ASSERT_TRUE(s.r.print());
    // Printing hands the job to the queue and does not wait for its data, so the test waits for
    // one job to arrive.
    const auto jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1) << cups.errorLog().toStdString();
    EXPECT_EQ(jobs[0].title, s.r.reportTitle());

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("job.pdf"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jobs[0].data);
    // Closing flushes the data to disk; pdfText then reads the file by its path.
    f.close();
    const QString text = pdfText(out);
    EXPECT_TRUE(text.contains(QStringLiteral("Zażółć gęślą jaźń"))) << text.left(500).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pozycja 3 żółć")));
}

TEST(Output, PreviewShowsPagesNavigatesAndPrintsByGeneratingAgain)
{
    auto rows = ReportDb::instance().rows(70);
    Sample s(rows.get());
    s.pages = s.r.prepare();
    int starts = 0, afterPreview = 0;
    // Replaces the handler set by Sample with one that writes the same caption and also counts the
    // started pages.
    s.r.setStartPage([&](Report& rep) {
        ++starts;
        s.page.setCaption(QStringLiteral("Strona %1/%2").arg(rep.pageNumber()).arg(s.pages));
    });
    s.r.setAfterPreview([&](Report&) { ++afterPreview; });
    QList<PrintedJob> jobs;
    Report::setJobHook([&](const PrintedJob& j) {
        jobs << j;
        return true;
    });
    bool shown = false;
    QList<QAbstractScrollArea*> areas;
    // Called once with the scroll area when the preview opens and once with null when it closes.
    // The hook is therefore removed only after preview() has returned.
    PreviewWindow::setScrollAreaHook([&](QAbstractScrollArea* a) { areas << a; });
    // Runs inside preview() with the window open, so it plays the user. The steps depend on each
    // other: each check assumes the page reached by the step before.
    Report::setPreviewHook([&](PreviewWindow& w) {
        shown = true;
        // K7_SHOT_DIR=folder keeps a picture of the window for a person to look at.
        if (const QString shots = qEnvironmentVariable("K7_SHOT_DIR"); !shots.isEmpty()) {
            QTest::qWait(300);
            w.grab().save(QDir(shots).filePath(QStringLiteral("preview.png")));
            Renderer::toImage(w.report().document().page(1), 150)
                .save(QDir(shots).filePath(QStringLiteral("page1.png")));
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(w.pageCount(), 2);
        EXPECT_EQ(w.currentPage(), 1);
        EXPECT_FALSE(w.priorButton()->isEnabled());
        w.nextButton()->click();
        EXPECT_EQ(w.currentPage(), 2);
        EXPECT_FALSE(w.nextButton()->isEnabled());
        w.setZoom(200);
        // Page 9 is beyond the last page, and the current page has to stay in the range 1 to 2.
        w.setCurrentPage(9);
        EXPECT_EQ(w.currentPage(), 2);
        // Layouts made for the preview itself have already raised the counter, so only the
        // difference counts. Printing generates both pages again and adds exactly 2.
        const int before = starts;
        w.printButton()->click();
        EXPECT_EQ(starts, before + 2);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    s.r.preview();
    PreviewWindow::setScrollAreaHook(nullptr);
    EXPECT_TRUE(shown);
    // The application's wheel handling learns of the preview's scroll area while it is open.
    ASSERT_EQ(areas.size(), 2);
    // Only tested for null: the preview is closed by now, so the pointer must not be followed.
    EXPECT_TRUE(areas[0]);
    EXPECT_FALSE(areas[1]);
    EXPECT_EQ(afterPreview, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].document->page(2).item(QStringLiteral("QRLabel96"))->text,
              QStringLiteral("Strona 2/2"));
    Report::setPreviewHook(nullptr);
    Report::setJobHook(nullptr);
}

// The program's check before a print from the preview fails (a lock waited for too long): the failure is told
// in the preview's box, nothing is printed and the check's end is not run for an output never begun.
TEST(Output, ACheckBeforeThePreviewsPrintThatFailsIsToldAndPrintsNothing)
{
    auto rows = ReportDb::instance().rows(2);
    Sample s(rows.get());
    int ended = 0;
    // The first function is the check before output and the second its matching end. As the check
    // throws, no output begins and the second must not run.
    s.r.setPreviewOutput([]() -> bool { throw k7::Exception(QStringLiteral("Przekroczono czas blokady.")); },
                         [&](bool) { ++ended; });
    QList<PrintedJob> jobs;
    Report::setJobHook([&](const PrintedJob& j) {
        jobs << j;
        return true;
    });
    // Exists before the preview opens, so the box raised by the click is caught here and its text
    // can be read afterwards.
    k7test::ScriptedMessages boxes;
    Report::setPreviewHook([&](PreviewWindow& w) {
        w.printButton()->click();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    s.r.preview();
    Report::setPreviewHook(nullptr);
    Report::setJobHook(nullptr);
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("Przekroczono czas blokady.")))
        << boxes->texts()[0].toStdString();
}

// A PDF's lines of text are written from glyphs looked up once per font, where that draws the same
// glyphs as shaping the line. Each line of the table, in each font, must come out on paper exactly as
// QPainter::drawText puts it there: a glyph of the wrong font (regular for bold, one size for
// another), a ligature lost, a character the font lacks or a script that needs shaping would show.
TEST(Output, PdfTextLooksAsDrawnByTheShaper)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils";
    installReportFonts();
    // Each string aims at one risk: Polish letters; ligatures and typographic signs; no-break
    // spaces; a combining accent, right-to-left letters and kerning pairs; a tab and a soft
    // hyphen.
    const QString texts[] = {
        QStringLiteral("Zażółć gęślą jaźń ŻÓŁW 1 234,56 zł"),
        QStringLiteral("fi fl ffi ffl – „cytat” … € §"),
        QStringLiteral("1\u00a0234\u00a0567,89 zł"),
        QStringLiteral("Kafe\u0301 שלום AV To"),
        QStringLiteral("Wa\tb\u00adc"),
    };
    struct Face
    {
        const char* family;
        int points;
        bool bold;
    };
    // The three Arial entries differ only in weight or size, so a glyph cache that ignored either
    // would draw the wrong shapes. Calibri brings in the font with ligatures.
    const Face faces[] = {{"Arial", 7, false},  {"Arial", 7, true},     {"Arial", 14, false},
                          {"Tahoma", 8, false}, {"Calibri", 10, false}, {"Courier New", 9, true}};
    Page page;
    page.number = 1;
    page.sizeMm = QSizeF(210, 297);
    // A4 in 96 dpi pixels: 210 / 25.4 × 96 is about 794 and 297 / 25.4 × 96 about 1123.
    page.sizePx = QSizeF(794, 1123);
    // This is a baseline. Six faces with five texts each, 28 pixels apart, end at 40 + 30 × 28 =
    // 880, so they all fit on the sheet.
    double y = 40;
    for (const Face& f : faces) {
        QFont font(QString::fromLatin1(f.family), f.points);
        font.setBold(f.bold);
        const QFont lf = FontMetricsCache::layoutFont(font, 96);
        for (const QString& t : texts) {
            PageItem i(lf);
            i.kind = PageItem::Kind::Text;
            i.text = t;
            // The box runs from 20 above the baseline to 6 below it. With a step of 28 the next
            // box starts 2 pixels lower, so each raster row belongs to one line of text at most.
            i.rect = QRectF(30, y - 20, 700, 26);
            i.lines = {TextLine{t, QPointF(30, y), 0}};
            page.items.push_back(i);
            y += 28;
        }
    }
    ASSERT_LT(y, page.sizePx.height());

    // Liberation Sans takes glyph runs, Carlito (ligatures) never does: both ways are compared.
    QGlyphRun glyphs;
    EXPECT_TRUE(GlyphCache::font(page.items[0].font).run(texts[0], glyphs));
    // Items are stored face by face, so index 4 × 5 = 20 is the first Calibri item. "Kafel" has no
    // fi or fl in it, which shows that the font as a whole is refused, not just certain words.
    EXPECT_FALSE(
        GlyphCache::font(page.items[4 * std::size(texts)].font).run(QStringLiteral("Kafel"), glyphs));

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program.pdf")),
                  shaped = dir.filePath(QStringLiteral("shaped.pdf"));
    Document d;
    d.pages.push_back(page);
    Renderer::toPdf(d, program);
    {
        // The painter is declared after the writer and so is destroyed first. Both are gone at the
        // end of the block, which completes the file before it is rasterised.
        QPdfWriter w(shaped);
        w.setResolution(600);
        w.setPageLayout(Renderer::sheetLayout(page));
        QPainter p(&w);
        // Item positions are in 96 dpi pixels and the device has 600 dots per inch, so the factor
        // is 6.25: x 30 lands on dot 187.5.
        p.scale(600 / 96.0, 600 / 96.0);
        for (const PageItem& i : page.items) {
            p.setFont(i.font);
            p.setPen(i.color);
            p.drawText(i.lines.front().origin, i.lines.front().text);
        }
    }
    auto raster = [&](const QString& pdf) {
        // Drops ".pdf". With -singlefile pdftoppm adds no page number, so the picture is the stem
        // plus ".png".
        const QString stem = pdf.chopped(4);
        runProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, stem});
        // Both pictures get the same 32-bit format, as the comparison below works on raw pixel
        // memory. If the tool wrote nothing the image is null, which the next check catches.
        return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    };
    const QImage a = raster(program), b = raster(shaped);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // Row by row: the first line of text that differs is named.
    int dark = 0;
    for (int row = 0; row < a.height(); ++row) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int x = 0; x < a.width(); ++x)
            dark += qGray(pa[x]) < 128;
        // The message turns the row back into a line number counted from 0. Row 100 is 100 × 96 /
        // 150 = 64 layout pixels, and (64 - 20) / 28 gives 1, the second text in the first face.
        // Dividing the number by 5 gives the face and the remainder gives the text.
        ASSERT_EQ(std::memcmp(pa, pb, size_t(a.width()) * sizeof(QRgb)), 0)
            << "line " << int((row * 96.0 / 150 - 20) / 28) << " differs";
    }
    // Two blank sheets would also compare as equal, so a minimum of dark pixels is required.
    EXPECT_GT(dark, 5000); // the texts are there at all
}

} // namespace
