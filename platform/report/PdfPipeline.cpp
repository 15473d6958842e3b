#include "platform/report/PdfPipeline.h"

#include "platform/report/PdfTarget.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <functional>
#include <thread>

namespace k7::report {

namespace {

// The one writer thread of the process, started by the first long PDF and kept: a new thread loads
// its fonts anew, which cost more than the overlap saves on a report of a hundred short pages. It
// ends before the application object (its fonts are the application's).
class WriterThread
{
public:
    static WriterThread& instance()
    {
        static WriterThread w;
        return w;
    }
    ~WriterThread() { stop(); }

    // Runs job on the thread; false when the thread is writing another file (a report made while
    // another one is being laid out).
    bool run(std::function<void()> job)
    {
        std::lock_guard lock(m_mutex);
        if (m_busy)
            return false;
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { loop(); });
            qAddPostRoutine([] { instance().stop(); });
        }
        m_job = std::move(job);
        m_busy = true;
        m_wake.notify_all();
        return true;
    }

    // Returns when the job given to run() is done.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_busy; });
    }

private:
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_job || m_stop; });
            if (!m_job)
                return;
            std::function<void()> job = std::move(m_job);
            m_job = nullptr;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            m_busy = false;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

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
    {
        std::lock_guard lock(m_mutex);
        m_pages.push_back(&page);
        if (!m_threaded && m_pages.size() < kPagesBeforeThread)
            return;
    }
    if (m_threaded) {
        m_wake.notify_one();
    } else if (!m_triedThread) {
        m_triedThread = true;
        m_threaded = WriterThread::instance().run([this] { write(true); });
    }
}

void PdfPipeline::close()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_abandoned)
            return;
        m_closed = true;
    }
    if (m_threaded) {
        m_wake.notify_one();
        WriterThread::instance().wait();
    } else {
        write(false);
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
    if (m_threaded) {
        m_wake.notify_one();
        WriterThread::instance().wait();
    }
}

void PdfPipeline::rethrow() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void PdfPipeline::write(bool threaded)
{
    const QString failed = QStringLiteral("Nie można zapisać pliku „%1”.").arg(m_path);
    try {
        if (!threaded) {
            // The whole document is laid out already: written as Renderer::toPdf writes it.
            PdfTarget target(m_path, m_title);
            for (const Page* page : m_pages)
                target.addPage(*page, m_dpi);
            if (!target.finish())
                throw EPrintError(failed);
            return;
        }
        // The writer, its painter and the file are made, used and closed on this thread. The file
        // takes its name only once complete.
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
