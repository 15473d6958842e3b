#pragma once

// The engine's own check of a server database, and its mending, after a pass of the upgrade chain that was
// cut short (a kill, a lost link) while it changed the database.
//
// A pass cut short leaves a check due (row 3 of WERSJA_BAZY, see WersjaBazy.h), which only a full
// validation that finds no error clears. One workstation at a time checks: it takes the version lock, so
// that a start meanwhile waits for it as for a pass; the full validation needs the database to itself, so
// the lock is let go while it runs and the row's mark of a check under way makes the other starts wait
// (detached) instead. Mending comes only after a backup of the database file made by the server beside it,
// and what was found, kept and mended is told in one box.

#include "platform/system/Exception.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace k7::db {
class Connection;
}

// The database text names a server database ("host:path", "host/port:path"), not a local file.
bool NaSerwerze(const QString& baza);

// What a validation of the engine reported, told apart by the one rule for it, the engine's own division:
// errors are damage to be mended; warnings are not (back versions of records whose transaction died with a
// killed process, which the engine collects itself: "record level warnings"; a page nothing points at,
// space only, which is also what mending leaves of a damaged page). A line the rule does not know is an
// error.
struct OcenaWalidacji
{
    QStringList bledy;
    QStringList ostrzezenia;
    QStringList niesprawdzone; // online: tables another transaction held, so not checked ("Relation 130 (X)")
};
// The lines of the full validation (gfix -v -full, the service's repair) or of the online validation of
// the tables (the service's validate action: its lines of walking the tables are neither).
OcenaWalidacji OcenWalidacje(const QStringList& linie);

struct SprawdzenieBazy
{
    bool pelne = false;        // the engine's full validation ran (every page, record and index, system too)
    QStringList bledy;         // the errors the validation found (OcenWalidacje)
    QStringList ostrzezenia;   // its warnings: nothing is mended for them alone
    QStringList niesprawdzone; // the online check's tables it could not lock
    QString kopia;             // the backup made before mending: a path on the server; empty when none
    bool naprawiona = false;   // mended, and the validation after it found no error
    QStringList pozostale;     // the errors the validation after mending still found
    QString niepowodzenie;     // why the check or the repair could not run to its end (the engine's text)
    bool brakMiejsca = false;  // no room for the backup beside the database: nothing was mended
    // The check ran and the database is sound now (nothing found, or mended).
    bool czysta() const { return pelne && niepowodzenie.isEmpty() && (bledy.isEmpty() || naprawiona); }
};

// The repair's backup of the database at `sciezka` on the server: one, beside it, replaced by the next
// repair's only once that one is whole.
QString PlikKopiiNaprawy(const QString& sciezka);

// The repair's backup has no room beside the database: the message names the folder and the sizes.
using EBladWeWy = k7::EInOutError;
K7_DECLARE_EXCEPTION(EBrakMiejscaNaKopie, EBladWeWy)

// The full validation (read only) of db's server database through the server's service manager, with db's
// user and password; db is closed meanwhile (the validation needs the database to itself) and opened again
// when it was open. On errors: a backup of the database file beside it on the server (the engine's physical
// copy: a damaged record does not stop it), then mend, a sweep of the versions dead transactions left, and
// the validation again. No backup, no mending: when the server is this machine, the backup is made only with
// room for it and the database to grow (else brakMiejsca), and replaces the kept one only once whole, with
// the database file's mode and group (PlikKopiiNaprawy). An attachment of another program that keeps a step
// from running is waited for up to czasBlokady seconds. Never raises: a step that failed is in niepowodzenie.
SprawdzenieBazy SprawdzINaprawBaze(k7::db::Connection& db, int czasBlokady = 5);

// The engine's online validation of the tables, which runs beside other attachments: found, never mended.
SprawdzenieBazy SprawdzTabele(k7::db::Connection& db);

// The start's check of db's server database when a pass was cut short or a check is still due; waits for
// another workstation's pass or check (czasBlokady at a time, then "Ponów"/"Zakończ"), never checks beside
// it. Alone on the database, the full check and repair; with other workstations attached, the online check
// of the tables. The check stays due until a full validation finds the database sound. A database the check
// found damaged is neither upgraded nor opened until it is mended or the user decides: a check or repair
// that could not run to its end (busy, no room for the backup, the engine's error) is told with its cause
// and what to do, and ends the start; damage that remains (or that only the online check could see) is told
// with the question whether to start anyway. True: the start may go on; false: it ends (all told).
bool NaprawPoPrzerwanymPrzebiegu(k7::db::Connection& db, int czasBlokady);

// The box after a check that found errors or could not run: what was found, the backup's file, what the
// repair did, and what the user can do.
QString TekstSprawdzeniaBazy(const SprawdzenieBazy& s);
// The notice and the box of a start that waits for another workstation's check of the database.
QString TekstOczekiwaniaNaSprawdzenie();
QString TekstSprawdzeniaInnego(int sekundy);

// For tests: called with what each check of NaprawPoPrzerwanymPrzebiegu found. Empty by default.
void UstawPunktSprawdzenia(std::function<void(const SprawdzenieBazy&)> punkt);
// For tests: called as a check starts its full validation without the lock, and as it ends it (koniec).
void UstawPunktNaprawy(std::function<void(bool koniec)> punkt);
