/*
 * Turns a document's lines and per-rate sums into rows of ready text for the report's data bands.
 * The constructor fixes the columns; Wypelnij clears both tables and refills them, so one object
 * can serve document after document. The values of each append go by position and must keep the
 * order of the constructor's lists. The free functions read the document itself and need no filled
 * rows.
 */
#include "printouts/WierszeDokumentu.h"

#include "common/Util.h"
#include "data/ArytmetykaPozycji.h"
#include "data/Dokument.h"
#include "platform/system/Formats.h"

#include <algorithm>
#include <cmath>

WierszeDokumentu::WierszeDokumentu()
    : pozycje({QStringLiteral("LP"), QStringLiteral("NAZWA"), QStringLiteral("PKWIU"),
               QStringLiteral("ILOSC"), QStringLiteral("JM"), QStringLiteral("RABATPR"),
               QStringLiteral("NETTO_JEDN"), QStringLiteral("BRUTTO_JEDN"), QStringLiteral("NETTO"),
               QStringLiteral("VAT"), QStringLiteral("SYMBOL"), QStringLiteral("KWOTAVAT"),
               QStringLiteral("BRUTTO"), QStringLiteral("KLASA"), QStringLiteral("KODTARYFY"),
               QStringLiteral("KRAJ")}),
      stawki({QStringLiteral("VAT"), QStringLiteral("SYMBOL"), QStringLiteral("NETTO"),
              QStringLiteral("KWOTAVAT"), QStringLiteral("BRUTTO")})
{
}

namespace {

// A numeric rate is followed by "%"; "zw.", "np." and the like stand alone.
QString Symbol(const QString& vat)
{
    return VatBezStawki(vat) ? QString() : QStringLiteral("%");
}

} // namespace

void WierszeDokumentu::Wypelnij(const Dokument& d, int miejscaPozycji, int miejscaStawek,
                                int miejscaBruttoJedn)
{
    // Amounts are rounded at the document's precision but never print fewer than two decimals.
    const auto format = [](int miejsca) { return FormatKwoty(std::max(miejsca, 2)); };
    const QString fp = format(miejscaPozycji);
    const QString fbj = miejscaBruttoJedn < 0 ? fp : format(miejscaBruttoJedn);
    const QString fs = format(miejscaStawek);
    const auto kwota = [](const QString& format, double v) { return k7::formatFloat(format, v); };
    pozycje.clear();
    for (const PozycjaDokumentu& p : d.pozycje) {
        // Rounded before it is formatted: gross 10 over quantity 3 at 0 places gives 3, which is
        // then printed with two decimals.
        const double bruttoJedn = BruttoJednostkowe(p, miejscaPozycji);
        // An unset discount prints as an empty text, a set one as a whole percent: 12.5 becomes
        // 13.
        pozycje.append({QString::number(p.lp), p.nazwa, p.pkwiu, k7::floatToStr(p.ilosc), p.jm,
                        p.rabatpr ? QString::number(qRound(*p.rabatpr)) : QString(), kwota(fp, p.nettoJedn),
                        kwota(fbj, bruttoJedn), kwota(fp, p.netto), p.vat, Symbol(p.vat),
                        kwota(fp, p.kwotaVat), kwota(fp, p.brutto), p.klasa, p.kodTaryfy, p.kraj});
    }
    stawki.clear();
    for (const SumaStawki& s : d.sumy)
        stawki.append(
            {s.stawka, Symbol(s.stawka), kwota(fs, s.netto), kwota(fs, s.vat), kwota(fs, s.brutto)});
}

double BruttoJednostkowe(const PozycjaDokumentu& p, int miejsca)
{
    // The threshold keeps a zero quantity out of the division; a negative one passes, so -20 over
    // -2 gives 10. Negative places become 0 before the cast to unsigned, which would otherwise
    // make them a huge number.
    return std::fabs(p.ilosc) < 1e-9 ? 0.0 : Zaokraglij(p.brutto / p.ilosc, unsigned(std::max(miejsca, 0)));
}

bool MaPKWiU(const Dokument& d)
{
    for (const PozycjaDokumentu& p : d.pozycje)
        if (!p.pkwiu.isEmpty())
            return true;
    return false;
}

// An unset, zero or negative discount does not count.
bool MaRabat(const Dokument& d)
{
    for (const PozycjaDokumentu& p : d.pozycje)
        if (p.rabatpr && *p.rabatpr > 0)
            return true;
    return false;
}
