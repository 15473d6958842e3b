#pragma once

// The arithmetic of a corrective invoice: one line after correction as it is posted, the per-rate sums
// of the lines in two passes, the differences after minus before, the gross difference in words and the
// payment date of a term. No window and no database: the editor reads its rows into these structs.

#include "data/Korekty.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// Completes a line before it is posted: quantity 1 when empty, VAT "0" when empty, then the amounts
// from the quantity and the unit price of the basis (gross when brutto, else net), rounded to
// precyzja decimals. Whatever was typed into the other amounts is overwritten.
void PrzeliczLinieKorekty(LiniaKorekty& linia, bool brutto, int precyzja);

struct RoznicaKorekty
{
    double netto = 0, vat = 0, brutto = 0;
};

// The header's differences of a correction of an invoice: the sums of its per-rate differences
// (RozniceStawek), so that the rate rows add up to what the header states; the gross the net and VAT
// each rounded to 2 decimals.
RoznicaKorekty RoznicaKorektyZRoznic(const std::vector<StawkaKorekty>& roznice, int precyzja);

// After minus before: the per-rate sums rounded to precyzja decimals against the corrected document's
// stored totals. An advance invoice compares its gross too; any other document's gross difference is
// the net and VAT differences each rounded to 2 decimals.
RoznicaKorekty RoznicaKorektyZStawek(const std::vector<StawkaKorekty>& stawki, double netto, double vat,
                                     double brutto, bool zaliczkowa, int precyzja);

// The gross difference in words, in the document's currency ("PLN" written "zł"): " minus" for a
// negative amount, the words of the integer part with its currency word, then the grosze as " 45/100".
// Begins with a blank: " sto dwadzieścia trzy zł 45/100"; below 1 only the grosze (" 00/100"). An
// integer part of more than 12 digits gives the empty text.
QString KwotaSlownieKoryg(const QString& waluta, double kwota);

// The payment date of a term: the issue date plus 7, 14, 21, 30, 45, 60 or 90 days for those exact
// terms ("14 dni"), the issue date for any other.
QDate TerminPlatnosciKorekty(const QDate& wystawienie, const QString& termin);

// A difference as the editor shows and the printout prints it: rounded to 2 decimals, no thousands
// separator.
QString DwaMiejsca(double v);

// The currency as printed: "zł" for "PLN", any other code unchanged.
QString WalutaKorekty(const QString& kod);
