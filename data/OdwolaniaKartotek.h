#pragma once

// Where the rows of the database name a contractor, a seller or goods by identifier. The columns that
// name each kind are listed here once; the tables that carry them are read from the catalogue, so that a
// table added by a later schema version is followed without being listed anywhere.

#include <QList>
#include <QString>
#include <QStringList>

namespace k7::db {
class Connection;
}

enum class Kartoteka { Kontrahent, Sprzedawca, Towar };

// The column names that hold the identifier of a row of this kind, in whatever table they stand:
// contractors ID_KONTRAHENTA, ID_ODBIORCY and a note's ODBIORCA; sellers ID_SPRZEDAWCY and a note's
// WYSTAWCA; goods ID_TOWARU.
QStringList KolumnyOdwolan(Kartoteka k);

struct Odwolanie
{
    QString tabela;
    QString kolumna;
};

// Every table of the database (views left out) with a column of KolumnyOdwolan, in the catalogue's order.
QList<Odwolanie> Odwolania(k7::db::Connection& db, Kartoteka k);

// Whether any of those rows names the identifier.
bool CzyUzywany(k7::db::Connection& db, Kartoteka k, const QString& ident);

// Points every row that names stary at nowy, inside the caller's transaction (a value too long for a
// column fails there, and the caller's rollback keeps every table as it was).
void PrzepnijOdwolania(k7::db::Connection& db, Kartoteka k, const QString& nowy, const QString& stary);
