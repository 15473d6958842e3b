/*
 * Turns a report's bands into a document of pages and sends that document to a preview, a printer,
 * a PDF file or an export. Report::generate runs BeforePrint, then lets a Generator walk the
 * bands: body bands move a cursor down the page, and one that does not fit closes the page with
 * its footers and opens the next with its headers. The finished pages replace m_document, which
 * the output methods then read; a PDF pipeline, when there is one, receives pages during layout
 * instead. The dpi override and the hooks are file-level state shared by all reports.
 */
#include "platform/report/Report.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/LayoutContext.h"
#include "platform/report/MemoryRows.h"
#include "platform/report/PdfPipeline.h"
#include "platform/report/PdfTarget.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFonts.h"
#include "platform/system/Printers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrinter>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <set>

namespace k7::report {

namespace {
std::optional<int> g_dpiOverride;
Report::JobHook g_jobHook;
Report::PreviewHook g_previewHook;
std::function<void(const QString&)> g_log;
// Tolerance in layout pixels for the fit tests, so that rounding in sums of doubles does not push
// a band that fits exactly to the next page.
constexpr double kEps = 0.001;

// While a band walks a data set: no view hears of every row, and the data set goes back to the
// row it was on (the editor's grid stays where the user left it).
class DataSetWalk
{
public:
    // Remembers the row before anything moves; the destructor puts it back, also when a band event
    // throws in the middle of the walk.
    explicit DataSetWalk(db::DataSet* ds) : m_ds(ds), m_rec(ds->recNo()) { m_ds->disableControls(); }
    ~DataSetWalk()
    {
        // An exception leaving a destructor during unwinding would end the program, so a failed
        // move back is swallowed and enableControls still runs to match disableControls.
        try {
            if (m_rec > 0 && m_ds->isActive())
                m_ds->setRecNo(m_rec);
        } catch (...) {
        }
        m_ds->enableControls();
    }

private:
    db::DataSet* m_ds;
    int m_rec;
};

} // namespace

// One generation: walks the bands and lays them out into pages. With a PDF pipeline, each page goes
// to it once finished: nothing touches a page after its EndPage.
class Generator
{
public:
    // Converts the page set-up to layout pixels. Paper sizes are in millimetres (divide by 25.4)
    // and margins in tenths of a millimetre (divide by 254): a margin of 100 at 96 dpi is 100 /
    // 254 * 96, about 37.8 pixels. m_bottom is a position measured from the top of the sheet, not
    // the size of a margin.
    Generator(Report& r, PdfPipeline* pdf) : m_r(r), m_dpi(r.conversionDpi()), m_pdf(pdf)
    {
        const PageSetup& ps = r.page();
        m_paperW = ps.paperWidthMm() / 25.4 * m_dpi;
        m_paperH = ps.paperLengthMm() / 25.4 * m_dpi;
        m_left = ps.leftMargin() / 254.0 * m_dpi;
        m_top = ps.topMargin() / 254.0 * m_dpi;
        m_bottom = m_paperH - ps.bottomMargin() / 254.0 * m_dpi;
        m_bandWidth = r.printableWidth();
        m_doc.dpi = m_dpi;
    }

    // Only bands without a parent or master start here: printChain brings in child bands, and
    // printData brings in the sub-details of a master for each of its rows. The last page must be
    // finished before the pipeline is closed, because finishPage is what hands that page over.
    Document run()
    {
        startPage(true);
        for (Band* b : m_r.bands())
            if (b->bandType() == BandType::Title && !b->parentBand())
                printChain(*b);
        placeColumnHeaders();
        for (Band* b : m_r.bands())
            if (b->bandType() == BandType::Detail && !b->parentBand())
                printData(*b, b->dataSet() ? b->dataSet() : m_r.dataSet());
        for (Band* b : m_r.bands())
            if (b->bandType() == BandType::SubDetail && !b->master())
                printData(*b, b->dataSet());
        for (Band* b : m_r.bands())
            if (b->bandType() == BandType::Summary && !b->parentBand())
                printChain(*b);
        finishPage(true);
        // The writer reads the pages where they are: done with them before they move.
        if (m_pdf)
            m_pdf->close();
        // Read after layout, so a title set by a page or band event still reaches the document.
        m_doc.title = m_r.reportTitle();
        m_doc.pages.reserve(m_pages.size());
        for (Page& p : m_pages)
            m_doc.pages.push_back(std::move(p));
        m_pages.clear();
        return std::move(m_doc);
    }

