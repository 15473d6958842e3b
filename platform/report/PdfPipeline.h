#pragma once

#include "platform/report/PageModel.h"

#include <QString>

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

namespace k7::report {

// Writes the pages of one generation to a PDF file while later pages are still being laid out: a
// long report's drawing overlaps its layout on a second thread (one for the process). The first
// pages are only collected; a short document is written on the calling thread once it is complete,
// as Renderer::toPdf would, since handing it over would cost more than it saves. A file written on
// the thread appears only when every page is: a generation that fails half-way leaves no file, and
// an older file of the same name as it was.
//
// A page handed over must stay where it is, unchanged, until close() or abandon() has returned.
class PdfPipeline
{
public:
    PdfPipeline(const QString& path, const QString& title, double dpi);
    ~PdfPipeline(); // abandons the file when close() was not called
    PdfPipeline(const PdfPipeline&) = delete;
    PdfPipeline& operator=(const PdfPipeline&) = delete;

    // The page is final: nothing will change it any more.
    void add(const Page& page);
    // No more pages; returns when the file is written or has failed (see rethrow()).
    void close();
    // The generation failed: returns when the writer has stopped; no file is left.
    void abandon();
    // Throws what writing the file threw (EPrintError), on the calling thread.
    void rethrow() const;

    // Pages collected before the writer thread starts.
    static constexpr std::size_t kPagesBeforeThread = 32;

private:
    // On the writer thread: pages as they come; else the complete document, on the calling thread.
    void write(bool threaded);

    QString m_path;
    QString m_title;
    double m_dpi;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<const Page*> m_pages; // handed over, in order
    std::size_t m_next = 0;           // the next page the writer takes
    bool m_closed = false;
    bool m_abandoned = false;
    bool m_threaded = false; // the writer thread took the file (set and read on the calling thread)
    bool m_triedThread = false;
    std::exception_ptr m_error;
};

} // namespace k7::report
