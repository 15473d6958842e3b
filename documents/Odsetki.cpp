#include "documents/Odsetki.h"

#include "common/Util.h"
#include "platform/system/Formats.h"

#include <cmath>

int DniOdsetek(const QDate& od, const QDate& do_)
{
    if (!od.isValid() || !do_.isValid())
        return 0;
    const qint64 dni = od.daysTo(do_);
    return dni < 0 ? 0 : int(dni);
}

double OdsetkiFaktury(double podstawa, double stawka, int dni)
{
    const long double iloczyn = static_cast<long double>(stawka) * dni * 0.01L * podstawa * (1.0L / 365.0L);
    const double odsetki = double(iloczyn);
    double f = std::floor(odsetki * 100);
    if (odsetki * 100 - f >= 0.5)
        f += 1;
    return f * 0.01;
}

double OdsetkiWiersza(double pozostalo, double stawka, int dni)
{
    if (dni <= 0)
        return 0;
    const long double iloczyn = static_cast<long double>(pozostalo) * stawka * dni * 0.01L * (1.0L / 365.0L);
    return Zaokraglij(double(iloczyn), 2);
}

QString OczyscStawke(const QString& tekst)
{
    QString wynik;
    for (QChar c : tekst) {
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        if (c.isDigit() || c == QLatin1Char(','))
            wynik += c;
    }
    return wynik;
}

bool CzytajStawke(const QString& tekst, double& stawka)
{
    k7::FormatSettings fs = k7::formats();
    fs.decimalSeparator = QLatin1Char(',');
    return k7::tryStrToFloat(tekst, stawka, fs);
}

QString LiczbaKrotko(double wartosc)
{
    k7::FormatSettings fs = k7::formats();
    fs.decimalSeparator = QLatin1Char(',');
    return k7::floatToStr(wartosc, fs);
}

SkutekWplaty PoliczWplate(k7::Currency doZaplaty, k7::Currency wplata)
{
    const k7::Currency roznica = wplata - doZaplaty;
    if (roznica.count() > 0)
        return {k7::Currency(), roznica};
    return {doZaplaty - wplata, k7::Currency()};
}