    // Also runs after a normal run(), when close() has been called already, so abandon() has to
    // accept a closed pipeline.
    ~Generator()
    {
        // A generation that threw: the writer stops before the pages go.
        if (m_pdf)
            m_pdf->abandon();
    }

private:
    // Needs at least one page, which is why run() calls startPage before anything else.
    Page& page() { return m_pages.back(); }

    // Bound to the page that is current now: a context made before newPage must not be used for a
    // band placed after it.
    LayoutContext context(const Band& b, double h)
    {
        LayoutContext ctx(m_r, page(), m_dpi);
        ctx.bandName = b.name();
        ctx.bandWidth = m_bandWidth;
        ctx.bandHeight = h;
        return ctx;
    }

    // The band grows to hold elements laid out taller than designed and never shrinks below its
    // own height. In a band of 122 pixels, an element at top 90 designed 14 high that needs 50
    // gives 140; if it needs 20, its end at 110 changes nothing.
    double measure(Band& b)
    {
        LayoutContext ctx = context(b, b.height());
        double h = b.height();
        for (Element* e : b.elements()) {
            if (!e->isEnabled())
                continue;
            const int eh = e->layoutHeight(ctx);
            if (eh > e->height())
                h = std::max(h, double(e->top() + eh));
        }
        return h;
    }

    // Adds the background first, then the elements, then the frame, and records where the band
    // landed. It makes no fit test, so the caller must have chosen the page and y already.
    void layBand(Band& b, double y, double h)
    {
        LayoutContext ctx = context(b, h);
        const QRectF rect(m_left, y, m_bandWidth, h);
        if (b.color().alpha() > 0) {
            PageItem& bg = ctx.add(PageItem::Kind::Rect, b.name(), rect);
            bg.pen = Qt::NoPen;
            bg.brush = QBrush(b.color());
        }
        for (Element* e : b.elements())
            if (e->isEnabled())
                e->place(ctx, m_left, y);
        const Frame& f = b.frame();
        if (f.any()) {
            const QPen pen(f.color, f.width, f.style);
            const double hw = f.width / 2.0;
            auto line = [&](QPointF a, QPointF c) {
                PageItem& i = ctx.add(PageItem::Kind::Line, b.name(), QRectF(a, c).normalized());
                i.line = QLineF(a, c);
                i.pen = pen;
            };
            if (f.top)
                line({rect.left(), rect.top() + hw}, {rect.right(), rect.top() + hw});
            if (f.bottom)
                line({rect.left(), rect.bottom() - hw}, {rect.right(), rect.bottom() - hw});
            if (f.left)
                line({rect.left() + hw, rect.top()}, {rect.left() + hw, rect.bottom()});
            if (f.right)
                line({rect.right() - hw, rect.top()}, {rect.right() - hw, rect.bottom()});
        }
        page().bands.push_back(BandPlacement{b.name(), page().number, y, h});
    }

    // Runs the band's BeforePrint; false when the band does not print (AfterPrint told so).
    bool beforePrint(Band& b)
    {
        // A band that is disabled beforehand gets no events at all, not even AfterPrint.
        if (!b.isEnabled())
            return false;
        bool print = true;
        if (b.beforePrint())
            b.beforePrint()(b, print);
        // Enabled is tested again because the handler can refuse in two ways, by clearing print or
        // by disabling the band; both lead to AfterPrint with false.
        if (print && b.isEnabled())
            return true;
        if (b.afterPrint())
            b.afterPrint()(b, false);
        return false;
    }

    void afterPrint(Band& b)
    {
        if (b.afterPrint())
            b.afterPrint()(b, true);
    }

