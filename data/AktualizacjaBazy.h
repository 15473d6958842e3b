#pragma once

// The schema upgrade chain. The schema version lives in the settings file ([ADMIN] DB_VER, default 0),
// not in the database; each step tests the catalogue, changes only what is missing, and writes the
// version it reached, so the chain can run again over a database that already has its changes.
//
// Called by the after-connect start of the scratch connection, with the main connection open:
//     AktualizujBaze(Engine->DB, Engine->DB2, Engine->update_db, TForm_MainFaktury::PlikUstawien());
// Failures are handled inside (log records, boxes, retry versions); nothing escapes. The pass stops at the
// first step that fails, whose origin and engine text are the log's record; a pass that failed goes on
// once more on a new attachment; a database left below the current version is told in one box
// (TekstNieukonczonejAktualizacji), and the caller opens no session on it.

#include <QString>

#include <functional>

namespace k7::db {
class Connection;
class SqlCommand;
} // namespace k7::db

inline constexpr int AktualnaWersjaBazy = 49;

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

// For tests that end the process at a step of the chain: called with the step's origin as it starts
// (koniec false) and once it has written the version it reached (koniec true). Empty by default.
void UstawPunktKrokow(std::function<void(const QString& krok, bool koniec)> punkt);
