// A PDF file written while the report is still being laid out: the same file as one written from the
// finished document, the same errors, and nothing written when the generation does not finish.

#include "report_fixture.h"

#include "platform/report/Renderer.h"
#include "platform/report/Report.h"
#include "platform/system/Printers.h"
#include "support/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace k7::report;
using k7test::ReportDb;

namespace {

using k7test::pdfPages;
using k7test::runProgram;

// A long report: three tall rows a page in three fonts, a page footer with the page's number.
struct Long
{
    explicit Long(k7::db::DataSet* rows)
    {
        r.setReportTitle(QStringLiteral("Zestawienie długie"));
        title.setHeight(60);
        heading.setGeometry(10, 10, 0, 20);
        heading.setFontSize(14);
        heading.setFontBold(true);
        heading.setCaption(QStringLiteral("Zażółć gęślą jaźń – zestawienie"));
        sd.setDataSet(rows);
        // At this height three rows fill a page, so 1000 rows make about 334 pages. The tests that
        // need many pages, such as the failure on page 200 and the nested export on page 100,
        // depend on it.
        sd.setHeight(290);
        sd.frame().bottom = true;
        name.setDataSet(rows);
        name.setDataField(QStringLiteral("NAZWA"));
        name.setGeometry(24, 2, 300, 16);
        amount.setDataSet(rows);
        amount.setDataField(QStringLiteral("KWOTA"));
        amount.setFontFamily(QStringLiteral("Courier New"));
        amount.setGeometry(460, 2, 120, 16);
        amount.setAlignment(Qt::AlignRight);
        note.setDataSet(rows);
        note.setDataField(QStringLiteral("LP"));
        note.setFontFamily(QStringLiteral("Calibri"));
        note.setGeometry(24, 40, 200, 16);
        pf.setHeight(30);
        page.setGeometry(600, 10, 0, 12);
        page.setAlignment(Qt::AlignRight);
        // The handler captures this, so a Long must stay where it was built: a copy or a move
        // would leave the handler writing to the old object's label. A test that installs its own
        // handler has to set the caption itself.
        r.setStartPage(
            [this](Report& rep) { page.setCaption(QStringLiteral("Strona %1").arg(rep.pageNumber())); });
    }
    // Declared before the bands and labels, which take its address when they are built. Members
    // are destroyed in reverse order, so the report also outlives them.
    Report r;
    Band title{&r, QStringLiteral("QRBand1"), BandType::Title};
    Label heading{&title, QStringLiteral("heading")};
    Band sd{&r, QStringLiteral("sb1"), BandType::SubDetail};
    DBText name{&sd, QStringLiteral("name")};
    DBText amount{&sd, QStringLiteral("amount")};
    DBText note{&sd, QStringLiteral("note")};
    Band pf{&r, QStringLiteral("PageFooterBand1"), BandType::PageFooter};
    Label page{&pf, QStringLiteral("page")};
};

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Nie można zapisać pliku „%1”.").arg(path);
}

