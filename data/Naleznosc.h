#pragma once

// What is still due on a basic invoice: its gross amount less what was paid (with the invoice, stored in
// WPLACONO and POZOSTALO, and by cash receipts in KP) and less its corrective invoices (FAKTURY_KORYG,
// whose BRUTTO holds each correction's gross difference). The register's pane and the payment demand
// both take the amounts from here, so a demand never asks for money received or corrected away.

#include <QString>

#include <optional>

namespace k7::db {
class Connection;
}

// What the amounts of one invoice are made of, as stored.
struct SkladnikiNaleznosci
{
    double brutto = 0;
    // WPLACONO: paid with the invoice. POZOSTALO: left after that and after the advance invoices it
    // settles; an invoice without it owes its gross less what was paid with it.
    std::optional<double> wplacono, pozostalo;
    // Sum of KWOTA of the invoice's cash receipts (as handed over, change included).
    double wplatyKP = 0;
    // Sum of the corrections' gross differences: a reduction is negative.
    double korekty = 0;
};

struct Naleznosc
{
    // Paid: with the invoice and by the receipts, the receipts counted up to what was due.
    double wplacono = 0;
    // Still due, never below zero.
    double pozostalo = 0;
};

// zWplatamiKP: the cash receipts are taken off (the register's "uwzględniaj wpłaty KP").
Naleznosc PoliczNaleznosc(const SkladnikiNaleznosci& s, bool zWplatamiKP);

// The components of the stored basic invoice of that number, or nullopt when there is none.
std::optional<SkladnikiNaleznosci> CzytajSkladnikiNaleznosci(k7::db::Connection& db, const QString& numer);

// The amounts of the stored basic invoice of that number, or nullopt when there is none.
std::optional<Naleznosc> NaleznoscFaktury(k7::db::Connection& db, const QString& numer,
                                          bool zWplatamiKP = true);

// Whether anything is still due: half a grosz or more.
bool CosDoZaplaty(const Naleznosc& n);
