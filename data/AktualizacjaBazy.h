#pragma once

// The schema upgrade chain. The schema version lives in the main database (data/WersjaBazy.h): the pass
// starts at the version the database records and commits each step's version as the step ends, so that a
// start killed in the middle goes on from the last finished step and no finished step runs again. The
// settings file's [ADMIN] DB_VER is this workstation's copy, written after the database; it decides only
// for a database that records no version yet. Each step tests the catalogue and changes only what is
// missing, so a step cut short runs again over what it had done.
//
// Called by the after-connect start of the scratch connection, with the main connection open:
//     AktualizujBaze(Engine->DB, Engine->DB2, Engine->update_db, TForm_MainFaktury::PlikUstawien());
// Failures are handled inside (log records, boxes, retry versions); nothing escapes. The pass stops at the
// first step that fails, whose origin and engine text are the log's record; a pass that failed goes on
// once more on a new attachment; a database left below the current version is told in one box
// (TekstNieukonczonejAktualizacji), and the caller opens no session on it.
// A step whose statement waited the main connection's lock timeout (Connection::setLockTimeout; the DDL
// waits it too) for rows or objects another workstation holds ends the pass at once with the box
// TekstBlokadyAktualizacji: "Ponów" (Retry) runs the steps again from where they stopped, "Zakończ"
// (Abort) returns the version reached, below the current one, without a further box.

#include <QString>

#include <functional>

namespace k7::db {
class Connection;
class SqlCommand;
} // namespace k7::db

inline constexpr int AktualnaWersjaBazy = 52;

// Runs the steps from the stored version on. DB: main database; DB2: scratch database (its POZYCJE
// gets RABATOLD); update_db: the DDL command, on DB when called and again on DB afterwards.
// Returns the version reached; -1 when the main database could not be reached (no step ran).
int AktualizujBaze(k7::db::Connection& DB, k7::db::Connection& DB2, k7::db::SqlCommand& update_db,
                   const QString& plikUstawien);
// The same with a DDL command of its own.
int AktualizujBaze(k7::db::Connection& DB, k7::db::Connection& DB2, const QString& plikUstawien);

// The box of a start that left the database below the current version: the step that failed (its
// origin), that nothing was lost and what to do.
QString TekstNieukonczonejAktualizacji(const QString& krok);

// The box of a step that waited the lock timeout for another workstation's rows (its origin): what holds
// the upgrade up, what to do, and what "Zakończ" leaves.
QString TekstBlokadyAktualizacji(const QString& krok);

// For tests that end the process at a step of the chain: called with the step's origin as it starts
// (koniec false) and once it has written the version it reached (koniec true). Empty by default.
void UstawPunktKrokow(std::function<void(const QString& krok, bool koniec)> punkt);
