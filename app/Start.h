#pragma once

// The program's start and end, in the order of the program entry: single instance, folder and version,
// start-up password, database check, splash with its gauge, the seven long-lived forms; then the
// caller runs the message loop, and the end frees the forms and releases the lock.

#include <QString>

class TSplashScreen;

// Steps up to the message loop. Returns -1 when the program goes on (the main window exists and is
// to be shown), otherwise the exit code: 1 when another copy runs, 0 when the start ends early.
int StartProgramu(const QString& katalogProgramu);

// After the message loop: frees the long-lived forms and releases the single-instance lock; returns 0.
int KoniecProgramu();

// Progress of the gauge of the last start (tests): its value and maximum when the splash was freed.
int PostepStartu();
int MaksimumStartu();
