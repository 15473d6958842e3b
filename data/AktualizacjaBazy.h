#pragma once

// The schema upgrade chain. The schema version lives in the main database (data/WersjaBazy.h): the pass
// starts at the version the database records and commits each step's version as the step ends, so that a
// start killed in the middle goes on from the last finished step and no finished step runs again. The
// settings file's [ADMIN] DB_VER is this workstation's copy, written after the database; it decides only
// for a database that records no version yet. Each step tests the catalogue and changes only what is
// missing, so a step cut short runs again over what it had done.
//
// A local database (a file the embedded engine opens) is upgraded on a copy beside the file its path names
// (where a link points), made while no attachment holds the file, swept, and put in its place in one rename
// only when every step is done: a start killed at any moment or a step that failed leaves the file as it
// was (a server's database is upgraded in place, step by step as above). Where no copy can be made (no
// room, a folder this account cannot write to) the box TekstBrakuKopii says why and offers the upgrade in
// the file itself, as a server's, or the end of the start (the version it records, without a further box).
// A file with more than one name (a hard link) is upgraded in the file, after its backup
// (KopiaZapasowaAktualizacji), kept until the upgrade is done; where none can be made, the same box asks.
// A pass that ends on a full disk is told as such (TekstBrakuMiejscaAktualizacji), never as another
// workstation's rows, and is not tried again on a new attachment. What the documents stated before the steps
// is kept in a file naming the database and the version it was read at; the start that finds the pass
// finished (this one, or the next after a kill) tells what changed once and removes it, and a file kept for
// another database or release is set aside, never read.
//
// Called by the after-connect start of the scratch connection, with the main connection open:
//     AktualizujBaze(Engine->DB, Engine->DB2, Engine->update_db, TForm_MainFaktury::PlikUstawien());
// Failures are handled inside (log records, boxes, retry versions); nothing escapes. The pass stops at the
// first step that fails, whose origin and engine text are the log's record; a pass that failed goes on
// once more on a new attachment; a database left below the current version is told in one box
// (TekstNieukonczonejAktualizacji), and the caller opens no session on it.
// A step whose statement waited the main connection's lock timeout (Connection::setLockTimeout; the DDL
// waits it too) for rows or objects another workstation holds ends the pass at once with the box
// TekstBlokadyAktualizacji: "Ponów" (Retry) runs the steps again from where they stopped (from where
// another workstation left them meanwhile), "Zakończ" (Abort) returns the version reached, below the
// current one, without a further box. No box is up while the version lock is held: it is released for the
// question and taken again after it. A start that waits for another workstation's upgrade waits at most
// the lock timeout at a time (TekstAktualizacjiInnego); "Zakończ" there returns the version the database
// records, below the current one.
// A pass cut short leaves its mark (PrzerwanyPrzebieg), which the next pass clears; on a server the start
// has turned it into a check of the database by the engine before (UtworzBazySerwera), which stays due
// until a validation finds the database sound.

#include <QString>

#include <functional>

namespace k7::db {
class Connection;
class SqlCommand;
} // namespace k7::db

inline constexpr int AktualnaWersjaBazy = 55;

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

// The box of a pass that ended on a full disk: the step, the folder and its free space; on a copy
// (naKopii), that a copy needs more than the database takes and that the database is as it was.
QString TekstBrakuMiejscaAktualizacji(const QString& krok, const QString& baza, bool naKopii);

// The question of a start that could make no copy for the upgrade: the cause (przyczyna, in Polish), the
// upgrade in the file itself ("Aktualizuj w pliku", Yes) or the end of the start ("Zakończ", Abort). wstep,
// when given, says what the copy was for instead of the copy the steps run on (the backup of a file with a
// second name).
QString TekstBrakuKopii(const QString& przyczyna, const QString& wstep = QString());

// The box of a step that waited the lock timeout for another workstation's rows (its origin): what holds
// the upgrade up, what to do, and what "Zakończ" leaves.
QString TekstBlokadyAktualizacji(const QString& krok);

// What a pass tells the user while it runs, so that a long upgrade is seen to work.
struct PostepAktualizacji
{
    int poczatek = 0;   // the version the pass started from
    int wersja = 0;     // the version the step at work starts from
    QString krok;       // the step's origin; empty before the first step
    int odnowione = -1; // documents the renewal of the stored chains has brought up to date; -1 outside it
};

// Called as a pass that has steps to run begins, as each step starts and, while the stored chains are
// renewed, after each chain. The window that shows it sets it; empty by default.
void UstawPostepAktualizacji(std::function<void(const PostepAktualizacji&)> postep);

// For tests that end the process at a step of the chain: called with the step's origin as it starts
// (koniec false) and once it has written the version it reached (koniec true). Empty by default.
// Also called (koniec true) once the upgraded copy of a local database is in place, with
// "UmiescKopieAktualizacji()", and once what the pass changed has been told, with "ZglosZmianyKwot()".
void UstawPunktKrokow(std::function<void(const QString& krok, bool koniec)> punkt);

// For the benchmark that compares the upgrade on a copy with one in place, and for tests that make an older
// release's database by stopping the chain part way: false runs the steps on a local database itself, as
// on a server's. True by default.
void UstawAktualizacjeNaKopii(bool naKopii);
