#pragma once

// Layout helpers the sales-document printouts share: how a caption or a field is set up, the amount
// and date texts that recur on them, a party's bank block and the closing-text frame's tiers.

#include "platform/report/Label.h"
#include "platform/report/Memo.h"
#include "platform/report/TextElement.h"

#include <QDate>
#include <QString>

namespace k7::db {
class DataSet;
}

namespace wydruk {

inline const QString Tahoma = QStringLiteral("Tahoma");
inline const QString Calibri = QStringLiteral("Calibri");

// The height of one line of text in the given points, in design pixels.
inline int WysokoscLinii(int pt)
{
    return int(pt * 96.0 / 72.0 * 1.3) + 1;
}

// A label sized to its caption, on one line.
void Etykieta(k7::report::Label& e, const QString& napis, int left, int top, int pt, bool bold = false,
              bool italic = false, const QString& rodzina = Tahoma);

// A text of fixed width: one line cut to it, or word-wrapped and growing downwards.
void Pole(k7::report::TextElement& e, int left, int top, int width, int pt, Qt::Alignment a = Qt::AlignLeft,
          bool bold = false, const QString& rodzina = Calibri, bool rosnie = false);

// The currency label of a document: "zł" for exactly "PLN", else the code.
QString EtykietaWaluty(const QString& kod);

// A date as dd/mm/yyyy without the leading zero of its day: 5/03/2024.
QString DataBezZera(const QDate& d);

// An amount as typed, with two decimals and thousands groups; empty text gives nothing.
QString KwotaWpisana(const QString& tekst);

// The amount due: the system's currency format for a document in złoty (or without a currency),
// else the amount with two decimals and the document's currency code.
QString KwotaDoZaplaty(double suma, const QString& waluta);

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
