#pragma once

// The line that "Kopiuj dane do bufora pamięci" of the basic list puts on the clipboard.

#include <QDate>
#include <QString>

namespace k7 {
struct FormatSettings;
}

struct DaneSchowka
{
    QString numer;
    QDate dataWyst; // invalid: an empty field
    QString sprzedawca;
    QString kontrahent;
    double netto = 0;
    double vat = 0;
    double brutto = 0;
};

// Number, issue date in the short date format, seller, contractor, then net, VAT and gross amounts, each
// rounded to precyzja decimals and written with exactly two decimals, the settings' decimal separator and
// no thousand separator; the fields are joined by three blanks, with nothing before or after.
QString WierszSchowka(const DaneSchowka& d, int precyzja, const k7::FormatSettings& fs);
