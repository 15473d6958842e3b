#pragma once

// The corrections of a document, kept once for the editor, the printout, the registers and the book: the
// order they were made in (KOLEJNOSC, given at a correction's first save and kept after), and each
// correction's differences rate by rate (KORYG_STAWKI, stored with it as its editor computed them). The
// views add up the stored rows; nothing works them out again.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace k7::db {
class Connection;
}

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

// One per-rate row, in the order of the rate's first line.
struct StawkaKorekty
{
    QString vat;
    double netto = 0, kwotaVat = 0, brutto = 0;
    QString symbol;
};

// The per-rate rows of the lines: the document's rate table (data/TabelaStawek) on the given basis.
std::vector<StawkaKorekty> StawkiKorekty(const std::vector<LiniaKorekty>& linie, bool brutto);

// Each rate's difference: the per-rate rows after correction less the per-rate rows before it (each side
// rounded to the grosz as the document states it), the rates of the side after first; a rate only the side
// before has is added with its amounts negated, and one both sides state alike shows 0. The gross of a
// rate is its net and VAT differences added.
std::vector<StawkaKorekty> RozniceStawek(const std::vector<StawkaKorekty>& po,
                                         const std::vector<StawkaKorekty>& przed);

// A stored corrective invoice of a document: its number, issue date, place in the made order and the
// differences it stored in its header.
struct KorektaDokumentu
{
    QString numer;
    QDate data;
    std::optional<int> kolejnosc;
    double netto = 0, vat = 0, brutto = 0;
};

// The order the corrections were made in: by KOLEJNOSC; corrections without one (stored before places were
// given) before those with one, by issue date, then by number with runs of digits compared as numbers.
void UlozKorekty(std::vector<KorektaDokumentu>& korekty);

// The corrections of the document numbered korygowany, in the order they were made in.
std::vector<KorektaDokumentu> KorektyDokumentu(k7::db::Connection& db, const QString& korygowany);
// The one made last; none when the document has no correction.
std::optional<KorektaDokumentu> OstatniaKorekta(k7::db::Connection& db, const QString& korygowany);
// Those made before the one numbered biezaca (all of them when biezaca is empty or not among them).
std::vector<KorektaDokumentu> KorektyPrzed(std::vector<KorektaDokumentu> korekty, const QString& biezaca);

// The statement that reads the "before" lines of a correction in their order (one parameter :NR) and its
// value: the lines of the previous correction of the same document when there is one, else the corrected
// document's own (an advance invoice's from its own table).
struct ZrodloLiniiPrzed
{
    QString sql, numer;
};
ZrodloLiniiPrzed LiniePrzedKorekta(bool zaliczkowa, const QString& korygowana, const QString& poprzednia);
// The lines such a statement reads, in their order; bound by position, so that it reads inside a save's
// transaction too.
std::vector<LiniaKorekty> CzytajLinie(k7::db::Connection& db, const ZrodloLiniiPrzed& z);

// The "before" lines of the correction numbered biezaca (a new one: empty) of the document korygowana, read
// by LiniePrzedKorekta after the corrections made before it.
std::vector<LiniaKorekty> CzytajLiniePrzed(k7::db::Connection& db, bool zaliczkowa, const QString& korygowana,
                                           const QString& biezaca);

// The per-rate differences of a correction with lines `po` of the document korygowana: its rows against
// the rows of the lines the corrections made before it left (the document's own for the first).
std::vector<StawkaKorekty> RozniceKorekty(k7::db::Connection& db, bool zaliczkowa, bool brutto,
                                          const QString& korygowana, const QString& biezaca,
                                          const std::vector<LiniaKorekty>& po);

// Whether the corrected document's rates are worked out on the gross basis (an invoice of LICZOD 'brutto'
// that is no kind 6; an advance invoice never), and whether it is an advance invoice; none when neither
// family stores the number.
struct PodstawaKorygowanej
{
    bool zaliczkowa = false, brutto = false;
};
std::optional<PodstawaKorygowanej> CzytajPodstawe(k7::db::Connection& db, const QString& korygowana);

// Stored corrections that lack their place in the made order or their per-rate rows get them: the places of
// a document's corrections are renumbered 1..n in UlozKorekty's order (those without one by the earlier
// rule, issue date, then number), the rows as the editor computes them from the stored lines. Runs in the
// caller's transaction or one of its own; gives how many corrections got rows.
int UzupelnijKorekty(k7::db::Connection& db);
