#pragma once

// The schema version of the main database, kept in the database itself (table WERSJA_BAZY), so that every
// workstation of a shared database sees one version and the upgrade chain runs once, by the workstation
// that holds the lock row; the others wait for it ("Inne stanowisko aktualizuje bazę danych…") and go on
// with the upgraded schema. A local file keeps its version the same way.
// Row 1 holds the version and the count of passes; each step's version is committed there as the step
// ends, so a start killed in the middle of the chain leaves the version its finished steps reached and the
// next start goes on from there. Row 0 is only locked: one workstation at a time runs the chain. Row 2's
// WERSJA is the version a pass started at while one runs under the lock, and empty otherwise: a start that
// finds it filled follows a pass that was cut short (a kill, a lost link). Row 3 is the engine's check that
// such a pass makes due on a server (data/NaprawaBazy.h): WERSJA is filled while it is due, PRZEBIEGI, while a
// workstation's check runs, the server's clock in seconds since 2000 when it began (0 otherwise).
// A workstation's [ADMIN] DB_VER is only its copy of the version: it decides only for a database that
// records none yet (one from before the table).

#include "platform/dataset/RowLock.h"

#include <QString>

#include <optional>

namespace k7::db {
class Connection;
}

inline constexpr const char* TabelaWersjiBazy = "WERSJA_BAZY";

// Makes the table and its rows when they are missing. Another workstation making them at the same
// moment is no failure; any other failure raises.
void UtworzTabeleWersji(k7::db::Connection& db);

// The version the database records; empty when it records none yet (a database from before the table,
// or one the chain has not run on).
std::optional<int> WersjaWBazie(k7::db::Connection& db);

// How many passes of the chain changed the database's version.
int PrzebiegiLancucha(k7::db::Connection& db);

// The version a pass that was cut short started at: its mark is set (see row 2 above) and no workstation
// holds the lock now (one that does runs that pass). Empty otherwise.
std::optional<int> PrzerwanyPrzebieg(k7::db::Connection& db);

// The lock row, on a connection of its own to db's database, held until zakoncz() or the end of the object
// (released). The constructor takes it (wez()); it raises EDatabaseError when the database cannot be
// reached. The table and its rows must exist (UtworzTabeleWersji).
class BlokadaWersji
{
public:
    explicit BlokadaWersji(k7::db::Connection& db);
    // Takes the lock. While another workstation holds it, waits with the notice
    // TekstOczekiwaniaNaAktualizacje up and the events flowing, at most db's lock timeout at a time (without
    // a limit only when the connection asks for none); then the box TekstAktualizacjiInnego offers "Ponów",
    // another such wait, and "Zakończ", which raises k7::EAbort holding nothing.
    void wez();
    // Marks the pass that starts at wersja as under way, committed at once (see PrzerwanyPrzebieg).
    void rozpocznij(int wersja);
    // The version reached, committed at once through db (outside the lock's transaction): a start killed
    // later finds it.
    void zapisz(int wersja);
    // Releases the lock, so that a question to the user holds no other workstation up; the pass is no longer
    // under way. wez() takes it again.
    void zwolnij();
    // Counts the pass when przebieg (it changed the version), and releases the lock.
    void zakoncz(bool przebieg);

private:
    void zakonczPrzebieg();

    k7::db::Connection& m_db;
    k7::db::RowLock m_blokada;
    bool m_przebieg = false;
};

// The notice of a workstation that waits for another one's upgrade.
QString TekstOczekiwaniaNaAktualizacje();
// The box of a workstation that waited its lock timeout of `sekundy` for another one's upgrade.
QString TekstAktualizacjiInnego(int sekundy);
