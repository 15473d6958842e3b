/*
 * Works out late-payment interest in whole grosze and splits a payment into remainder and change,
 * with helpers for reading a rate and printing a number.
 */
#include "documents/Odsetki.h"

#include "common/Util.h"
#include "platform/system/Formats.h"

#include <cmath>

OdsetkiZwloki Odsetki(double kwota, double stawka, const QDate& termin, const QDate& doDnia)
{
    OdsetkiZwloki o;
    if (!termin.isValid() || !doDnia.isValid() || termin.daysTo(doDnia) <= 0)
        return o;
    o.dni = int(termin.daysTo(doDnia));
    // In grosze: amount × 10^4 × rate × 10^6 × days / (365 × 10^10), exact in 128 bits.
    const __int128 licznik = __int128(std::llround(kwota * 1e4)) * std::llround(stawka * 1e6) * o.dni;
    const __int128 mianownik = __int128(365) * 10'000'000'000LL;
    const __int128 bez = licznik < 0 ? -licznik : licznik;
    // Adding half the divisor rounds to the nearest grosz, on the absolute value so that negative
    // amounts mirror positive ones. 1000.00 at 10 % for 30 days gives 821.9, so 8.22.
    const __int128 grosze = (2 * bez + mianownik) / (2 * mianownik);
    o.kwota = double(qint64(licznik < 0 ? -grosze : grosze)) / 100.0;
    return o;
}

bool CzytajStawke(const QString& tekst, double& stawka)
{
    return k7::tryReadTypedNumber(tekst, stawka);
}

QString LiczbaKrotko(double wartosc)
{
    k7::FormatSettings fs = k7::formats();
    fs.decimalSeparator = QLatin1Char(',');
    return k7::floatToStr(wartosc, fs);
}

SkutekWplaty PoliczWplate(k7::Currency doZaplaty, k7::Currency wplata)
{
    // With 100 due, paying 120 leaves 0 and 20 change; paying 80 leaves 20 and no change.
    const k7::Currency roznica = wplata - doZaplaty;
    if (roznica.count() > 0)
        return {k7::Currency(), roznica};
    return {doZaplaty - wplata, k7::Currency()};
}
