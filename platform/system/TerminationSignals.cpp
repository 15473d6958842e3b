#include "platform/system/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace k7 {

namespace {

// A signal handler reaches no object: the pipe it writes to is the process's.
int pipeFds[2] = {-1, -1};
std::atomic<int> receivedCount{0};

extern "C" void onSignal(int signal)
{
    // Only what is safe inside a signal handler: one write, errno kept for the interrupted code.
    const int saved = errno;
    const char c = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &c, 1);
    errno = saved;
}

bool openPipe()
{
    return pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

bool TerminationSignals::install()
{
    if (!openPipe())
        return false;
    if (!m_reader) {
        m_reader = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
        connect(m_reader, &QSocketNotifier::activated, this, [this] { read(); });
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

int TerminationSignals::count()
{
    return receivedCount.load();
}

void TerminationSignals::read()
{
    char buffer[16];
    ssize_t n;
    bool any = false;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        receivedCount += int(n);
        any = true;
    }
    if (any)
        emit received();
}

} // namespace k7
