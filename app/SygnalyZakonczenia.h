#pragma once

// Ending on SIGTERM, SIGINT and SIGHUP (a system shutdown, Ctrl+C, a closed terminal) the way the user
// ends the program: the main window closes (its settings are written, transactions end, the connections
// close), the message loop ends and the start's end releases the lock.
//
// The window is closed only from the outermost loop and never while the main database is in a
// transaction, so a save under way completes or rolls back first; open modal boxes are dismissed (their
// escape answer, which writes nothing). An unsaved document is lost as on a close without saving.
//
// The database client sets handlers of its own at its first connection (its embedded engine would shut
// itself down under the program on these signals, and crash it). So the program holds the signals back
// from its first instruction (k7::TerminationSignals::hold) until the start has connected: no handler
// runs meanwhile, the signals are read by the message loop (a signal during the start ends the program
// once its window is up, or closes a box the start shows), and once the start is over our handlers are
// installed again and the signals let through.

#include "platform/system/TerminationSignals.h"

#include <QObject>
#include <QTimer>

#include <functional>

class TForm_MainFaktury;

class TZamykanieNaSygnaly : public QObject
{
public:
    // okno: the main window as it stands when a signal comes, null while the start has not made it.
    explicit TZamykanieNaSygnaly(std::function<TForm_MainFaktury*()> okno);

    // Installs the handlers (again). False when the pipe or a handler could not be set (the program runs on
    // without them).
    bool ZamykajNaSygnaly();
    // After the start's connections: takes the signals back from the client and lets them through.
    bool PrzejmijSygnaly();

private:
    void sprobuj();
    bool zajety() const;

    std::function<TForm_MainFaktury*()> m_okno;
    k7::TerminationSignals m_sygnaly;
    QTimer m_ponow;
    bool m_zamykanie = false;
    bool m_zamknieto = false;
};

// Signals received since the handlers were first installed (tests).
int OdebraneSygnaly();
