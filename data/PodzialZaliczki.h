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
#include <QStringList>

#include <optional>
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

// ---------------------------------------------------------------- stored rows

namespace k7::db {
class Connection;
}

// The earlier advances of the chain that ends at `poprzednia` (an advance's NR_POD), newest first: each
// advance names the one before it; a link back to a number already listed ends the walk.
QStringList ZaliczkiLancucha(k7::db::Connection& db, const QString& poprzednia);

// The stored advance numbered `nr` as corrected: its stored rows (ZALICZKI_STAWKI) with the per-rate rows
// of its corrections (KORYG_STAWKI) added, rate by rate.
PodzialZaliczki PodzialPoKorektach(k7::db::Connection& db, const QString& nr);

// The earlier advances named, each as corrected (PodzialPoKorektach); one stored without rows (it had no
// lines) shares its amount received by the rates of `zamowienie`.
std::vector<PodzialZaliczki> ZaliczkiPoKorektach(k7::db::Connection& db, const QStringList& numery,
                                                 const std::vector<SumaStawki>& zamowienie);

// The rows an advance invoice states: PodzielZaliczke of its order's rates (d.sumy) and its amount received
// (WPLACONO); for a final settlement (KONCOWA = 1) RozliczenieKoncowe of its order against the earlier
// advances of its chain as corrected.
PodzialZaliczki PodzialDokumentu(k7::db::Connection& db, const Dokument& d);

// The rows of PodzialDokumentu replace those stored under the advance's number; inside the save's
// transaction.
void ZapiszPodzialZaliczki(k7::db::Connection& db, const Dokument& d);

// Stored advances without rows get them, advances before final settlements and each chain in the order
// of its links, so that a settlement deducts its advances' rows. Gives how many advances got rows.
int UzupelnijZaliczki(k7::db::Connection& db);

// The correction whose lines state the chain's order as it stands: walking back from the advance `nr`, the
// latest correction (in the order corrections were made) of the first advance that has one made after `nr`
// was saved; none when there is none (then `nr`'s own lines state it). The next advance and the final
// settlement start from its lines.
std::optional<QString> KorektaZamowienia(k7::db::Connection& db, const QString& nr);

// The change that a correction of the advance `nr` states, rate by rate (art. 19a ust. 8: the tax follows
// the money received): the amount received split again over the corrected order `zamowienie` (for a final
// settlement: the corrected order less the chain's advances as corrected) less the advance's rows as the
// corrections made before `biezaca` left them (all of its corrections when `biezaca` is empty or not one
// of them). A correction that changes only the order states gross rows adding up to 0,00.
PodzialZaliczki ZmianaKorektyZaliczki(k7::db::Connection& db, const QString& nr, const QString& biezaca,
                                      const std::vector<SumaStawki>& zamowienie);

// What the advance (or final settlement) `nr` asks before its correction `biezaca` (every correction when
// `biezaca` is empty or not one of them): the gross of its stored rows (an advance's: the money received; a
// final settlement's: the order less the advances) with the rows of the corrections made before. An advance
// stored without rows: its amount received. A correction of either states this before and, with its own
// gross difference added, after.
double DoZaplatyPrzedKorekta(k7::db::Connection& db, const QString& nr, const QString& biezaca);

// The rows the save of the advance or final settlement `nr` stored (ZALICZKI_STAWKI), in their order; empty
// when it stored none.
PodzialZaliczki ZapisanyPodzial(k7::db::Connection& db, const QString& nr);
