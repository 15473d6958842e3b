#pragma once

// The program's start and end, in the order of the program entry: single instance, folder and version,
// start-up password, database check, splash with its gauge, the long-lived forms; then the caller runs
// the message loop, and the end frees the forms and releases the lock.

#include <QString>

#include <memory>

class TForm_MainFaktury;

namespace k7 {
class SingleInstance;
}

// One run of the program: it holds the single-instance lock and the main window from the start to the
// end (or to its own destruction).
class TUruchomienie
{
public:
    TUruchomienie();
    ~TUruchomienie();
    TUruchomienie(const TUruchomienie&) = delete;
    TUruchomienie& operator=(const TUruchomienie&) = delete;

    // Steps up to the message loop. Returns -1 when the program goes on (the main window exists and is
    // to be shown), otherwise the exit code: 1 when another copy runs, 0 when the start ends early.
    int StartProgramu(const QString& katalogProgramu);

    // After the message loop: frees the long-lived forms and releases the single-instance lock; returns 0.
    int KoniecProgramu();

    // The main window from a successful start to the end; null otherwise.
    TForm_MainFaktury* OknoGlowne() const { return m_okno.get(); }

    // Progress of the gauge of the last start (tests): its value and maximum when the splash was freed.
    int PostepStartu() const { return m_postep; }
    int MaksimumStartu() const { return m_maksimum; }

private:
    void zwolnijBlokade();

    std::unique_ptr<k7::SingleInstance> m_blokada;
    std::unique_ptr<TForm_MainFaktury> m_okno;
    int m_postep = 0;
    int m_maksimum = 0;
};
