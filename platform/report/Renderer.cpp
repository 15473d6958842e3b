#include "platform/report/Renderer.h"

#include "platform/report/GlyphCache.h"
#include "platform/report/PdfTarget.h"
#include "platform/report/Report.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace k7::report {

namespace {

// Qt's PDF engine writes a pen equal to the default one (one pixel, square caps, bevel joins) as an
// outline filled point by point: several times the bytes of a stroke, and slow to write on long
// reports. Any other join gives a plain stroke, and a line or a rectangle looks the same with mitred
// joins.
QPen strokedInPdf(const QPen& pen)
{
    if (pen.style() == Qt::NoPen || pen.joinStyle() != Qt::BevelJoin)
        return pen;
    QPen p = pen;
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

} // namespace

void Renderer::drawPage(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont current;
    bool haveFont = false;
    QColor textColor;
    bool haveColor = false;
    // PDF files and printers (which print a PDF) take glyph runs; screens and images are drawn as
    // they always were.
    const bool glyphRuns = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    QGlyphRun run;
    GlyphCache::Font* glyphs = nullptr; // the current font's
    for (const PageItem& i : page.items) {
        switch (i.kind) {
        case PageItem::Kind::Text:
            if (i.lines.isEmpty())
                break;
            if (!haveFont || !(i.font == current)) {
                painter.setFont(i.font);
                current = i.font;
                haveFont = true;
                glyphs = nullptr;
            }
            if (!haveColor || i.color != textColor || painter.pen().style() != Qt::SolidLine ||
                painter.pen().widthF() != 1.0) {
                painter.setPen(i.color);
                textColor = i.color;
                haveColor = true;
            }
            if (glyphRuns) {
                if (!glyphs)
                    glyphs = &GlyphCache::font(i.font);
                for (const TextLine& l : i.lines) {
                    if (l.text.isEmpty())
                        continue;
                    if (glyphs->run(l.text, run))
                        painter.drawGlyphRun(l.origin, run);
                    else
                        painter.drawText(l.origin, l.text); // plain text: no markup is interpreted
                }
                break;
            }
            for (const TextLine& l : i.lines)
                if (!l.text.isEmpty())
                    painter.drawText(l.origin, l.text); // plain text: no markup is interpreted
            break;
        case PageItem::Kind::Line:
            haveColor = false;
            painter.setPen(glyphRuns ? strokedInPdf(i.pen) : i.pen);
            painter.drawLine(i.line);
            break;
        case PageItem::Kind::Rect:
            haveColor = false;
            painter.setPen(glyphRuns ? strokedInPdf(i.pen) : i.pen);
            painter.setBrush(i.brush);
            painter.drawRect(i.rect);
            break;
        case PageItem::Kind::Ellipse:
            haveColor = false;
            painter.setPen(i.pen);
            painter.setBrush(i.brush);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(i.rect);
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        case PageItem::Kind::Image:
            if (!i.image.isNull())
                painter.drawImage(i.rect, i.image);
            break;
        case PageItem::Kind::Drawing:
            if (i.drawing) {
                painter.save();
                painter.translate(i.rect.topLeft());
                // A picture plays back scaled by the device's resolution over its own; the page's
                // scale already holds that.
                if (painter.device() && painter.device()->logicalDpiX() > 0 &&
                    painter.device()->logicalDpiY() > 0)
                    painter.scale(double(i.drawing->logicalDpiX()) / painter.device()->logicalDpiX(),
                                  double(i.drawing->logicalDpiY()) / painter.device()->logicalDpiY());
                painter.drawPicture(0, 0, *i.drawing);
                painter.restore();
            }
            break;
        }
    }
    painter.restore();
}

QPageLayout Renderer::sheetLayout(const Page& page)
{
    const QSizeF mm = page.sizeMm;
    if (mm.width() > mm.height())
        return QPageLayout(QPageSize(QSizeF(mm.height(), mm.width()), QPageSize::Millimeter),
                           QPageLayout::Landscape, QMarginsF());
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
}

void Renderer::keepPageBuffers()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        // Blocks below 32 MB come from the heap, and up to 128 MB of free heap stays with the process.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

void Renderer::toPrinter(const Document& document, QPrinter& printer)
{
    if (document.pages.empty())
        return;
    keepPageBuffers();
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout(document.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrintError(QStringLiteral("Nie można rozpocząć wydruku na drukarce „%1”.").arg(printer.printerName()));
    const double scale = printer.resolution() / document.dpi;
    bool first = true;
    for (const Page& p : document.pages) {
        if (!first) {
            printer.setPageLayout(sheetLayout(p));
            printer.newPage();
        }
        first = false;
        drawPage(painter, p, scale);
    }
    if (!painter.end())
        throw EPrintError(QStringLiteral("Wydruk na drukarce „%1” nie powiódł się.").arg(printer.printerName()));
}

void Renderer::toPdf(const Document& document, const QString& path)
{
    PdfTarget target(path, document.title);
    target.add(document);
    if (!target.finish())
        throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(path));
}

QImage Renderer::toImage(const Page& page, double dpi)
{
    const double layoutDpi = page.sizeMm.width() > 0 ? page.sizePx.width() / page.sizeMm.width() * 25.4 : 96.0;
    const double scale = dpi / layoutDpi;
    QImage img(qMax(1, qRound(page.sizePx.width() * scale)), qMax(1, qRound(page.sizePx.height() * scale)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPage(p, page, scale);
    return img;
}

} // namespace k7::report
