/*
 * Completes one document row from whatever price it carries. The quantity is settled first, by
 * default and then by stock, because every later total and unit price is derived from it; the VAT
 * rate follows, and the amounts are then worked out from net to gross or from gross to net, as the
 * editor state says. Stock comes through the caller's lookup, and a shortage is told in a warning
 * box before the calculation goes on with the reduced quantity.
 */
#include "data/ArytmetykaPozycji.h"

#include "common/Util.h"
#include "data/IStanEdytora.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"

#include <cmath>

namespace {

// Amounts and quantities are NUMERIC(18,4): anything below half of the last stored digit is zero.
bool JestZerem(double x)
{
    return std::fabs(x) < 0.00005;
}

void Ostrzezenie(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

} // namespace

bool VatBezStawki(const QString& vat)
{
    return vat.isEmpty() || vat == QLatin1String("zw.") || vat == QLatin1String("nd.") ||
           vat == QLatin1String("np.");
}

void PrzeliczPozycje(WierszPozycji& wiersz, const IStanEdytora& stan, const SzukajTowaru& szukaj)
{
    // Work on a copy: the row changes only once every step has succeeded.
    WierszPozycji w = wiersz;
    const unsigned int precyzja = unsigned(std::max(0, stan.Precyzja()));
    auto zaokr = [precyzja](double x) { return Zaokraglij(x, precyzja); };

    // Only a null quantity becomes 1; an entered 0 stays 0.
    if (!w.ILOSC)
        w.ILOSC = 1.0;

    if (stan.WersjaMagazynowa() && !stan.FlagaWydruku()) {
        {
            std::optional<double> magazyn;
            if (!w.ID_TOWARU.isEmpty())
                magazyn = szukaj(QStringLiteral("IDENT"), w.ID_TOWARU);
            // The name is tried when the identifier is empty or finds nothing. A stock of 0 counts
            // as found, and when both lookups find nothing the quantity is not limited.
            if (!magazyn)
                magazyn = szukaj(QStringLiteral("NAZWA"), w.NAZWA);
            if (magazyn) {
                const double s = *magazyn;
                // A negative stock means there is nothing to sell, the same as none at all.
                if (s < 0.0 || JestZerem(s)) {
                    Ostrzezenie(QStringLiteral("Brak towaru w magazynie !"));
                    w.ILOSC = 0.0;
                } else if (s < *w.ILOSC) {
                    Ostrzezenie(
                        QStringLiteral("Brak wystarczającej ilości towaru w magazynie ! Stan magazynu: ") +
                        k7::floatToStr(s));
                    w.ILOSC = s;
                }
            }
        }
    }

    const double q = *w.ILOSC;
    // Guards the divisions by q below: with no quantity the derived unit prices are 0.
    const bool ilosc = !JestZerem(q);

    // Null is tested here, not zero. This exit keeps the settled quantity but leaves VAT, SYMBOL
    // and KWOTAVAT as they were.
    if (!w.NETTO_JEDN && !w.BRUTTO_JEDN && !w.NETTO && !w.BRUTTO) {
        w.NETTO_JEDN = 0.0;
        w.BRUTTO_JEDN = 0.0;
        w.NETTO = 0.0;
        w.BRUTTO = 0.0;
        wiersz = w;
        return;
    }

    if (stan.DomyslnyVat() && w.VAT.isEmpty())
        w.VAT = stan.TekstDomyslnegoVat();

    double stawka = 0.0;
    if (VatBezStawki(w.VAT)) {
        w.SYMBOL.clear();
    } else {
        w.SYMBOL = QStringLiteral("%");
        // Text that is not a number counts as 0 but keeps the percent sign.
        stawka = k7::strToFloatDef(w.VAT, 0.0);
    }

    if (stan.LiczOdNetto()) {
        double netto;
        const double nettoJedn = w.NETTO_JEDN.value_or(0.0);
        const double nettoWpisane = w.NETTO.value_or(0.0);
        if (nettoJedn < 0.01 && !JestZerem(nettoWpisane)) {
            // A line total typed without a unit price: the unit price follows the total.
            netto = zaokr(nettoWpisane);
            // At precision 2, a total of 100 for 3 units gives 33.33; the total is not
            // recalculated to 99.99.
            w.NETTO_JEDN = ilosc ? zaokr(netto / q) : 0.0;
        } else {
            netto = zaokr(nettoJedn * q);
            w.NETTO = netto;
        }
        w.KWOTAVAT = zaokr(netto * stawka * 0.01);
        w.BRUTTO = zaokr((stawka * 0.01 + 1) * netto);
        w.BRUTTO_JEDN = ilosc ? zaokr(*w.BRUTTO / q) : 0.0;
    } else {
        double brutto;
        const double bruttoJedn = w.BRUTTO_JEDN.value_or(0.0);
        const double bruttoWpisane = w.BRUTTO.value_or(0.0);
        if (bruttoJedn < 0.01 && !JestZerem(bruttoWpisane)) {
            brutto = zaokr(bruttoWpisane);
            w.BRUTTO_JEDN = ilosc ? zaokr(brutto / q) : 0.0;
        } else {
            brutto = zaokr(bruttoJedn * q);
            w.BRUTTO = brutto;
        }
        // VAT is taken out of the gross: 3 at 12.30 with 23% is 36.90, VAT 6.90, net 30.00, unit
        // net 10.00. Net comes by subtraction, so that net and VAT add up to the rounded gross.
        const double vat = zaokr(stawka / (stawka + 100) * brutto);
        const double netto = zaokr(brutto - vat);
        w.NETTO = netto;
        w.KWOTAVAT = vat;
        w.NETTO_JEDN = ilosc ? zaokr(netto / q) : 0.0;
    }
    wiersz = w;
}
