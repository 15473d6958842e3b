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

    // Installs the handlers, again when called again (a library may have replaced them meanwhile). False
    // when the pipe or a handler could not be set.
    bool install();

    // Signals received by the process since the handlers were first installed.
    static int count();

signals:
    void received();

private:
    void read();

    QSocketNotifier* m_reader = nullptr;
};

} // namespace k7
