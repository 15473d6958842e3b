#pragma once

#include "platform/report/PageModel.h"

#include <QString>

#include <memory>

class QIODevice;
class QPdfWriter;
class QPainter;

namespace k7::report {

// An open PDF file that takes the pages of one or more generations, one after another (the copies
// of one printout in one file). Fonts are embedded; texts stay searchable.
class PdfTarget
{
public:
    explicit PdfTarget(const QString& path, const QString& title = QString());
    // Writes to an open device instead; path names the file in messages.
    PdfTarget(QIODevice* device, const QString& path, const QString& title);
    ~PdfTarget(); // finishes the file when finish() was not called

    QString path() const { return m_path; }
    void add(const Document& document); // throws EPrintError when the file cannot be written
    // One page of a document laid out at dpi; the title is the target's own.
    void addPage(const Page& page, double dpi);
    // Closes the file; false when nothing could be written.
    bool finish();
    int pagesWritten() const { return m_pages; }

private:
    QString m_path;
    QString m_title;
    QIODevice* m_device = nullptr;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_failed = false;
};

} // namespace k7::report
