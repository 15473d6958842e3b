#pragma once

#include <QObject>

class QSocketNotifier;

namespace k7 {

// SIGTERM, SIGINT and SIGHUP delivered to the message loop. The raw handler only writes the signal's
// number into a pipe (the one thing safe inside a handler); the object that reads the pipe emits
// received() from the loop. The pipe and the handlers belong to the process: make one object at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Holds the signals back from the calling thread and from every thread made from now on: no handler
    // runs for them, neither ours nor one a library sets (the database client sets its own at its first
    // connection, and its handler shuts the client down under the program). Call it first in main, before
    // any thread exists. While they are held, install() reads them through a descriptor of their own, so
    // that the message loop still hears them.
    static void hold();

    // Installs the handlers, again when called again (a library may have replaced them meanwhile). False
    // when the pipe or a handler could not be set.
    bool install();

    // Installs the handlers again and lets the signals through to the calling thread. The threads made
    // while they were held keep them held, so a signal runs our handler, on this thread. False when the
    // handlers could not be set.
    bool release();

    // Signals received by the process since the handlers were first installed.
    static int count();

signals:
    void received();

private:
    void read();
    void readHeld();
    void stopReadingHeld();

    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_heldReader = nullptr; // the descriptor of the held signals, while they are held
};

} // namespace k7
