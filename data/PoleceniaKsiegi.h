#pragma once

// Writes of the book of revenue and expense (KSIEGA): an entry typed on the book's tab, with the
// numbering's NR_PKPIR counter a new entry raises, in one transaction.

#include <QDate>
#include <QString>
#include <QVariant>

namespace k7::db {
class Connection;
}

struct WpisKsiegi
{
    QString numer; // NR_KSIEGA
    QString sprzedawca, kontrahent, dokument;
    double kwota = 0;
    QDate data;
    QString zdarzenie, kolumna;
};

// Stores a new entry and raises the NR_PKPIR counter of the numbering `idNumeracji`, or replaces the
// stored entry of that number (zastap; the counter stays), all or nothing. A wait for another desk that
// ran out, or an entry it changed or deleted meanwhile, comes as OdmowaZapisu told with `skutek`.
void ZapiszWpisKsiegi(k7::db::Connection& db, const WpisKsiegi& w, bool zastap, const QVariant& idNumeracji,
                      const QString& skutek);

// Deletes the entry `numer` in a transaction of its own.
void UsunWpisKsiegi(k7::db::Connection& db, const QString& numer);