    // Height of the enabled bands linked from b (keep-together chain).
    static double linkedHeight(const Band& b)
    {
        // Uses design heights, as the linked bands have not had their BeforePrint yet. The set
        // ends a circular chain: with A linked to B and B back to A, only B is counted.
        double s = 0;
        std::set<const Band*> seen{&b};
        for (const Band* l = b.linkBand(); l && !seen.count(l); l = l->linkBand()) {
            seen.insert(l);
            if (l->isEnabled())
                s += l->height();
        }
        return s;
    }

    // Design height of an enabled band and its enabled children.
    static double chainHeight(const Band& b)
    {
        // A disabled band counts as zero but its children still count, just as printChain goes on
        // to the children of a band that did not print.
        double h = b.isEnabled() ? b.height() : 0.0;
        for (const Band* c : b.childBands())
            h += chainHeight(*c);
        return h;
    }

    // A band of the page's body: breaks the page when it does not fit.
    void placeBody(Band& b, bool linkApplies)
    {
        // The event comes first because it may change what measure() sees. It also comes before a
        // possible page break, so during it pageNumber() is still the page the cursor was on.
        if (!beforePrint(b))
            return;
        const double h = measure(b);
        // Every break in this method requires m_hasBody: on a page that holds only headers a
        // further break would leave an empty page and gain no room.
        if (b.forceNewPage() && m_hasBody)
            newPage();
        double y;
        if (b.alignToBottom()) {
            if (m_cursor + h > m_bodyBottom + kEps && m_hasBody)
                newPage();
            // Sits on the bottom of the body area, but never above the cursor, where it would
            // cover earlier bands. With the cursor at 200, the limit at 1000 and a height of 50 it
            // goes to 950, and the cursor then stands at 1000.
            y = std::max(m_cursor, m_bodyBottom - h);
        } else {
            // Linked bands count towards the fit so that they are not parted from this one. With
            // the cursor at 900 and the limit at 1000, a band of 40 linked to one of 80 needs 120
            // and moves to a new page, although it would fit alone.
            const double need = h + (linkApplies ? linkedHeight(b) : 0.0);
            if (m_cursor + need > m_bodyBottom + kEps && m_hasBody)
                newPage();
            y = m_cursor;
        }
        // Taken after any break, so it counts the items of the page the band really goes on; the
        // trimming below then leaves earlier bands alone.
        const size_t firstItem = page().items.size();
        layBand(b, y, h);
        m_cursor = y + h;
        if (y + h > m_bodyBottom + kEps) {
            // Taller than a whole page: what lies below the printable area is cut off.
            auto& items = page().items;
            items.erase(
                std::remove_if(items.begin() + firstItem, items.end(),
                               [&](const PageItem& i) { return i.rect.top() >= m_bodyBottom - kEps; }),
                items.end());
            // Leaves no room on the page, so the next body band with any height breaks to a new
            // one.
            m_cursor = m_bodyBottom;
        }
        m_hasBody = true;
        afterPrint(b);
    }

    // Page header, column header and repeated headers: placed where the cursor is, no break.
    void placeFixed(Band& b)
    {
        // Does not set m_hasBody, so headers alone never cause a break. It must not break itself
        // either, since startPage calls it while a page is being opened.
        if (!beforePrint(b))
            return;
        const double h = measure(b);
        layBand(b, m_cursor, h);
        m_cursor += h;
        afterPrint(b);
    }

    void placeFixedChain(Band& b)
    {
        placeFixed(b);
        for (Band* c : b.childBands())
            placeFixedChain(*c);
    }

    // linkApplies concerns b alone; child bands always count their own links.
    void printChain(Band& b, bool linkApplies = true)
    {
        placeBody(b, linkApplies);
        for (Band* c : b.childBands())
            printChain(*c);
    }

