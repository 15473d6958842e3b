#pragma once

// The sums of the current document: per-rate rows of STAWKIVAT rebuilt from the working lines, the
// document totals, the levy of the farmer invoice with fund, and the discount re-pricing of the lines.
// The main window's Wylicz and PrzeliczRabat put these on the "Wystaw" tab.

#include <QString>

#include <optional>

namespace k7::db {
class Table;
}

struct ParametryWyliczenia
{
    bool liczOdNetto = true;
    QString rodzaj;         // text of the hidden kind list
    QString rodzajWidoczny; // text of the visible kind list
    QString formaPl;        // payment form
    int precyzja = 2;       // Precyzja
    // The rate of the home-currency columns VATPL and BRUTTOPL; unset: they stay empty.
    std::optional<double> kurs;
    int przelicznik = 1; // the units of the currency the rate is quoted for
    // The lines were numbered and each posted through the line arithmetic just now (the discount pass of
    // the same confirmation): numbering them again would change and write nothing.
    bool ponumerowane = false;
};

struct SumyDokumentu
{
    double netto = 0, vat = 0, brutto = 0;
    // Set for "VAT RR fundusz" only; other kinds keep the previous levy.
    std::optional<double> kwotaFunduszu;
    // Set when the payment form means paid at issue (not on an advance invoice): the gross total.
    std::optional<double> doZaplaty;
};

// "#0" ... "#0.0000" for 0..4 decimals, the empty format otherwise.
QString FormatKwoty(int miejsca);

// Renumbers the lines 1..n in their order (every line posted through the line arithmetic; skipped when
// the parameters say so), rebuilds STAWKIVAT with one row per VAT code in order of first appearance, computes
// the VAT of each code in fixed point on the net or gross basis, and adds the rows up into the totals. With
// no lines STAWKIVAT is left empty and the totals are zero. Failures reach the caller.
SumyDokumentu WyliczStawki(k7::db::Table& pozycje, k7::db::Table& stawkiVAT, const ParametryWyliczenia& p);

// VATPL and BRUTTOPL of every STAWKIVAT row at the rate quoted for `przelicznik` units, as the rate table
// works them out.
void UzupelnijKolumnyPLN(k7::db::Table& stawkiVAT, double kurs, int przelicznik = 1);

// Brings each line's unit price in line with its discount percent: takes out the percent the price
// already contains (RABATOLD) and applies RABATPR. False when a line's percent is outside 0..99: that
// line's percent goes back to RABATOLD and the lines after it are not visited. Failures reach the caller.
bool PrzeliczRabatPozycji(k7::db::Table& pozycje, bool liczOdNetto, int precyzja);

// One confirmation of the lines: the discount pass of PrzeliczRabatPozycji, then, when every percent was
// in range, the rebuild of WyliczStawki on the lines it numbered, both in one scratch transaction (a
// failure leaves the lines and the rates as they were). Empty when a percent was out of range (that
// line's percent is restored and stored). poRabatach tells a failure of the totals from one of the
// discount pass. Failures reach the caller.
std::optional<SumyDokumentu> PotwierdzPozycje(k7::db::Table& pozycje, k7::db::Table& stawkiVAT,
                                              ParametryWyliczenia p, bool& poRabatach);
