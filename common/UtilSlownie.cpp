// The amount in Polish words. Works on the digits of the amount's text only, so no amount depends on
// floating-point representation.

#include "common/Util.h"

#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

namespace {

const char* const kSetki[] = {"",         " sto",      " dwieście",  " trzysta",  " czterysta",
                              " pięćset", " sześćset", " siedemset", " osiemset", " dziewięćset"};
const char* const kDziesiatki[] = {"",
                                   "",
                                   " dwadzieścia",
                                   " trzydzieści",
                                   " czterdzieści",
                                   " pięćdziesiąt",
                                   " sześćdziesiąt",
                                   " siedemdziesiąt",
                                   " osiemdziesiąt",
                                   " dziewięćdziesiąt"};
const char* const kNascie[] = {" dziesięć",    " jedenaście",    " dwanaście",  " trzynaście",
                               " czternaście", " piętnaście",    " szesnaście", " siedemnaście",
                               " osiemnaście", " dziewiętnaście"};
const char* const kJednosci[] = {"",      " jeden", " dwa",    " trzy",  " cztery",
                                 " pięć", " sześć", " siedem", " osiem", " dziewięć"};

struct Rzad
{
    const char* pojedynczy;
    const char* mnogi24;
    const char* mnogiDopelniacz;
};
const Rzad kMiliardy = {" miliard", " miliardy", " miliardów"};
const Rzad kMiliony = {" milion", " miliony", " milionów"};
const Rzad kTysiace = {" tysiąc", " tysiące", " tysięcy"};

int cyfra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

QString slowo(const char* s)
{
    return QString::fromUtf8(s);
}

// Magnitude word for a group of three digits.
QString formaRzedu(const QString& trojka, const Rzad& rzad)
{
    const QChar h = trojka[0], t = trojka[1], u = trojka[2];
    if (t == QLatin1Char('1'))
        return slowo(rzad.mnogiDopelniacz);
    if (u == QLatin1Char('1'))
        return slowo(h == QLatin1Char('0') && t == QLatin1Char('0') ? rzad.pojedynczy : rzad.mnogiDopelniacz);
    if (u == QLatin1Char('2') || u == QLatin1Char('3') || u == QLatin1Char('4'))
        return slowo(rzad.mnogi24);
    return slowo(rzad.mnogiDopelniacz);
}

} // namespace

QString SlownieTrojki(const QString& trojka)
{
    const QString t = trojka.left(3);
    const int h = t.size() > 0 ? cyfra(t[0]) : -1;
    const int d = t.size() > 1 ? cyfra(t[1]) : -1;
    const int j = t.size() > 2 ? cyfra(t[2]) : -1;
    QString wynik;
    if (h >= 1)
        wynik += slowo(kSetki[h]);
    if (d == 1)
        return wynik + (j >= 0 ? slowo(kNascie[j]) : QString());
    if (d >= 2)
        wynik += slowo(kDziesiatki[d]);
    if (j >= 1)
        wynik += slowo(kJednosci[j]);
    return wynik;
}

// The words with the given currency word after the złoty part.
static QString SlowaKwoty(const QString& kwota, bool stalaWaluta, const QString& slowoWaluty)
{
    // Amount text: optional sign, integer digits, "," or "." and the hundredths. Blanks are ignored.
    QString tekst = kwota;
    tekst.remove(QLatin1Char(' '));
    tekst.remove(QChar(0x00A0));
    if (tekst.isEmpty())
        return QString();

    bool minus = false;
    if (tekst.startsWith(QLatin1Char('-'))) {
        minus = true;
        tekst.remove(0, 1);
    }
    int sep = int(tekst.lastIndexOf(QLatin1Char(',')));
    sep = std::max(sep, int(tekst.lastIndexOf(QLatin1Char('.'))));
    QString calosc = sep < 0 ? tekst : tekst.left(sep);
    QString ulamek = sep < 0 ? QString() : tekst.mid(sep + 1);
    auto cyfry = [](const QString& s) {
        for (QChar c : s)
            if (cyfra(c) < 0)
                return false;
        return true;
    };
    if (!cyfry(calosc) || !cyfry(ulamek) || (calosc.isEmpty() && ulamek.isEmpty()))
        throw k7::EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(kwota));

    // Leading zeros say nothing; a negative zero is no negative amount.
    while (calosc.size() > 1 && calosc.startsWith(QLatin1Char('0')))
        calosc.remove(0, 1);
    if (calosc.isEmpty())
        calosc = QStringLiteral("0");
    bool zero = calosc == QLatin1String("0");
    for (QChar c : ulamek)
        zero = zero && c == QLatin1Char('0');
    if (zero)
        minus = false;

    QString wynik = minus ? QStringLiteral("minus") : QString();
    // A million millions and more are not written out.
    if (calosc.size() > 12)
        return wynik;

    while (calosc.size() % 3 != 0)
        calosc.prepend(QLatin1Char('0'));
    const int grup = int(calosc.size()) / 3;
    const Rzad* rzedy[] = {&kTysiace, &kMiliony, &kMiliardy};
    for (int g = 0; g < grup - 1; ++g) {
        const QString trojka = calosc.mid(g * 3, 3);
        if (trojka != QLatin1String("000"))
            wynik += SlownieTrojki(trojka) + formaRzedu(trojka, *rzedy[grup - 2 - g]);
    }
    const QString jednostki = calosc.right(3);
    if (grup > 1 || jednostki != QLatin1String("000")) {
        wynik += SlownieTrojki(jednostki);
        wynik += QLatin1Char(' ') + slowoWaluty;
    }

    // The hundredths as the text gives them; a missing digit is a zero ("12,5" is 50/100).
    QString setne;
    if (stalaWaluta) {
        double v = 0;
        k7::tryStrToFloat(
            QString(kwota).replace(QLatin1Char('.'), k7::formats().decimalSeparator).remove(QLatin1Char(' ')),
            v);
        const QString fixed = k7::floatToStrF(v, k7::FloatFormat::Fixed, 15, k7::formats().currencyDecimals);
        const int p = int(fixed.lastIndexOf(k7::formats().decimalSeparator));
        setne = p < 0 ? QString() : fixed.mid(p + 1).left(3);
        while (setne.size() < 2)
            setne += QLatin1Char('0');
    } else {
        setne = ulamek.left(2);
        while (setne.size() < 2)
            setne += QLatin1Char('0');
    }
    wynik += QLatin1Char(' ') + setne + QStringLiteral("/100");

    int start = 0;
    while (start < wynik.size() && wynik[start] == QLatin1Char(' '))
        ++start;
    return wynik.mid(start);
}

QString KwotaSlownie(const QString& kwota, bool stalaWaluta)
{
    return SlowaKwoty(kwota, stalaWaluta, stalaWaluta ? QStringLiteral("zł") : k7::formats().currencyString);
}

QString SymbolWaluty(const QString& waluta)
{
    const QString w = waluta.trimmed();
    if (w.isEmpty() || w == QLatin1String("PLN") || w == QStringLiteral("zł"))
        return QStringLiteral("zł");
    return w;
}

QString KwotaSlownieWaluty(const QString& kwota, const QString& waluta)
{
    return SlowaKwoty(kwota, false, SymbolWaluty(waluta));
}