    // Prints a band once for each row, between its header and footer bands. Memory rows take
    // precedence over the data set, and a band with neither is printed once. An empty source
    // prints nothing, unless printIfEmpty is set: then header and footer appear without rows.
    void printData(Band& b, db::DataSet* ds)
    {
        MemoryRows* const rows = b.rows();
        if (rows)
            ds = nullptr;
        const bool hasData = ds || rows;
        const bool hasRows = rows ? !rows->isEmpty() : ds && ds->isActive() && !ds->isEmpty();
        if (hasData && !hasRows && !b.printIfEmpty())
            return;
        Band* header = b.headerBand();
        if (b.keepRowsTogether() && hasRows && m_hasBody) {
            // An estimate from design heights: 5 rows of 20, a header of 30 and a footer of 25
            // need 155. The page breaks early only if such a block fits between the top margin and
            // the footers; a longer one starts where it is.
            double need = (rows ? rows->count() : ds->recordCount()) * b.height();
            if (header)
                need += chainHeight(*header);
            if (Band* footer = b.footerBand())
                need += chainHeight(*footer) + linkedHeight(*footer);
            if (m_cursor + need > m_bodyBottom + kEps && need <= m_bodyBottom - m_top)
                newPage();
        }
        if (header)
            printChain(*header);
        const bool reprint = header && header->reprintOnNewPage();
        // Added after the header's own printing, so a break caused by the header itself does not
        // place it twice. Nested headers stack up with the outermost first, the order startPage
        // repeats them in.
        if (reprint)
            m_repeat.push_back(header);
        // Sub-details print while the master still stands on its row, and may have sub-details of
        // their own. Only the last row counts the linked bands in its fit, so the bands that
        // follow the data keep at least that row with them.
        auto row = [&](bool last) {
            printChain(b, last);
            for (Band* sd : m_r.bands())
                if (sd->master() == &b && sd->bandType() == BandType::SubDetail)
                    printData(*sd, sd->dataSet());
        };
        if (!hasData) {
            row(true);
        } else if (rows) {
            // The walk moves the current row, so the earlier one is put back afterwards.
            const int current = rows->current();
            const int count = rows->count();
            for (int i = 0; i < count; ++i) {
                rows->setCurrent(i);
                row(i + 1 >= count);
            }
            rows->setCurrent(current);
        } else if (hasRows) {
            DataSetWalk walk(ds);
            const int count = ds->recordCount();
            // Record numbers start at 1, so with 3 records the row with recNo 3 is the last.
            for (ds->first(); !ds->eof(); ds->next())
                row(ds->recNo() >= count);
        }
        // Removed before the footer is printed: a page opened by the footer does not repeat the
        // header.
        if (reprint)
            m_repeat.pop_back();
        if (Band* footer = b.footerBand())
            printChain(*footer);
    }

    void placeColumnHeaders()
    {
        for (Band* b : m_r.bands())
            if (b->bandType() == BandType::ColumnHeader && !b->parentBand())
                placeFixedChain(*b);
    }

    // Room to keep free for page footers, measured when the page opens and before their
    // BeforePrint; finishPage measures again after it. The room is reserved on every page, as it
    // is not known yet whether this one is the last.
    double footerHeight()
    {
        double h = 0;
        std::function<void(Band&)> add = [&](Band& b) {
            if (b.isEnabled())
                h += measure(b);
            for (Band* c : b.childBands())
                add(*c);
        };
        for (Band* b : m_r.bands())
            if (b->bandType() == BandType::PageFooter && !b->parentBand())
                add(*b);
        return h;
    }

    // The order matters: the page and its number must exist before StartPage, whose handler may
    // read pageNumber(), and the footers are measured after it because it may change their texts.
    // On the first page the column headers are left to run(), which places them below the title.
    void startPage(bool first)
    {
        // Pages of a long report are alike: room for as many items as the last one took, footer
        // included, so that no page moves its items while it is laid out.
        if (!m_pages.empty())
            m_itemsPerPage = std::max(m_itemsPerPage, m_pages.back().items.size() + 16);
        Page p;
        p.number = int(m_pages.size()) + 1;
        p.sizePx = QSizeF(m_paperW, m_paperH);
        p.sizeMm = QSizeF(m_r.page().paperWidthMm(), m_r.page().paperLengthMm());
        p.items.reserve(m_itemsPerPage);
        m_pages.push_back(std::move(p));
        m_r.m_pageNumber = page().number;
        m_cursor = m_top;
        m_hasBody = false;
        if (m_r.m_startPage)
            m_r.m_startPage(m_r);
        m_bodyBottom = m_bottom - footerHeight();
        if (!first || m_r.firstPageHeader())
            for (Band* b : m_r.bands())
                if (b->bandType() == BandType::PageHeader && !b->parentBand())
                    placeFixedChain(*b);
        if (!first) {
            placeColumnHeaders();
            for (Band* h : m_repeat) {
                // The band named to go above a repeated header is placed first, with its children.
                if (Band* above = h->reprintAbove())
                    placeFixedChain(*above);
                placeFixedChain(*h);
            }
        }
    }

