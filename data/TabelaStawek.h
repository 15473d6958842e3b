#pragma once

// A document's rate table: per VAT rate its net, tax and gross in the document's currency and in złoty at
// its rate of exchange. The one rule every reader uses (the editors' totals, the printouts, the advance
// split, a correction's differences, the stored rows the registers and the book add up).
//
// The tax of a rate is worked out on the rate's sum and rounded once to the grosz (half a grosz away from
// zero): on the net basis the net sum × rate, on the gross basis the gross sum × rate / (100 + rate), the net
// then being gross − tax. In złoty each rate's net and tax are its currency figures × the rate of exchange ÷
// the unit of the currency the rate is quoted for (1 EUR, 100 HUF), each rounded once; the document's totals
// are the sums of its rows. The arithmetic is exact: amounts and rates are counted in ten-thousandths in 64
// bits (KURS is NUMERIC(18, 4), the table's four decimals), products in 128.

#include "data/Dokument.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A rate as a count of hundredths of a percent: "23" gives 2300; the codes without tax ("zw.", "np.", "nd.",
// empty) and a text that is no number give 0.
qint64 StawkaWSetnych(const QString& vat);

// An amount × the rate of exchange ÷ the currency's unit (przelicznik; not above 0 counts as 1), rounded once
// to the grosz (half away from zero).
double WZlotych(double kwota, double kurs, int przelicznik = 1);

struct TabelaStawek
{
    std::vector<SumaStawki> wiersze; // in the order the rates first appear in the lines
    SumaStawki razem;                // the rows added up (stawka empty)
};

// The rate table of the lines. odBrutto: the gross basis (LICZOD 'brutto'); kurs: the document's rate of
// exchange (none: złoty, rate 1), quoted for `przelicznik` units of the currency. Only each line's `vat`,
// `netto` and `brutto` are read.
TabelaStawek LiczTabeleStawek(const std::vector<PozycjaDokumentu>& pozycje, bool odBrutto,
                              std::optional<double> kurs = std::nullopt, int przelicznik = 1);

// The lines a rate table reads, from lines of another kind that state a rate and their figures (`vat`,
// `netto`, `kwotaVat`, `brutto`): a correction's, a chain member's.
template <class Linie>
std::vector<PozycjaDokumentu> PozycjeStawek(const Linie& linie)
{
    std::vector<PozycjaDokumentu> p;
    p.reserve(linie.size());
    for (const auto& l : linie) {
        PozycjaDokumentu q;
        q.vat = l.vat;
        q.netto = l.netto;
        q.kwotaVat = l.kwotaVat;
        q.brutto = l.brutto;
        p.push_back(std::move(q));
    }
    return p;
}

// Whether a document's rates are worked out on the gross basis: LICZOD 'brutto' on an invoice or an export
// invoice of any kind but 6, or on a purchase invoice; an advance invoice and a pro forma store no basis and
// are on the net one.
bool OdBrutto(const Dokument& d);

// The rate table of a document from its own lines, basis, rate of exchange and unit (a correction: of its
// lines after correction, on the basis of the document it corrects, which `odBrutto` gives).
TabelaStawek TabelaDokumentu(const Dokument& d);
TabelaStawek TabelaDokumentu(const Dokument& d, bool odBrutto);

// The document's rows (d.sumy) and header totals (NETTO, WARTOSCVAT, BRUTTO) from TabelaDokumentu.
void UstawSumyDokumentu(Dokument& d);

namespace k7::db {
class Connection;
}

// The rows a sales document stores (STAWKI_DOKUMENTU): its rate table from its stored lines, basis and rate,
// written over those stored under its family and number; none when the document is not stored. Runs in the
// caller's transaction or one of its own.
void ZapiszStawkiDokumentu(k7::db::Connection& db, Rodzina rodzina, const QString& numer);

// The rows of a document about to be stored, in the save's own transaction (one prepared statement, run
// once per rate).
void ZapiszStawki(k7::db::Connection& db, const Dokument& d);

// Every stored document with a rate table (invoice, advance, export, purchase) without rows gets them, and
// rows of documents no longer stored go; odNowa: every document's rows are written again (an import, which
// replaces the documents under the same numbers). Runs in the caller's transaction or one of its own; gives
// how many documents got rows. `postep`, when given, hears that count after each document.
int UzupelnijStawkiDokumentow(k7::db::Connection& db, bool odNowa = false,
                              const std::function<void(int dokumenty)>& postep = {});

// Every purchase in a currency the currencies' table (the program's waluty.ini, `plikWalut`) quotes for more
// than one unit (100 HUF) gets that unit, and its rows are dropped for UzupelnijStawkiDokumentow to write
// again at it; nothing when there is no such file. In the caller's transaction.
void UstawJednostkiZakupow(k7::db::Connection& db, const QString& plikWalut);

// The families whose documents keep rows: the sales ones with a rate table, and purchase invoices (the
// purchase register and the book add their rows up).
bool MaStawkiDokumentu(Rodzina rodzina);
