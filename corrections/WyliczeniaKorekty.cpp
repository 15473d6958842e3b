/*
 * Works out the money side of a corrective invoice without touching windows or the database. A
 * line is completed in place from its quantity and one unit price, net or gross. The header
 * difference then comes either from per-rate totals set against the corrected document's stored
 * totals, or from per-rate differences that are simply added up. The remaining functions turn
 * results into print: the amount in Polish words, built from groups of three digits, the due date,
 * the currency and a two-decimal text.
 */
#include "corrections/WyliczeniaKorekty.h"

#include "common/Util.h"
#include "platform/system/Formats.h"

#include <QStringList>

#include <algorithm>

#include <cmath>

namespace {

// Magnitude word of a group of three digits, as Polish grammar has it: "tysiąc" only for a lone one.
QString rzad(const QString& trojka, const char* jeden, const char* dwa, const char* piec)
{
    // Expects exactly three digits: "001" takes the first form, "022" the second, while "012" and
    // "021" fall through to the third.
    const QChar t = trojka[1], u = trojka[2];
    if (t != QLatin1Char('1') && u == QLatin1Char('1') && trojka.startsWith(QLatin1String("00")))
        return QString::fromUtf8(jeden);
    if (t != QLatin1Char('1') && (u == QLatin1Char('2') || u == QLatin1Char('3') || u == QLatin1Char('4')))
        return QString::fromUtf8(dwa);
    return QString::fromUtf8(piec);
}

} // namespace

void PrzeliczLinieKorekty(LiniaKorekty& l, bool brutto, int P)
{
    const StawkaLinii s = StawkaZTekstu(l.vat);
    l.symbol = s.symbol;
    const double r = s.stawka;
    // Only a missing quantity becomes 1; an entered 0 stays, which is why the divisions by Q below
    // are guarded.
    if (!l.ilosc)
        l.ilosc = 1.0;
    if (!l.bruttoJedn || *l.bruttoJedn == 0)
        l.bruttoJedn = 0.0;
    if (!l.nettoJedn || *l.nettoJedn == 0)
        l.nettoJedn = 0.0;
    if (l.vat.isEmpty())
        l.vat = QStringLiteral("0");
    const double Q = *l.ilosc;
    const unsigned p = unsigned(P);
    if (brutto) {
        l.bruttoJedn = Zaokraglij(*l.bruttoJedn, p);
        l.brutto = Zaokraglij(*l.bruttoJedn * Q, p);
        // Net is taken out of the rounded gross and VAT is the remainder, so the two add up to it:
        // 123 at 23% gives 100 and 23.
        l.netto = Zaokraglij(l.brutto / (r * 0.01 + 1), p);
        l.nettoJedn = Q != 0 ? l.netto / Q : 0.0;
        l.kwotaVat = l.brutto - l.netto;
    } else {
        l.nettoJedn = Zaokraglij(*l.nettoJedn, p);
        // VAT and gross come from the unrounded product, not from the rounded net.
        const double x = *l.nettoJedn * Q;
        l.netto = Zaokraglij(x, p);
        l.kwotaVat = Zaokraglij(x * r * 0.01, p);
        // Rounded on its own, so it can differ from net plus VAT: 1.6 × 1.11 at 23% to 2 decimals
        // gives 1.78, 0.41 and 2.18.
        l.brutto = Zaokraglij((r * 0.01 + 1) * x, p);
        l.bruttoJedn = Q != 0 ? Zaokraglij(l.brutto / Q, p) : 0.0;
    }
}

RoznicaKorekty RoznicaKorektyZStawek(const std::vector<StawkaKorekty>& stawki, double netto, double vat,
                                     double brutto, bool zaliczkowa, int P)
{
    const unsigned p = unsigned(P);
    double sn = 0, sv = 0, sb = 0;
    for (const StawkaKorekty& s : stawki) {
        sn += Zaokraglij(s.netto, p);
        sv += Zaokraglij(s.kwotaVat, p);
        sb += Zaokraglij(s.brutto, p);
    }
    RoznicaKorekty r;
    r.netto = Zaokraglij(sn - netto, p);
    r.vat = Zaokraglij(sv - vat, p);
    // Unless it is an advance, the brutto argument and the summed gross play no part.
    r.brutto = zaliczkowa ? Zaokraglij(sb - brutto, p) : Zaokraglij(r.netto, 2) + Zaokraglij(r.vat, 2);
    return r;
}

