#pragma once

// Writes of documents that name another stored document (a cash receipt names the invoice it pays, a
// correction note names its invoice). Each takes the named document's header row first, in its own
// transaction, and only then reads it: a desk deleting that document meanwhile either waits for this
// write and then sees it (and refuses the deletion), or deletes first and this write finds nothing and
// refuses. Nothing is stored that names a document that is gone, nor one whose number now names another.

#include <QDate>
#include <QList>
#include <QString>

namespace k7::db {
class Connection;
}

// The invoice a document is written for, as the dialog read it when it was opened. An empty date or
// buyer is not compared.
struct WskazanaFaktura
{
    QString numer;
    QDate dataWystawienia;
    QString kontrahent;
};

// Takes FAKTURY's row of f.numer for the caller's transaction (waiting the lock timeout at most) and
// refuses (OdmowaZapisu, naming the number and what was not stored) when it is gone, or when it now holds
// another invoice than the one read. `co` names what was being stored, e.g. "dowód wpłaty KP 3/06/2024/KP".
void ZablokujWskazanaFakture(k7::db::Connection& db, const WskazanaFaktura& f, const QString& co);

// A cash receipt as its dialog typed it.
struct WplataKP
{
    QString numer; // KP.ID
    WskazanaFaktura faktura;
    double kwota = 0;
    QString miejsce;
    QDate data;
    QString idNumeracji; // the numbering whose NR_KP a new receipt raises
};

// Stores a new receipt, or replaces the stored one of that number (zastap), with the counter of a new one
// and the chains of the invoice it pays now and of the one it paid before, in one transaction. Refusals
// come as OdmowaZapisu (nothing stored); see ZapiszWTransakcji for waits and conflicts.
void ZapiszWplateKP(k7::db::Connection& db, const WplataKP& w, bool zastap);

// Deletes the receipt `kp` and renews the chain of the invoice it paid, in one transaction.
void UsunWplateKP(k7::db::Connection& db, const QString& kp);

// Marks the invoice's lines `linie` (LP) issued after their packing list was printed, in one transaction,
// only while the invoice it was printed for is still stored.
void OznaczWydane(k7::db::Connection& db, const WskazanaFaktura& f, const QList<int>& linie);

// Deletes the correction note `nota` in a transaction of its own; one another desk deleted meanwhile is
// refused (OdmowaZapisu) so that the list shows what is stored.
void UsunNoteKorygujaca(k7::db::Connection& db, const QString& nota);
