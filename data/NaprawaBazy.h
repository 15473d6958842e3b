#pragma once

// The engine's own check of a server database, and its mending, after a pass of the upgrade chain that was
// cut short (a kill, a lost link) while it changed the database.

#include <QString>
#include <QStringList>

#include <functional>

namespace k7::db {
class Connection;
}

// The database text names a server database ("host:path", "host/port:path"), not a local file.
bool NaSerwerze(const QString& baza);

struct SprawdzenieBazy
{
    bool pelne = false; // the engine's full validation ran (every page, record and index, system tables too)
    QStringList bledy;  // what the validation reported; empty: nothing
    bool naprawiona = false; // the errors were mended and a second validation reported none
};

// Checks db's server database through the server's service manager, with db's user and password: the full
// validation, which needs the database to itself (db is closed meanwhile and opened again); when another
// attachment keeps it from running, the engine's online validation of the tables instead. What a full
// validation reports is mended by the engine (mend, then a sweep of the versions left by dead transactions)
// and validated again. The log keeps what was found and done. Raises EDatabaseError when the service
// manager cannot be reached.
SprawdzenieBazy SprawdzINaprawBaze(k7::db::Connection& db);

// The same for a start that found a pass cut short: never raises, every failure goes to the log.
void NaprawPoPrzerwanymPrzebiegu(k7::db::Connection& db);

// For tests: called with what each NaprawPoPrzerwanymPrzebiegu found. Empty by default.
void UstawPunktSprawdzenia(std::function<void(const SprawdzenieBazy&)> punkt);