RoznicaKorekty RoznicaKorektyZRoznic(const std::vector<StawkaKorekty>& roznice, int P)
{
    const unsigned p = unsigned(P);
    double sn = 0, sv = 0;
    for (const StawkaKorekty& s : roznice) {
        // Rows are added unrounded here; only the totals are rounded.
        sn += s.netto;
        sv += s.kwotaVat;
    }
    RoznicaKorekty r;
    r.netto = Zaokraglij(sn, p);
    r.vat = Zaokraglij(sv, p);
    r.brutto = Zaokraglij(r.netto, 2) + Zaokraglij(r.vat, 2);
    return r;
}

QString KwotaSlownieKoryg(const QString& waluta, double kwota)
{
    // Rounding comes before the sign test, so -0.004 is written without " minus".
    const double k = Zaokraglij(kwota, 2);
    // The digits of the amount to two decimals, the sign apart.
    const QString tekst = QString::number(std::fabs(k), 'f', 2);
    const qsizetype kropka = tekst.indexOf(QLatin1Char('.'));
    QString calosc = tekst.left(kropka);
    const QString grosze = tekst.mid(kropka + 1, 2);
    if (calosc.size() > 12)
        return QString();
    // Padding lets the loop cut whole groups: "1234" becomes "001" and "234".
    while (calosc.size() % 3 != 0)
        calosc.prepend(QLatin1Char('0'));
    QString wynik = k < 0 ? QStringLiteral(" minus") : QString();
    const int grup = int(calosc.size() / 3);
    bool wyzsze = false;
    for (int g = 0; g < grup; ++g) {
        const QString trojka = calosc.mid(g * 3, 3);
        const int poziom = grup - 1 - g; // 3 billions, 2 millions, 1 thousands, 0 units
        if (trojka == QLatin1String("000"))
            continue;
        wynik += SlownieTrojki(trojka);
        if (poziom == 3)
            wynik += rzad(trojka, " miliard", " miliardy", " miliardów");
        else if (poziom == 2)
            wynik += rzad(trojka, " milion", " miliony", " milionów");
        else if (poziom == 1)
            wynik += rzad(trojka, " tysiąc", " tysiące", " tysięcy");
        if (poziom > 0)
            wyzsze = true;
    }
    // The flag keeps the currency for 1000, whose last group is "000"; 0.45 gets none.
    if (wyzsze || calosc.right(3) != QLatin1String("000"))
        wynik += QLatin1Char(' ') + WalutaKorekty(waluta);
    return wynik + QLatin1Char(' ') + grosze + QStringLiteral("/100");
}

QDate TerminPlatnosciKorekty(const QDate& wystawienie, const QString& termin)
{
    static const QStringList dni{QStringLiteral("7 dni"),  QStringLiteral("14 dni"), QStringLiteral("21 dni"),
                                 QStringLiteral("30 dni"), QStringLiteral("45 dni"), QStringLiteral("60 dni"),
                                 QStringLiteral("90 dni")};
    // The match is exact, so "10 dni" adds nothing.
    if (dni.contains(termin))
        return wystawienie.addDays(termin.section(QLatin1Char(' '), 0, 0).toInt());
    return wystawienie;
}

QString WalutaKorekty(const QString& kod)
{
    return kod == QLatin1String("PLN") ? QStringLiteral("zł") : kod;
}

QString DwaMiejsca(double v)
{
    // Changes a local copy, leaving the program's own format settings alone.
    k7::FormatSettings f = k7::formats();
    f.thousandSeparator = QChar();
    return k7::floatToStrF(Zaokraglij(v, 2), k7::FloatFormat::Fixed, 10, 2, f);
}
