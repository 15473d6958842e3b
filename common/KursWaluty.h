#pragma once

#include <QString>

// Exchange-rate record: code, unit multiplier, average rate.
struct _kurs_waluty
{
    QString kod;
    int przelicznik = 1;
    float kurs = 0.0f;
};
