#pragma once

#include <QString>

// Exchange-rate record: code, the units of the currency the rate is quoted for (100 HUF), average rate (a
// double: the table's four decimals of a rate above 10 do not fit a float).
struct _kurs_waluty
{
    QString kod;
    int przelicznik = 1;
    double kurs = 0.0;
};
