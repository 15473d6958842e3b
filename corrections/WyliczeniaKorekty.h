#pragma once

// The arithmetic of a corrective invoice: one line after correction as it is posted, the per-rate sums
// of the lines in two passes, the differences after minus before, the gross difference in words and the
// payment date of a term. No window and no database: the editor reads its rows into these structs.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A line after correction. Empty numbers are nullopt (a quantity left empty, a price never typed).
struct LiniaKorekty
{
    int lp = 0;
    QString nazwa, vat, jm, pkwiu, klasa, symbol;
    std::optional<double> ilosc, nettoJedn, bruttoJedn;
    double netto = 0, kwotaVat = 0, brutto = 0;
};

// The rate of a VAT text: the empty text, "zw.", "nd." and "np." have the rate 0 and no symbol; any other
// text the symbol "%" and the text read as a number (0 when it is none).
struct StawkaLinii
{
    double stawka = 0;
    QString symbol;
};
StawkaLinii StawkaZTekstu(const QString& vat);

// Completes a line before it is posted: quantity 1 when empty, VAT "0" when empty, then the amounts
// from the quantity and the unit price of the basis (gross when brutto, else net), rounded to
// precyzja decimals. Whatever was typed into the other amounts is overwritten.
void PrzeliczLinieKorekty(LiniaKorekty& linia, bool brutto, int precyzja);

// One per-rate row, in the order of the rate's first line.
struct StawkaKorekty
{
    QString vat;
    double netto = 0, kwotaVat = 0, brutto = 0;
    QString symbol;
};

// The per-rate rows of the lines: sums of net and gross per VAT text in a first pass, then the VAT of
// each rate: on the gross basis the rest of the gross over its net, on the net basis the sum of the
// lines' unrounded net x rate. Values are kept to four decimals, as the scratch table stores them.
std::vector<StawkaKorekty> StawkiKorekty(const std::vector<LiniaKorekty>& linie, bool brutto);

// Each rate's difference: the per-rate rows after correction less the "before" lines of that rate; a rate
// only the "before" lines have is added with their amounts negated.
std::vector<StawkaKorekty> RozniceStawek(std::vector<StawkaKorekty> po,
                                         const std::vector<LiniaKorekty>& przed);

// The statement that reads the "before" lines of a correction in their order (one parameter :NR) and its
// value: the lines of the previous correction of the same document when there is one, else the corrected
// document's own (an advance invoice's from its own table).
struct ZrodloLiniiPrzed
{
    QString sql, numer;
};
ZrodloLiniiPrzed LiniePrzedKorekta(bool zaliczkowa, const QString& korygowana, const QString& poprzednia);

struct RoznicaKorekty
{
    double netto = 0, vat = 0, brutto = 0;
};

// After minus before: the per-rate sums rounded to precyzja decimals against the corrected document's
// stored totals. An advance invoice compares its gross too; any other document's gross difference is
// the net and VAT differences each rounded to 2 decimals.
RoznicaKorekty RoznicaKorektyZStawek(const std::vector<StawkaKorekty>& stawki, double netto, double vat,
                                     double brutto, bool zaliczkowa, int precyzja);

// A stored corrective invoice of the document being corrected: its number, issue date and the
// differences it stored.
struct ZapisanaKorekta
{
    QString numer;
    QDate data;
    RoznicaKorekty roznica;
};

// The corrections issued before the one numbered biezaca (all of them when biezaca is empty or not
// among them), in the order of issue: by issue date, then by number with runs of digits compared as
// numbers, so that 9/03/2024/KOR comes before 10/03/2024/KOR.
std::vector<ZapisanaKorekta> WczesniejszeKorekty(std::vector<ZapisanaKorekta> korekty,
                                                 const QString& biezaca);

// The gross difference in words, in the document's currency ("PLN" written "zł"): " minus" for a
// negative amount, the words of the integer part with its currency word, then the grosze as " 45/100".
// Begins with a blank: " sto dwadzieścia trzy zł 45/100"; below 1 only the grosze (" 00/100"). An
// integer part of more than 12 digits gives the empty text.
QString KwotaSlownieKoryg(const QString& waluta, double kwota);

// The payment date of a term: the issue date plus 7, 14, 21, 30, 45, 60 or 90 days for those exact
// terms ("14 dni"), the issue date for any other.
QDate TerminPlatnosciKorekty(const QDate& wystawienie, const QString& termin);

// A difference as the editor shows and the printout prints it: rounded to 2 decimals, no thousands
// separator.
QString DwaMiejsca(double v);

// The currency as printed: "zł" for "PLN", any other code unchanged.
QString WalutaKorekty(const QString& kod);
