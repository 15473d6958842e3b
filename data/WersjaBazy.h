#pragma once

// The schema version of the main database, kept in the database itself (table WERSJA_BAZY, one row), so
// that every workstation of a shared database sees one version and the upgrade chain runs once, by the
// workstation that holds the row's lock; the others wait for it ("Inne stanowisko aktualizuje bazę
// danych…") and go on with the upgraded schema. A local file keeps its version the same way.
// A workstation's [ADMIN] DB_VER stays as its copy of the version; a 0 written there asks for a whole
// new pass of the chain (see AktualizujBaze).

#include "platform/dataset/RowLock.h"

#include <QString>

#include <optional>

namespace k7::db {
class Connection;
}

inline constexpr const char* TabelaWersjiBazy = "WERSJA_BAZY";

// Makes the table and its row when they are missing. Another workstation making them at the same moment
// is no failure; any other failure raises.
void UtworzTabeleWersji(k7::db::Connection& db);

// The version the database records; empty when it records none yet (a database from before the table,
// or one the chain has not run on).
std::optional<int> WersjaWBazie(k7::db::Connection& db);

// How many passes of the chain changed the database's version.
int PrzebiegiLancucha(k7::db::Connection& db);

// The lock of the version row, on a connection of its own to db's database, held until zakoncz() or
// the end of the object (released unchanged). The constructor waits while another workstation holds it,
// with the notice "Inne stanowisko aktualizuje bazę danych…" up and the events flowing; it raises
// EDatabaseError when the database cannot be reached.
class BlokadaWersji
{
public:
    explicit BlokadaWersji(const k7::db::Connection& db);
    // The version reached, written in the lock's transaction: others see it once zakoncz() commits.
    void zapisz(int wersja);
    // Commits and releases; przebieg: this pass of the chain changed the version.
    void zakoncz(bool przebieg);

private:
    k7::db::RowLock m_blokada;
};

// The notice of a workstation that waits for another one's upgrade.
QString TekstOczekiwaniaNaAktualizacje();
