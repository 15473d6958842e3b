#include "data/Dokument.h"

#include "common/Util.h"

#include <algorithm>

std::vector<SumaStawki> SumyStawek(const std::vector<PozycjaDokumentu>& pozycje)
{
    std::vector<SumaStawki> sumy;
    for (const PozycjaDokumentu& p : pozycje) {
        auto s =
            std::find_if(sumy.begin(), sumy.end(), [&p](const SumaStawki& x) { return x.stawka == p.vat; });
        if (s == sumy.end()) {
            sumy.push_back(SumaStawki{p.vat});
            s = sumy.end() - 1;
        }
        s->netto += p.netto;
        s->vat += p.kwotaVat;
        s->brutto += p.brutto;
    }
    for (SumaStawki& s : sumy) {
        s.netto = Zaokraglij(s.netto, 2);
        s.vat = Zaokraglij(s.vat, 2);
        s.brutto = Zaokraglij(s.brutto, 2);
    }
    return sumy;
}
