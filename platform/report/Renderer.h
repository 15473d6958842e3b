#pragma once

#include "platform/report/PageModel.h"

#include <QImage>
#include <QPageLayout>

class QPainter;
class QPrinter;

namespace k7::report {

// Draws the page model. Everything goes through drawPage, so the preview, the printer, the PDF
// writer and images show the same thing.
class Renderer
{
public:
    // Draws one sheet with its top-left corner at the painter's origin; scale is device pixels per
    // layout pixel.
    static void drawPage(QPainter& painter, const Page& page, double scale);
    // A whole document to a printer that is set up already (pages, document name); one job.
    static void toPrinter(const Document& document, QPrinter& printer);
    // A whole document to a new PDF file; throws EPrintError when the file cannot be written.
    static void toPdf(const Document& document, const QString& path);
    // One sheet as an image at the given resolution (white background).
    static QImage toImage(const Page& page, double dpi = 96.0);
    // The page layout of a sheet of the model (its own size, no margins: the model is the sheet).
    static QPageLayout sheetLayout(const Page& page);
    // Called before a long PDF or printer job. Qt's PDF writer compresses every page through two
    // fresh 10 MB buffers; with glibc's default thresholds each pair is mapped, zero-filled and handed
    // back to the system again, which cost more than drawing the page. Keeping large blocks in the
    // heap makes a thousand-page file several times faster. Process-wide, set once; no effect on
    // the output.
    static void keepPageBuffers();
};

} // namespace k7::report
