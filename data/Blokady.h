#pragma once

// The rows a command changing stored documents locks, taken in one order by every command: the numbering
// row first, then the documents' header rows ordered by (table, number). Two commands on the same
// documents (a new correction with its counter and a receipt of the same invoice with its own) then meet
// on the first row both take: the second waits for the first one's commit instead of each holding a row
// the other waits for until the lock timeout refuses both.
//
// A command calls Zablokuj once for the rows it knows at its start; a later call in the same transaction
// takes only header rows (what it learnt under the first locks), never the numbering row: asking for it
// after header rows throws std::logic_error, before any row is taken.

#include "data/Dokument.h"

#include <QString>
#include <QVariant>

#include <array>
#include <compare>
#include <optional>
#include <set>
#include <vector>

namespace k7::db {
class Connection;
}

// A document's header row: its family's table, its number, and the identity the command names it by
// (data/TozsamoscDokumentu). With an identity the row is held only while that document is stored under the
// number: a number freed and given to another document is never locked, and so never written, in its
// place. Without one (a new document's own number, a table without identities) whatever the number holds is.
struct WierszNaglowka
{
    Rodzina rodzina = Rodzina::Faktura;
    QString numer;
    std::optional<qint64> tozsamosc;
};

struct Blokady
{
    // The numbering row (null: none) by the counter the command reads or raises. Its value is given back
    // once the row is held; `podnies` raises it by one in the same statement (its value before the raise
    // is given). With `numer` (a new sales document's number) the same round trip also counts the sales
    // tables and the stored documents holding or naming the number (Zablokowane::liczby).
    QVariant idNumeracji;
    QString licznik;
    bool podnies = false;
    QString numer;
    // The header rows, in any order: they are taken by table, then number, each once.
    std::vector<WierszNaglowka> naglowki;
};

struct Zablokowane
{
    int licznik = -1; // the counter once held (before a raise); -1: no numbering row, or none asked
    // The counts of the number's check: FAKTURY, FAKTURY_ZAL, FAKTURY_PROFORMA, FAKTURY_EXPO, then the
    // stored documents naming it.
    std::optional<std::array<long long, 5>> liczby;
    // The header rows held; one not stored (or deleted by the transaction waited for) is not.
    std::set<std::pair<QString, QString>> trzymane;
    // The rows named with an identity whose number another document holds now: not held.
    std::set<std::pair<QString, QString>> inne;
    bool trzyma(Rodzina rodzina, const QString& numer) const;
    bool inny(Rodzina rodzina, const QString& numer) const;
    // Refuses (OdmowaZapisu, nothing written) unless the row of `n` is held: TekstInnejTozsamosci when another
    // document holds its number now, `gdyBrak` when none does. `co` names what was not done.
    void wymagaj(const k7::db::Connection& db, const WierszNaglowka& n, const QString& co,
                 const QString& gdyBrak) const;
};

// Takes the rows in the caller's transaction, in the one order, each waiting for another workstation's
// transaction no longer than the connection's lock timeout.
Zablokowane Zablokuj(k7::db::Connection& db, const Blokady& b);

// The statement Zablokuj takes the numbering row with, for a save that prepares it before its lock. Not
// raising and without a number it binds (value, id): a null value writes the counter to itself (the
// lock), a number sets it; either way it gives the counter as it then stands.
QString SqlBlokadyNumeracji(k7::db::Connection& db, const QString& licznik, bool podnies, bool zNumerem);

// A counter column of NUMERACJE named by the program; anything else is refused before it could reach a
// statement's text.
const QString& KolumnaLicznika(const QString& kolumna);
