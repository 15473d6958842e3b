#pragma once

// Layout helpers the sales-document printouts share beside ElementyWydruku.h: the PKWiU check, a
// party's bank block and the closing-text frame's tiers.

#include "platform/report/Label.h"
#include "platform/report/Memo.h"
#include "platform/report/TextElement.h"
#include "printouts/ElementyWydruku.h"

#include <QDate>
#include <QString>

namespace k7::db {
class DataSet;
}

namespace wydruk {

// The height of one line of text in the given points, in design pixels.
inline int WysokoscLinii(int pt)
{
    return int(pt * 96.0 / 72.0 * 1.3) + 1;
}

// Whether a working line has a PKWiU (a null or empty one counts as none); the lines are left on
// their first row.
bool JestPKWiU(k7::db::DataSet& pozycje);

// A party's bank account block from its row: heading, the bank line (name, and its address when
// set) and the account memo (the three account parts joined, with przedrostek, then "SWIFT: "
// when set). A row without a bank name prints nothing, whatever account parts it has.
void BlokKonta(const k7::db::DataSet& t, k7::report::Label& naglowek, k7::report::Label& bank,
               k7::report::Memo& konto, const QString& tytul, const QString& przedrostek = QString());

// The closing text's frame and text heights (design pixels) by the text's length; the tiers end at
// najwyzszaRamka (176 on the VAT invoice, 128 on the bill).
struct RamkaTekstu
{
    int ramka, tekst;
};
RamkaTekstu RamkaTekstuKoncowego(int dlugosc, int najwyzszaRamka);

} // namespace wydruk