// A missing file and an empty one both give an empty array. Comparing with non-empty bytes
// therefore also proves that the file exists.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PdfPipeline, WritesTheSamePagesAsTheFinishedDocument)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "poppler-utils";
    auto rows = ReportDb::instance().rows(1000);
    QTemporaryDir dir;
    struct Way
    {
        const char* name;
        std::function<bool(Report&, const QString&)> write;
    };
    // Each entry starts the export through a different public call and reduces its outcome to a
    // bool, so one loop can check them all.
    const Way ways[] = {
        {"exportPdf", [](Report& r, const QString& path) { return r.exportPdf(path); }},
        {"print on the PDF entry",
         [](Report& r, const QString& path) {
             r.setPrinterName(k7::Printers::pdfName());
             r.setPdfFileName(path);
             return r.print();
         }},
        {"exportTo before any generation",
         [](Report& r, const QString& path) {
             // The result of exportTo is not looked at here; a positive page count shows that the
             // call itself laid the report out.
             r.exportTo(ExportFormat::Pdf, path);
             return r.pageCount() > 0;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh report for each way, so none of them finds a document already generated by the
        // one before.
        Long l(rows.get());
        const QString piped = dir.filePath(QStringLiteral("piped.pdf"));
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
        ASSERT_TRUE(way.write(l.r, piped));
        const int n = l.r.pageCount();
        ASSERT_GT(n, 300);
        // The reference file is rendered from the document the export has just left behind. Both
        // files thus share one layout, and a difference can only come from how they were written.
        Renderer::toPdf(l.r.document(), whole);

        const QStringList a = pdfPages(piped), b = pdfPages(whole);
        // Both sizes are asserted before the loop, which indexes the two lists up to n.
        ASSERT_EQ(a.size(), n);
        ASSERT_EQ(b.size(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(a[i], b[i]) << "page " << i + 1;
        // Equal pages could still be equally wrong, so the first and the last page are also
        // checked for known text, Polish letters included.
        EXPECT_TRUE(a.front().contains(QStringLiteral("Zażółć gęślą jaźń – zestawienie")));
        EXPECT_TRUE(a.back().contains(QStringLiteral("Pozycja 1000 żółć")));
        EXPECT_TRUE(a.back().contains(QStringLiteral("Strona %1").arg(n)));
        const QString info = runProgram(QStringLiteral("pdfinfo"), {piped});
        EXPECT_TRUE(info.contains(QStringLiteral("Zestawienie długie"))) << info.toStdString();
        // Only the file itself: nothing half-written left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        // Both files go before the next way runs; otherwise an old piped.pdf could pass for a new
        // one.
        QFile::remove(piped);
        QFile::remove(whole);
    }
}

TEST(PdfPipeline, AFileThatCannotBeWrittenIsAnErrorWithTheUsualMessage)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so the file cannot be created, whatever rights the user
    // has.
    const QString path = dir.filePath(QStringLiteral("brak/folderu/x.pdf"));
    // Long enough for the writer thread, and a single page written after the layout.
    for (int n : {1000, 1}) {
        SCOPED_TRACE(n);
        auto rows = ReportDb::instance().rows(n);
        // The expected count comes from a second report that is only prepared and never exported,
        // so the failing export is measured against an undisturbed layout.
        const int pages = Long(rows.get()).r.prepare();
        Long l(rows.get());
        try {
            l.r.exportPdf(path);
            ADD_FAILURE() << "no error";
        } catch (const EPrintError& e) {
            EXPECT_EQ(e.message(), cannotWrite(path));
        }
        // The layout itself went on to the end, as it does when the file is written afterwards.
        EXPECT_EQ(l.r.pageCount(), pages);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(PdfPipeline, NothingIsWrittenWhenTheGenerationDoesNotFinish)
{
    auto rows = ReportDb::instance().rows(1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.pdf"));
    const QByteArray older("an older file of the same name");
    {
        // The inner block closes the file, which puts its bytes on disk before the first export
        // runs.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
    }

    // Cancelled by BeforePrint: nothing is laid out or written.
    {
        Long l(rows.get());
        l.r.setBeforePrint([](Report&, bool& print) { print = false; });
        // Cancelling is reported by a false result and not by an exception. It is tried on an
        // existing file, which must keep its bytes, and on a new name, which must not appear.
        EXPECT_FALSE(l.r.exportPdf(path));
        EXPECT_EQ(contents(path), older);
        EXPECT_FALSE(l.r.exportPdf(dir.filePath(QStringLiteral("nowy.pdf"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nowy.pdf"))));
    }
    // An event that throws once many pages have gone to the writer thread, and on the first page.
    for (int failAt : {200, 1}) {
        SCOPED_TRACE(failAt);
        Long l(rows.get());
        // The throw comes before the caption is set, in the middle of laying out page failAt. With
        // 200 many pages are already finished, with 1 there are none.
        l.r.setStartPage([&l, failAt](Report& rep) {
            if (rep.pageNumber() == failAt)
                throw std::runtime_error("przerwano");
            l.page.setCaption(QStringLiteral("Strona %1").arg(rep.pageNumber()));
        });
        EXPECT_THROW(l.r.exportPdf(path), std::runtime_error);
        EXPECT_EQ(contents(path), older);
        // The whole folder is compared, so a temporary file left under another name would fail
        // here too.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("raport.pdf")});
        // The report can be generated again afterwards.
        l.r.setStartPage({});
        ASSERT_TRUE(l.r.exportPdf(path));
        EXPECT_TRUE(contents(path).startsWith("%PDF"));
        // Opening for writing truncates the new PDF, and the older bytes are put back so that the
        // next failAt starts from the same state.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
    }
}

TEST(PdfPipeline, AReportWrittenWhileAnotherOneIsLaidOut)
{
    // Each report has its own rows, because the inner one runs through all of its rows while the
    // outer one is still in the middle of its own.
    auto outerRows = ReportDb::instance().rows(1000);
    auto innerRows = ReportDb::instance().rows(300);
    QTemporaryDir dir;
    const QString outerPath = dir.filePath(QStringLiteral("a.pdf")),
                  innerPath = dir.filePath(QStringLiteral("b.pdf"));
    Long outer(outerRows.get()), inner(innerRows.get());
    bool innerWritten = false;
    // Well after the outer report's pages went to the writer thread.
    outer.r.setStartPage([&](Report& rep) {
        // The inner report is laid out and exported completely inside this call, before the outer
        // one goes on with its page 100.
        if (rep.pageNumber() == 100)
            innerWritten = inner.r.exportPdf(innerPath);
        outer.page.setCaption(QStringLiteral("Strona %1").arg(rep.pageNumber()));
    });
    ASSERT_TRUE(outer.r.exportPdf(outerPath));
    // The flag stays false when the outer report never reaches page 100 as well as when the inner
    // export fails, so this also proves that the two were nested.
    ASSERT_TRUE(innerWritten);
    const QStringList a = pdfPages(outerPath), b = pdfPages(innerPath);
    ASSERT_EQ(a.size(), outer.r.pageCount());
    ASSERT_EQ(b.size(), inner.r.pageCount());
    EXPECT_TRUE(a.back().contains(QStringLiteral("Pozycja 1000 żółć")));
    EXPECT_TRUE(b.back().contains(QStringLiteral("Pozycja 300 żółć")));
    // The inner report's last page carries its own page count, so its numbering did not pick up
    // the outer report's.
    EXPECT_TRUE(b.back().contains(QStringLiteral("Strona %1").arg(b.size())));
}
