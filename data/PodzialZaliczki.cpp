#include "data/PodzialZaliczki.h"

#include "common/Util.h"

#include <cmath>

namespace {

constexpr unsigned grosze = 2;

UdzialStawki& Wiersz(PodzialZaliczki& wiersze, const QString& vat)
{
    for (UdzialStawki& w : wiersze)
        if (w.vat == vat)
            return w;
    wiersze.push_back(UdzialStawki{vat});
    return wiersze.back();
}

// Sums of differences are rounded once more: several shares' binary errors must not show as a grosz.
void ZaokraglijWiersze(PodzialZaliczki& wiersze)
{
    for (UdzialStawki& w : wiersze) {
        w.brutto = Zaokraglij(w.brutto, grosze);
        w.kwotaVat = Zaokraglij(w.kwotaVat, grosze);
        w.netto = Zaokraglij(w.brutto - w.kwotaVat, grosze);
    }
}

} // namespace

int ProcentStawki(const QString& vat)
{
    const QString t = vat.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return 0;
    for (const QChar c : t)
        if (!c.isDigit())
            return 0;
    return t.toInt();
}

double VatZBrutto(double brutto, const QString& vat)
{
    const int r = ProcentStawki(vat);
    return Zaokraglij(brutto * r / (100 + r), grosze);
}

PodzialZaliczki PodzielZaliczke(const std::vector<SumaStawki>& zamowienie, double wplacono)
{
    PodzialZaliczki wiersze;
    double razem = 0;
    for (const SumaStawki& s : zamowienie)
        razem += s.brutto;
    const bool bezBrutto = std::abs(razem) < 0.005;
    double rozdzielono = 0;
    for (size_t i = 0; i < zamowienie.size(); ++i) {
        UdzialStawki w{zamowienie[i].stawka};
        if (i + 1 == zamowienie.size())
            w.brutto = Zaokraglij(wplacono - rozdzielono, grosze);
        else if (!bezBrutto)
            w.brutto = Zaokraglij(zamowienie[i].brutto / razem * wplacono, grosze);
        w.kwotaVat = VatZBrutto(w.brutto, w.vat);
        w.netto = Zaokraglij(w.brutto - w.kwotaVat, grosze);
        rozdzielono += w.brutto;
        wiersze.push_back(w);
    }
    return wiersze;
}

PodzialZaliczki RozliczenieKoncowe(const std::vector<SumaStawki>& zamowienie,
                                   const std::vector<PodzialZaliczki>& zaliczki)
{
    PodzialZaliczki wiersze;
    for (const SumaStawki& s : zamowienie) {
        UdzialStawki& w = Wiersz(wiersze, s.stawka);
        w.brutto += s.brutto;
        w.kwotaVat += s.vat;
    }
    for (const PodzialZaliczki& z : zaliczki)
        for (const UdzialStawki& u : z) {
            UdzialStawki& w = Wiersz(wiersze, u.vat);
            w.brutto -= u.brutto;
            w.kwotaVat -= u.kwotaVat;
        }
    ZaokraglijWiersze(wiersze);
    return wiersze;
}

PodzialZaliczki ZmianaPodzialu(const PodzialZaliczki& przed, const PodzialZaliczki& po)
{
    PodzialZaliczki wiersze;
    for (const UdzialStawki& u : po) {
        UdzialStawki& w = Wiersz(wiersze, u.vat);
        w.brutto += u.brutto;
        w.kwotaVat += u.kwotaVat;
    }
    for (const UdzialStawki& u : przed) {
        UdzialStawki& w = Wiersz(wiersze, u.vat);
        w.brutto -= u.brutto;
        w.kwotaVat -= u.kwotaVat;
    }
    ZaokraglijWiersze(wiersze);
    return wiersze;
}

PodzialZaliczki SumaPodzialow(const std::vector<PodzialZaliczki>& podzialy)
{
    PodzialZaliczki wiersze;
    for (const PodzialZaliczki& p : podzialy)
        for (const UdzialStawki& u : p) {
            UdzialStawki& w = Wiersz(wiersze, u.vat);
            w.brutto += u.brutto;
            w.kwotaVat += u.kwotaVat;
        }
    ZaokraglijWiersze(wiersze);
    return wiersze;
}
