#include "platform/report/PdfPipeline.h"

#include "platform/report/PdfTarget.h"
#include "platform/report/Report.h"

#include <QSaveFile>

namespace k7::report {

PdfPipeline::PdfPipeline(const QString& path, const QString& title, double dpi)
    : m_path(path), m_title(title), m_dpi(dpi)
{
}

PdfPipeline::~PdfPipeline()
{
    abandon();
}

void PdfPipeline::add(const Page& page)
{
    const bool running = m_thread.joinable(); // only this thread starts it
    {
        std::lock_guard lock(m_mutex);
        m_pages.push_back(&page);
        if (!running && m_pages.size() < kPagesBeforeThread)
            return;
    }
    if (running)
        m_wake.notify_one();
    else
        m_thread = std::thread([this] { write(); });
}

void PdfPipeline::close()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_abandoned)
            return;
        m_closed = true;
    }
    if (m_thread.joinable()) {
        m_wake.notify_one();
        m_thread.join();
    } else {
        write();
    }
}

void PdfPipeline::abandon()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_abandoned)
            return;
        m_abandoned = true;
    }
    if (m_thread.joinable()) {
        m_wake.notify_one();
        m_thread.join();
    }
}

void PdfPipeline::rethrow() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void PdfPipeline::write()
{
    const QString failed = QStringLiteral("Nie można zapisać pliku „%1”.").arg(m_path);
    try {
        // The writer, its painter and the file are made, used and closed on this thread.
        QSaveFile file(m_path);
        file.setDirectWriteFallback(true);
        if (!file.open(QIODevice::WriteOnly))
            throw EPrintError(failed);
        PdfTarget target(&file, m_path, m_title);
        for (;;) {
            const Page* page = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_next < m_pages.size() || m_closed || m_abandoned; });
                if (m_abandoned)
                    return; // the unsaved file is discarded
                if (m_next == m_pages.size())
                    break;
                page = m_pages[m_next++];
            }
            target.addPage(*page, m_dpi);
        }
        if (!target.finish() || !file.commit())
            throw EPrintError(failed);
    } catch (...) {
        m_error = std::current_exception();
    }
}

} // namespace k7::report
