/*
 * Shows a report's pages one at a time in a modal dialog and sends them to the printer, a PDF or
 * an export file. Buttons, keys and the zoom box change m_page or m_zoom, and showPage() then
 * looks the page up in the report's document and gives it with a scale to the PageView. The output
 * methods run between the report's begin and end hooks and show failures as messages. One scroll
 * area hook serves all preview windows: it is told when a preview shows and hides.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/Renderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFiles.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/WindowPlacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace k7::report {

// One sheet drawn from the page model at the preview's scale.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    // Keeps a pointer and no copy: paintEvent() reads the page at each repaint, so it must stay
    // alive while shown. With null the widget keeps its size and paints just the grey ground.
    void show(const Page* page, double scale)
    {
        m_page = page;
        m_scale = scale;
        // The margin is added after scaling: a sheet 794 pixels wide at scale 1.5 gives 1191 + 24
        // = 1215.
        if (m_page)
            setFixedSize(int(m_page->sizePx.width() * m_scale) + 2 * kMargin,
                         int(m_page->sizePx.height() * m_scale) + 2 * kMargin);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!m_page)
            return;
        const QRectF sheet(kMargin, kMargin, m_page->sizePx.width() * m_scale,
                           m_page->sizePx.height() * m_scale);
        // The shadow is painted first, so the white sheet leaves just its right and bottom edges
        // visible.
        p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(sheet, Qt::white);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Moved before drawPage() applies its scale, so the margin stays 12 pixels at any zoom.
        p.translate(sheet.topLeft());
        Renderer::drawPage(p, *m_page, m_scale);
    }

private:
    static constexpr int kMargin = 12;
    const Page* m_page = nullptr;
    double m_scale = 1.0;
};

namespace {
// 0 stands for the page's width. The constructor selects an entry by its index, so reordering
// these changes what it shows.
const int kZooms[] = {0, 50, 75, 100, 125, 150, 200};
std::function<void(QAbstractScrollArea*)> g_scrollAreaHook;
} // namespace

void PreviewWindow::setScrollAreaHook(std::function<void(QAbstractScrollArea*)> hook)
{
    g_scrollAreaHook = std::move(hook);
}

void PreviewWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Placed over its parent by now: its foot and buttons stay on a screen lower than the sheet is tall.
    if (!e->spontaneous())
        fitWindowToScreen(*this);
    if (g_scrollAreaHook)
        g_scrollAreaHook(m_scroll);
}

void PreviewWindow::hideEvent(QHideEvent* e)
{
    // Withdrawn as the window hides, so the hook's receiver does not go on scrolling a preview out
    // of sight.
    if (g_scrollAreaHook)
        g_scrollAreaHook(nullptr);
    QDialog::hideEvent(e);
}

// The report is held by reference and must outlive the window. The controls are all made before
// showPage() at the end, which uses the view, the label and the navigation buttons.
PreviewWindow::PreviewWindow(Report& report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(report.reportTitle().isEmpty()
                       ? QStringLiteral("Podgląd wydruku")
                       : QStringLiteral("Podgląd wydruku – %1").arg(report.reportTitle()));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* bar = new QHBoxLayout;
    // Adds the button to the bar at once, so the order of the calls is the order on screen.
    // Auto-default is off, or Enter would press one of the buttons in a dialog.
    auto button = [&](const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    m_first = button(QStringLiteral("|◀"), QStringLiteral("Pierwsza strona"));
    m_prior = button(QStringLiteral("◀"), QStringLiteral("Poprzednia strona"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(110);
    bar->addWidget(m_pageLabel);
    m_next = button(QStringLiteral("▶"), QStringLiteral("Następna strona"));
    m_last = button(QStringLiteral("▶|"), QStringLiteral("Ostatnia strona"));
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Powiększenie:"), this));
    m_zoomBox = new QComboBox(this);
    // The percentage travels as item data: the box's handler reads it back, and setZoom() finds
    // the entry by it.
    for (int z : kZooms)
        m_zoomBox->addItem(z == 0 ? QStringLiteral("Szerokość strony") : QStringLiteral("%1%").arg(z), z);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(12);
    m_print = button(QStringLiteral("Drukuj"), QStringLiteral("Drukuj na drukarce raportu"));
    m_pdf = button(QStringLiteral("PDF"), QStringLiteral("Zapisz do pliku PDF"));
    m_save = button(QStringLiteral("Zapisz jako…"), QStringLiteral("Zapisz jako tekst, HTML lub CSV"));
    m_save->setVisible(!report.exportFormats().empty());
    bar->addStretch(1);
    m_close = button(QStringLiteral("Zamknij"), QStringLiteral("Zamknij podgląd (Esc)"));

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    // The scroll area does not resize its widget, so the fixed size set by PageView decides when
    // scroll bars appear.
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { setCurrentPage(1); });
    connect(m_prior, &QPushButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { setCurrentPage(pageCount()); });
    // activated comes from the user's choice and not from setCurrentIndex(), so setZoom() can
    // select an entry without calling itself again.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    connect(m_print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveExport(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    resize(980, 900);
    fitWindowToScreen(*this);
    // Entry 3 is 100 %, the value m_zoom starts with.
    m_zoomBox->setCurrentIndex(3);
    showPage();
}

PreviewWindow::~PreviewWindow()
{
    // When the base class hides the window during destruction, hideEvent() of this class is no
    // longer reached, so the hook is cleared here.
    if (isVisible() && g_scrollAreaHook)
        g_scrollAreaHook(nullptr);
}

int PreviewWindow::pageCount() const
{
    // Asked of the report at each call, so the count follows a new generation.
    return m_report.pageCount();
}

void PreviewWindow::setCurrentPage(int page)
{
    // With 5 pages, 0 becomes 1 and 6 becomes 5. The inner max keeps the range valid for a report
    // without pages, where m_page stays 1.
    m_page = std::clamp(page, 1, std::max(1, pageCount()));
    showPage();
    // Another page starts at its top; a change of zoom leaves the scroll bar alone.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(int percent)
{
    m_zoom = percent;
    // A percentage missing from the list is still applied; the box then keeps its former entry.
    const int i = m_zoomBox->findData(percent);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    showPage();
}

void PreviewWindow::showPage()
{
    const Document& d = m_report.document();
    // Null for a document without pages, which the view accepts.
    const Page* page = m_page >= 1 && m_page <= d.pageCount() ? &d.page(m_page) : nullptr;
    // 100 % on a 120 dpi screen with a 96 dpi layout gives 1.25, the sheet's real size.
    double scale = m_zoom / 100.0 * logicalDpiX() / d.dpi;
    if (m_zoom == 0 && page)
        scale = (m_scroll->viewport()->width() - 30) / page->sizePx.width();
    // The floor matters for a very narrow viewport, where the fitted scale could fall to zero or
    // below.
    m_view->show(page, std::max(0.1, scale));
    updateControls();
}

void PreviewWindow::updateControls()
{
    const int n = pageCount();
    m_pageLabel->setText(QStringLiteral("Strona %1 z %2").arg(m_page).arg(n));
    // Without pages m_page is 1 and n is 0, which turns all four buttons off.
    m_first->setEnabled(m_page > 1);
    m_prior->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < n);
    m_last->setEnabled(m_page < n);
}

void PreviewWindow::printReport()
{
    // The hook runs the program's own checks (marks, reads): what it throws is told here, as the print's
    // own failure is, never left to leave the slot.
    bool begun = false;
    // Stays false when print() throws, so the end hook learns that nothing was printed.
    bool written = false;
    try {
        begun = m_report.previewOutputBegins();
        if (!begun)
            return;
        written = m_report.print();
        // Printing generates again and may leave fewer pages: page 7 of a report that now has 5
        // becomes 5. showPage() then gives the view a page of the new document in place of its old
        // pointer.
        m_page = std::min(m_page, std::max(1, pageCount()));
        showPage();
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showException(EPrintError(QStringLiteral("Wydruk nie powiódł się.")));
    }
    // A begin hook that refused or threw has taken nothing, so the end hook is not called.
    if (!begun)
        return;
    // The end hook gives back what the begin hook took; it is told here the same way when it fails.
    try {
        m_report.previewOutputEnded(written);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void PreviewWindow::savePdf()
{
    try {
        const QString path =
            ReportFiles::choose(QStringLiteral("Zapisz do pliku PDF"), m_report.reportTitle(),
                                QStringLiteral("Pliki PDF (*.pdf)"), QStringLiteral("pdf"));
        // The name is asked for first, so cancelling the choice never runs the begin hook.
        if (path.isEmpty() || !m_report.previewOutputBegins())
            return;
        // Inner block: the end hook hears of the failure before the outer handler shows the
        // message, and the bare throw passes on the original exception.
        try {
            Renderer::toPdf(m_report.document(), path);
        } catch (...) {
            m_report.previewOutputEnded(false);
            throw;
        }
        // Outside the inner block, so an exception from this call does not run the end hook a
        // second time.
        m_report.previewOutputEnded(true);
        ReportFiles::written(path);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void PreviewWindow::saveExport()
{
    try {
        QStringList filters;
        std::vector<ExportFormat> formats;
        for (ExportFormat f : m_report.exportFormats()) {
            switch (f) {
            case ExportFormat::Text:
                filters << QStringLiteral("Plik tekstowy (*.txt)");
                break;
            case ExportFormat::Html:
                filters << QStringLiteral("Strona HTML (*.html)");
                break;
            case ExportFormat::Csv:
                filters << QStringLiteral("Plik CSV (*.csv)");
                break;
            case ExportFormat::Pdf:
                filters << QStringLiteral("Pliki PDF (*.pdf)");
                break;
            }
            formats.push_back(f);
        }
        if (formats.empty())
            return;
        const QString path = ReportFiles::choose(QStringLiteral("Zapisz wydruk jako"), m_report.reportTitle(),
                                                 filters.join(QStringLiteral(";;")), QString());
        if (path.isEmpty())
            return;
        // The name's ending picks the format, whichever filter was chosen: "list.HTM" is written
        // as HTML, while "list" or "list.dat" takes the report's first format.
        ExportFormat format = formats.front();
        const QString lower = path.toLower();
        if (lower.endsWith(QLatin1String(".txt")))
            format = ExportFormat::Text;
        else if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
            format = ExportFormat::Html;
        else if (lower.endsWith(QLatin1String(".csv")))
            format = ExportFormat::Csv;
        else if (lower.endsWith(QLatin1String(".pdf")))
            format = ExportFormat::Pdf;
        if (!m_report.previewOutputBegins())
            return;
        // The same order as in savePdf(): the end hook runs once, with false before the exception
        // goes on or with true after the export.
        try {
            m_report.exportTo(format, path);
        } catch (...) {
            m_report.previewOutputEnded(false);
            throw;
        }
        m_report.previewOutputEnded(true);
        ReportFiles::written(path);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_PageDown:
        // No check for the last page is needed, since setCurrentPage() clamps; there the key just
        // scrolls back to the top.
        setCurrentPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        setCurrentPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Without Ctrl, Home and End go on to QDialog like any other key.
        if (e->modifiers() & Qt::ControlModifier) {
            setCurrentPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            setCurrentPage(pageCount());
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

} // namespace k7::report
