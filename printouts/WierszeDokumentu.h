#pragma once

// The lines and the per-rate totals of a document as the forms' data bands print them, held in memory:
// the texts the editor's working tables show, so that a form prints any document the same way.

#include "platform/report/MemoryRows.h"

struct Dokument;
struct PozycjaDokumentu;

struct WierszeDokumentu
{
    // LP NAZWA PKWIU ILOSC JM RABATPR NETTO_JEDN BRUTTO_JEDN NETTO VAT SYMBOL KWOTAVAT BRUTTO KLASA
    // KODTARYFY KRAJ
    k7::report::MemoryRows pozycje;
    // VAT SYMBOL NETTO KWOTAVAT BRUTTO
    k7::report::MemoryRows stawki;

    WierszeDokumentu();
    // The line amounts with miejscaPozycji decimals (the unit gross price with miejscaBruttoJedn when it
    // is given), the per-rate amounts with miejscaStawek. The unit gross price, which the document does not
    // hold, as the line arithmetic gives it (gross / quantity).
    void Wypelnij(const Dokument& d, int miejscaPozycji, int miejscaStawek, int miejscaBruttoJedn = -1);
};

// The unit gross price of a line, which the document does not hold, as the line arithmetic gives it:
// its gross over its quantity, rounded to miejsca decimals; 0 without a quantity.
double BruttoJednostkowe(const PozycjaDokumentu& p, int miejsca);

// Whether a line of the document has a PKWiU code (the column is printed only then), or a discount.
bool MaPKWiU(const Dokument& d);
bool MaRabat(const Dokument& d);
