#pragma once

// The schema upgrade chain. The schema version lives in the settings file ([ADMIN] DB_VER, default 0),
// not in the database; each step tests the catalogue, changes only what is missing, and writes the
// version it reached, so the chain can run again over a database that already has its changes.
//
// Called by the after-connect start of the scratch connection, with the main connection open:
//     AktualizujBaze(Engine->DB, Engine->DB2, Engine->update_db, TForm_MainFaktury::PlikUstawien());
// Failures are handled inside (log records, boxes, retry versions); nothing escapes.

#include <QString>

namespace k7::db {
class Connection;
class SqlCommand;
} // namespace k7::db

inline constexpr int AktualnaWersjaBazy = 45;

// Runs the steps from the stored version on. DB: main database; DB2: scratch database (its POZYCJE
// gets RABATOLD); update_db: the DDL command, on DB when called and again on DB afterwards.
// Returns the version reached; -1 when the main database could not be reached (no step ran).
int AktualizujBaze(k7::db::Connection& DB, k7::db::Connection& DB2, k7::db::SqlCommand& update_db,
                   const QString& plikUstawien);
// The same with a DDL command of its own.
int AktualizujBaze(k7::db::Connection& DB, k7::db::Connection& DB2, const QString& plikUstawien);
