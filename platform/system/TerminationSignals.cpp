#include "platform/system/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/signalfd.h>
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

sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// Whether hold() has held the signals back and release() has not let them through yet.
bool held = false;
int heldFd = -1;

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals()
{
    stopReadingHeld();
}

void TerminationSignals::hold()
{
    const sigset_t set = handledSignals();
    held = ::pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

bool TerminationSignals::install()
{
    if (!openPipe())
        return false;
    if (!m_reader) {
        m_reader = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
        connect(m_reader, &QSocketNotifier::activated, this, [this] { read(); });
    }
    if (held && !m_heldReader) {
        const sigset_t set = handledSignals();
        heldFd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
        if (heldFd >= 0) {
            m_heldReader = new QSocketNotifier(heldFd, QSocketNotifier::Read, this);
            connect(m_heldReader, &QSocketNotifier::activated, this, [this] { readHeld(); });
        }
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

bool TerminationSignals::release()
{
    // Our handlers first: a signal let through must never meet one a library set meanwhile.
    if (!install())
        return false;
    if (!held)
        return true;
    // What came while held is taken now; what comes from here on waits for the unblock and then runs
    // our handler.
    readHeld();
    stopReadingHeld();
    const sigset_t set = handledSignals();
    held = false;
    return ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr) == 0;
}

void TerminationSignals::stopReadingHeld()
{
    delete m_heldReader;
    m_heldReader = nullptr;
    if (heldFd >= 0) {
        ::close(heldFd);
        heldFd = -1;
    }
}

void TerminationSignals::readHeld()
{
    if (heldFd < 0)
        return;
    signalfd_siginfo info;
    bool any = false;
    while (::read(heldFd, &info, sizeof info) == ssize_t(sizeof info)) {
        ++receivedCount;
        any = true;
    }
    if (any)
        emit received();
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
