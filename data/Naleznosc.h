#pragma once

// What is paid and still due on a document that can be owed: an invoice, or the final settlement of an
// advance chain. The rule is the view V_NALEZNOSCI (data/SchemaWidoki.cpp): what the document asks for,
// less what was paid with it, with its corrections' gross differences, less its cash receipts; the lists
// read the view in their own statements, and everything else reads it here.

#include <QString>

#include <optional>

namespace k7::db {
class Connection;
}

struct Naleznosc
{
    // Paid: with the document and by the receipts, the receipts counted up to what was due.
    double wplacono = 0;
    // Still due, never below zero.
    double pozostalo = 0;
    // What the cash receipts hold over what an invoice asks (its gross corrected below them): to be given
    // back, in its currency and in złoty (the rate table's conversion at its rate and unit). Only with the
    // receipts taken off; `wplacono` then states all that the receipts hold.
    double doZwrotu = 0;
    double doZwrotuZl = 0;
};

// The amounts of the stored document of that number (an invoice before a final settlement), in its
// currency, or nullopt when there is none. zWplatamiKP: the cash receipts are taken off (the register's
// "uwzględniaj wpłaty KP").
std::optional<Naleznosc> NaleznoscFaktury(k7::db::Connection& db, const QString& numer,
                                          bool zWplatamiKP = true);

// What the invoice `numer` asks without its cash receipt `kp` (one saved again is measured against it), in its
// currency, never below zero; nullopt when no such invoice is stored.
std::optional<double> NaleznoscBezWplatyKP(k7::db::Connection& db, const QString& numer, const QString& kp);

// What is paid and still due on a purchase, in its currency, as its paid mark and payments state it, the one
// reading of the purchases' pane and summary: unpaid (`zaplacona` above 0) it owes what is stored as left
// (`pozostalo`) after what was paid with it (`wplacono`); ticked paid (or never marked) nothing is due and
// all of it is paid.
Naleznosc NaleznoscZakupu(int zaplacona, double wplacono, double pozostalo);

// Whether anything is still due: half a grosz or more.
bool CosDoZaplaty(const Naleznosc& n);

// What is still due in złoty on a document of the gross `brutto` in its currency, of which `zostalo` is still
// due, whose rate rows give the gross `bruttoZl` in złoty (as the register files it): that gross less what
// was paid converted once at the document's rate and unit, so that a document nothing was paid on owes its
// rows' złoty, never its total converted. Nothing when less than half a grosz is due. V_NALEZNOSCI states
// the sales documents' by this rule; a purchase's is worked out here.
double ZostaloWZlotych(double bruttoZl, double brutto, double zostalo, double kurs, int przelicznik);
