#pragma once

// Unique keys on the stored documents' numbers, so that no save can store a number its table already
// holds (a note stored twice would move its counter twice). A database of an older release may already
// hold a number twice: nothing of it is deleted; its table stays without the key, the duplicates are
// named in the log and in one box, and every later start names them again and adds the key once they
// are resolved (renumbered or removed by the user).

#include <QString>

#include <vector>

namespace k7::db {
class Connection;
class SqlCommand;
} // namespace k7::db

struct KluczNumeru
{
    const char* tabela;
    const char* kolumna;
    const char* nazwa; // the unique index made when the table has no unique key on the column
    const char* opis;  // the documents, as the user calls them
};

// Every numbered table and its number column.
const std::vector<KluczNumeru>& KluczeNumerow();

struct DuplikatNumeru
{
    QString tabela;
    QString numer;
    int ile = 0;
};

// Whether a numbered table that exists lacks a unique key on its number (the catalogue only).
bool BrakKluczaNumeru(k7::db::Connection& db);

// Adds each missing key whose table holds every number once, by DDL on update_db (on db); returns the
// numbers stored more than once, whose tables stay without their key. Tables or columns a database lacks
// are skipped. Raises on any other failure; a key made before a failure stays (the routine runs again).
std::vector<DuplikatNumeru> DodajKluczeNumerow(k7::db::Connection& db, k7::db::SqlCommand& update_db);

// The one box's text naming the duplicates; empty when there are none.
QString KomunikatDuplikatow(const std::vector<DuplikatNumeru>& duplikaty);