    void finishPage(bool last)
    {
        if (!last || m_r.lastPageFooter()) {
            // Events first: the footer's height is known only after its BeforePrint.
            std::vector<std::pair<Band*, double>> footers;
            std::function<void(Band&)> collect = [&](Band& b) {
                if (beforePrint(b))
                    footers.emplace_back(&b, measure(b));
                for (Band* c : b.childBands())
                    collect(*c);
            };
            for (Band* b : m_r.bands())
                if (b->bandType() == BandType::PageFooter && !b->parentBand())
                    collect(*b);
            double total = 0;
            for (auto& f : footers)
                total += f.second;
            // Footers are stacked so that the last one ends at the bottom margin: with m_bottom at
            // 1085 and heights 30 and 20 they start at 1035 and 1065.
            double y = m_bottom - total;
            for (auto& [b, h] : footers) {
                layBand(*b, y, h);
                y += h;
                afterPrint(*b);
            }
        }
        if (m_r.m_endPage)
            m_r.m_endPage(m_r);
        if (m_pdf)
            m_pdf->add(page());
    }

    // Closes the current page before opening the next; finishPage works on the last page in the
    // list, so the two cannot be swapped.
    void newPage()
    {
        finishPage(false);
        startPage(false);
    }

    Report& m_r;
    double m_dpi;
    // Null when no PDF is written during layout; owned by Report::generate, which outlives the
    // generator.
    PdfPipeline* m_pdf;
    Document m_doc;
    std::deque<Page> m_pages; // while laying out: a page stays where it is when others are added
    double m_paperW = 0, m_paperH = 0, m_left = 0, m_top = 0, m_bottom = 0;
    int m_bandWidth = 0;
    // Top of the next band, in layout pixels from the top of the sheet.
    double m_cursor = 0;
    // Lower limit for body bands on the current page: the bottom margin less the footers' room.
    double m_bodyBottom = 0;
    // True once a body band has been placed on the current page; headers do not count.
    bool m_hasBody = false;
    // Headers of the data bands being printed now, to be placed again on each new page.
    std::vector<Band*> m_repeat;
    size_t m_itemsPerPage = 64;
};

Report::Report(const QString& name) : m_name(name), m_font(QStringLiteral("Tahoma"), 10)
{
    // The forms' fonts must resolve the same way before anything is measured.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        installReportFonts();
}

Report::~Report() = default;

// Takes the pointer off the list without deleting the band; a band that is not listed changes
// nothing.
void Report::removeBand(Band* b)
{
    m_bands.erase(std::remove(m_bands.begin(), m_bands.end(), b), m_bands.end());
}

// Index and name are kept in step. A negative index clears the name too, so that
// resolvedPrinterName falls through to the default printer.
void Report::setPrinterIndex(int index)
{
    m_printerIndex = index;
    m_printerName = index >= 0 ? Printers::nameAt(index) : QString();
}

void Report::setPrinterName(const QString& name)
{
    m_printerName = name;
    m_printerIndex = Printers::indexOf(name);
}

// Tries the name, then the index, then the default. The name is checked at each call, so a printer
// that has since been removed is passed over.
QString Report::resolvedPrinterName() const
{
    if (!m_printerName.isEmpty() && Printers::exists(m_printerName))
        return m_printerName;
    if (m_printerIndex >= 0) {
        const QString n = Printers::nameAt(m_printerIndex);
        if (!n.isEmpty())
            return n;
    }
    return Printers::defaultPrinterName();
}

int Report::layoutDpi() const
{
    return g_dpiOverride.value_or(96);
}

void Report::overrideLayoutDpi(const std::optional<int>& dpi)
{
    g_dpiOverride = dpi;
}

// The fallback also keeps pixelsToMm from dividing by zero when the override is 0.
double Report::conversionDpi() const
{
    const int d = layoutDpi();
    return d >= 1 && d <= 1200 ? double(d) : 96.0;
}

double Report::pixelsToMm(double px) const
{
    return px * 25.4 / conversionDpi();
}

int Report::mmToPixels(double mm) const
{
    return int(std::lround(mm / 25.4 * conversionDpi()));
}

// Paper is in millimetres and margins in tenths, hence the division by 10. A4 with side margins of
// 100 each leaves 210 - 20 = 190 mm, which is 718 pixels at 96 dpi.
int Report::printableWidth() const
{
    return mmToPixels(m_page.paperWidthMm() - (m_page.leftMargin() + m_page.rightMargin()) / 10.0);
}

int Report::printableHeight() const
{
    return mmToPixels(m_page.paperLengthMm() - (m_page.topMargin() + m_page.bottomMargin()) / 10.0);
}

// With duplicate names the band added first wins.
Band* Report::band(const QString& name) const
{
    for (Band* b : m_bands)
        if (b->name() == name)
            return b;
    return nullptr;
}

Element* Report::element(const QString& name) const
{
    for (Band* b : m_bands)
        if (Element* e = b->element(name))
            return e;
    return nullptr;
}

bool Report::generate(const std::function<QString()>& pdfFile)
{
    // An event handler that starts the same report again would lay out over the running
    // generation, so it is refused.
    if (m_generating)
        throw EPrintError(QStringLiteral("Raport %1 jest już w trakcie tworzenia.").arg(m_name));
    // Clears the flag on each way out, exceptions included. It is declared after the test above so
    // that a refused call does not clear the flag of the generation still running.
    struct Flag
    {
        bool& f;
        ~Flag() { f = false; }
    } flag{m_generating};
    m_generating = true;
    bool printReport = true;
    if (m_beforePrint)
        m_beforePrint(*this, printReport);
    if (!printReport)
        return false;
    // Asked only now, so that BeforePrint can still change the printer or the file name.
    const QString pdfPath = pdfFile ? pdfFile() : QString();
    // On the heap: the writer thread touches nothing on this thread's stack.
    std::unique_ptr<PdfPipeline> pdf;
    if (!pdfPath.isEmpty())
        pdf = std::make_unique<PdfPipeline>(pdfPath, m_title, conversionDpi());
    {
        // The generator holds a plain pointer to the pipeline, so it is declared later and goes
        // first. m_document is replaced only after run() has returned; a layout that throws leaves
        // the previous document in place.
        Generator g(*this, pdf.get());
        Document d = g.run();
        m_document = std::move(d);
    }
    // Raises a writer's failure on the calling thread. By then m_document already holds the new
    // pages.
    if (pdf)
        pdf->rethrow();
    return true;
}

// A cancelled generation leaves the earlier document as it was, so its page count must not be
// returned here.
int Report::prepare()
{
    return generate() ? pageCount() : 0;
}

void Report::preview()
{
    if (!generate())
        return;
    {
        PreviewWindow w(*this, QApplication::activeWindow());
        // The hook takes the place of the modal loop; events are processed first so that the
        // window is shown and painted when the hook gets it.
        if (g_previewHook) {
            w.show();
            QCoreApplication::processEvents();
            g_previewHook(w);
            w.close();
        } else {
            w.exec();
        }
    }
    if (m_afterPreview)
        m_afterPreview(*this);
}

bool Report::print()
{
    // A job that only writes a PDF file of its own writes it while the pages are laid out.
    bool written = false;
    auto pdfFile = [this, &written] {
        // Direct writing is possible only when nobody else is to receive the document: a job hook
        // must see the finished job, and a PdfTarget collects pages itself. An empty result makes
        // generate lay out without a pipeline, and sendToPrinter follows.
        if (g_jobHook || m_pdfTarget || m_pdfFile.isEmpty() || !Printers::isPdf(resolvedPrinterName()))
            return QString();
        written = true;
        return m_pdfFile;
    };
    if (!generate(pdfFile))
        return false;
    if (!written)
        sendToPrinter();
    if (m_afterPrint)
        m_afterPrint(*this);
    return true;
}

void Report::printPrepared()
{
    sendToPrinter();
    if (m_afterPrint)
        m_afterPrint(*this);
}

bool Report::replaceTexts(const TextElement& element, const std::function<QString(int page)>& text)
{
    const QString name = element.name();
    if (!element.fixedSingleLine() || name.isEmpty())
        return false;
    // Pages are numbered by their position in the document. The result is true even when no item
    // on any page carries the element's name.
    int number = 0;
    for (Page& page : m_document.pages) {
        ++number;
        for (PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && item.element == name)
                element.replaceText(item, text(number));
    }
    return true;
}

// The job hook is asked first and can take any job, even one with no printer; then comes the PDF
// target, and only after that must a printer be found.
void Report::sendToPrinter()
{
    const QString printer = m_pdfTarget ? Printers::pdfName() : resolvedPrinterName();
    PrintedJob job;
    job.printerName = printer;
    job.printerIndex = m_printerIndex;
    job.documentName = m_document.title;
    job.pdfFile = m_pdfTarget ? m_pdfTarget->path() : m_pdfFile;
    // Points at the report's own document, which the next generation replaces; a hook that needs
    // it for longer must copy it.
    job.document = &m_document;
    if (g_jobHook && g_jobHook(job))
        return;
    if (m_pdfTarget) {
        m_pdfTarget->add(m_document);
        return;
    }
    if (printer.isEmpty())
        throw EPrintError(QStringLiteral("Nie ma zainstalowanej drukarki."));
    if (Printers::isPdf(printer)) {
        if (m_pdfFile.isEmpty())
            throw EPrintError(QStringLiteral("Nie podano pliku PDF."));
        Renderer::toPdf(m_document, m_pdfFile);
        return;
    }
    QPrinter qp(QPrinter::HighResolution);
    if (!Printers::configure(qp, printer) || !qp.isValid())
        throw EPrintError(QStringLiteral("Drukarka „%1” jest niedostępna.").arg(printer));
    qp.setDocName(m_document.title);
    qp.setCreator(QCoreApplication::applicationName());
    if (m_page.firstBin())
        qp.setPaperSource(QPrinter::Upper);
    Renderer::toPrinter(m_document, qp);
}

bool Report::exportPdf(const QString& path)
{
    // generate takes an empty path to mean no PDF at all and would report success with nothing
    // written, so this case goes through toPdf.
    if (path.isEmpty()) { // no file to write while laying out; the writer says why
        if (!generate())
            return false;
        Renderer::toPdf(m_document, path);
        return true;
    }
    return generate([&path] { return path; });
}

void Report::exportTo(ExportFormat format, const QString& path)
{
    // Pages that exist already are exported without running the events again. With none, PDF goes
    // to exportPdf, which writes during layout, and the other formats generate first; if
    // BeforePrint cancels, no file is written.
    if (m_document.pages.empty()) {
        if (format == ExportFormat::Pdf)
            return void(exportPdf(path));
        if (!generate())
            return;
    }
    switch (format) {
    case ExportFormat::Pdf:
        Renderer::toPdf(m_document, path);
        break;
    case ExportFormat::Text:
        ReportExport::toText(m_document, path);
        break;
    case ExportFormat::Html:
        ReportExport::toHtml(m_document, path);
        break;
    case ExportFormat::Csv:
        ReportExport::toCsv(m_document, path);
        break;
    }
}

// Applies to all reports in the process until replaced; an empty function removes the hook.
void Report::setJobHook(JobHook hook)
{
    g_jobHook = std::move(hook);
}

void Report::setPreviewHook(PreviewHook hook)
{
    g_previewHook = std::move(hook);
}

void Report::setLog(std::function<void(const QString&)> log)
{
    g_log = std::move(log);
}

void Report::log(const QString& text)
{
    if (g_log)
        g_log(text);
    else
        qWarning().noquote() << text;
}

} // namespace k7::report
