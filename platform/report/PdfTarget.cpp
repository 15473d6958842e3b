/*
 * Writes pages into one PDF through a writer and painter that are opened by the first page, so a
 * target that gets no page opens no file. add() feeds a document's pages to addPage(), which draws
 * them through Renderer, and finish() ends the painter and reports the outcome. A failed begin or
 * end sets m_failed, and from then on add() and addPage() throw.
 */
#include "platform/report/PdfTarget.h"

#include "platform/report/Renderer.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

namespace k7::report {

namespace {
constexpr int kPdfResolution = 600;
}

PdfTarget::PdfTarget(const QString& path, const QString& title) : m_path(path), m_title(title)
{
}

PdfTarget::PdfTarget(QIODevice* device, const QString& path, const QString& title)
    : m_path(path), m_title(title), m_device(device)
{
}

PdfTarget::~PdfTarget()
{
    finish();
}

void PdfTarget::add(const Document& document)
{
    if (m_failed)
        throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(m_path));
    if (!m_writer && m_title.isEmpty() && !document.pages.empty())
        m_title = document.title; // the file takes the title of the document that opens it
    for (const Page& p : document.pages)
        addPage(p, document.dpi);
}

void PdfTarget::addPage(const Page& p, double dpi)
{
    if (m_failed)
        throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(m_path));
    if (!m_writer) {
        Renderer::keepPageBuffers();
        m_writer = m_device ? std::make_unique<QPdfWriter>(m_device) : std::make_unique<QPdfWriter>(m_path);
        m_writer->setResolution(kPdfResolution);
        m_writer->setTitle(m_title);
        m_writer->setCreator(QCoreApplication::applicationName());
        // Set before begin(), so the first sheet already has its own size and orientation.
        m_writer->setPageLayout(Renderer::sheetLayout(p));
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_failed = true;
            // The painter goes before the writer it paints on.
            m_painter.reset();
            m_writer.reset();
            throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(m_path));
        }
    } else {
        // The layout must come before newPage(), as it applies to the page begun next.
        m_writer->setPageLayout(Renderer::sheetLayout(p));
        m_writer->newPage();
    }
    // Layout pixels to PDF pixels: at 96 dpi the scale is 600 / 96 = 6.25.
    Renderer::drawPage(*m_painter, p, kPdfResolution / dpi);
    ++m_pages;
}

bool PdfTarget::finish()
{
    // Nothing is open: before the first page this gives false, after an earlier finish() it
    // repeats that call's result.
    if (!m_painter)
        return !m_failed && m_pages > 0;
    const bool ok = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!ok)
        m_failed = true;
    return ok && m_pages > 0;
}

} // namespace k7::report
