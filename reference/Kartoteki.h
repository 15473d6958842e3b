#pragma once

// The logic of the reference data that needs no window: identifier checks, prices, links, the
// re-pointing of a renamed group, the text-file import's field splitting.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace k7::db {
class Connection;
}

namespace kartoteki {

// The party's country is Poland: "Polska" (also "PL", "Poland", any case) or none given.
bool KrajPolska(const QString& kraj);
// Tax number of a party in kraj. A Polish one (no letter prefix or "PL", in Poland or with "PL"):
// exactly 10 digits once every other character is dropped, the last the weighted check digit (a remainder
// of 10 is never valid). Another two-letter prefix is an EU VAT number: two letters, then 2 to 13 letters
// or digits, blanks and dashes aside. A number without a prefix abroad is not checked. An empty text counts
// as valid.
bool PoprawnyNIP(const QString& tekst, const QString& kraj = QString());
// PESEL: exactly 11 digits, the last the check digit.
bool PoprawnyPESEL(const QString& tekst);

// VAT rate of a code: 0 for an empty text, "zw.", "nd.", "np." and a text that is not a number.
double StawkaVat(const QString& kod);
// Gross from net and net from gross, by the exact rate; the result rounded to precyzja decimals.
double BruttoZNetto(double netto, const QString& kodVat, int precyzja);
double NettoZBrutto(double brutto, const QString& kodVat, int precyzja);

// The links of the contractor and seller editors.
enum class RodzajLinku { Email, GG, WWW, Skype };
// The link for a field's text: the scheme's prefix and the text percent-encoded. None for an empty text,
// a text with control characters, or an e-mail address that carries a query ('?', '&').
std::optional<QUrl> Link(RodzajLinku rodzaj, const QString& pole);
// Opens the link through the desktop for mailto:, gg:, http: and skype: only; false when refused.
bool OtworzLink(RodzajLinku rodzaj, const QString& pole);

// The same for the memberships of a renamed group (contractor or goods family).
void PrzepnijGrupe(k7::db::Connection& db, bool towary, const QString& nowy, const QString& stary);

// One item line of the text-file invoice import split into its fields: '#' separates, leading blanks of a
// field are dropped, an empty field yields none, a field in quotation marks (double or single) keeps its
// '#' and its quotation marks.
QStringList PolaLinii(const QString& linia);

// A number of the text-file import, in the process number format as it stands: digits, a sign, the
// settings' decimal separator, an exponent; no grouping and no other separator, which a person typing may
// use but a file does not. False for anything else.
bool LiczbaPliku(const QString& tekst, double& wartosc);
// The same; throws EConvertError "'x' is not a valid floating point value".
double LiczbaPliku(const QString& tekst);

// Why a VAT code of the text-file import cannot stand on the line named pozycja: longer than the column
// holds (dlugoscKolumny, 0 for no limit), or no rate of the program (data/StawkiVat). Empty when the code
// is good.
QString BladStawkiVat(const QString& pozycja, const QString& kod, int dlugoscKolumny);

// The contractor import's query of the source file's KONTRAHENCI: the copied columns and NR that the
// table has, its texts read as Windows-1250 (files made without a character set hold that code page);
// "SELECT *" when the catalogue names no column, so that a missing table fails as it always has.
QString ZapytanieZrodlaKontrahentow(k7::db::Connection& zrodlo, const QStringList& kopiowane);

// "Czy na pewno usunąć ..." for n selected goods rows.
QString PytanieUsun(int n);

} // namespace kartoteki
