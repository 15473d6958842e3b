#pragma once

// The split of an advance over the VAT rates of its order, the one rule that the advance invoice, its
// printout, the correction of an advance, the final settlement and the registers use. The tax of an
// advance follows the money received: the amount received is shared by the order's rates in proportion
// to their gross values, and each share carries the tax that its gross contains.
//
// Amounts are in the document's currency, rounded to grosze. A save stores each advance's rows
// (ZALICZKI_STAWKI) as these routines give them, and the register views only add the stored rows up.

#include "data/Dokument.h"

#include <QString>

#include <vector>

// One rate's row of an advance or of a final settlement.
struct UdzialStawki
{
    QString vat; // the rate's code as the order's lines store it ("23", "8", "zw." …)
    double brutto = 0, kwotaVat = 0, netto = 0;

    bool operator==(const UdzialStawki&) const = default;
};

using PodzialZaliczki = std::vector<UdzialStawki>;

// The percentage of a rate code: "23" gives 23; the codes without tax ("zw.", "np.", "nd.", empty) and
// anything that is not a whole number give 0.
int ProcentStawki(const QString& vat);

// The tax contained in a gross amount at a rate: brutto × r / (100 + r), rounded to grosze.
double VatZBrutto(double brutto, const QString& vat);

// Splits `wplacono` (the gross amount received) over the order's rates, one row per rate of `zamowienie`
// in its order: each rate's share is wplacono × its gross / the rates' gross, rounded to grosze, but the
// last rate takes what is left, so the rows add up to wplacono exactly. VAT of a share: VatZBrutto; net:
// the share less its VAT. An order whose gross adds up to 0 (within half a grosz) gives every rate 0 and
// the last the whole amount; an order without rates gives no rows. Only the rates' `stawka` and `brutto`
// are read.
PodzialZaliczki PodzielZaliczke(const std::vector<SumaStawki>& zamowienie, double wplacono);

// The rows of a final settlement (art. 106f ust. 3): at each rate the order's gross and VAT as the order
// states them, less the gross and VAT of every earlier advance's rows at that rate (as corrected); net is
// gross less VAT. The order's rates come first in its order, then any rate only an advance had (negative).
PodzialZaliczki RozliczenieKoncowe(const std::vector<SumaStawki>& zamowienie,
                                   const std::vector<PodzialZaliczki>& zaliczki);

// The change of an advance's split, rate by rate: `po` less `przed` (a rate on one side only counts
// alone), the rates of `po` first, then those only `przed` had. A correction of an advance that changes
// only the order states this change: its gross rows add up to 0,00.
PodzialZaliczki ZmianaPodzialu(const PodzialZaliczki& przed, const PodzialZaliczki& po);

// The rows added up rate by rate (a chain's advances as corrected), in the order the rates first appear.
PodzialZaliczki SumaPodzialow(const std::vector<PodzialZaliczki>& podzialy);
