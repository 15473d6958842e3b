#pragma once

// What the lists of the "Faktury" tab ask of the database, without a window: the statements of the
// filtered and sorted lists (every value a bound parameter), the period presets, the order of a
// clicked title, the delete question, the paid amount with cash receipts, the walk over a chain of
// advance invoices, the deletion of documents and the counter that a deletion frees.

#include "common/FiltrRodzaju.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapytanieSql.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class TForm_Engine_FireBird;

namespace k7::db {
class Connection;
class Query;
} // namespace k7::db

// A LIKE pattern that finds the text anywhere, the text taken literally ("%" and "_" escaped with
// "\"); to be used with ESCAPE '\'.
QString WzorzecZawiera(const QString& tekst);

// ---- the basic list (FAKTURY)

struct FiltrFaktur
{
    bool wlaczony = false;
    QDate od, do_;
    bool wgDatySprzedazy = false; // the period applies to DATA_SP instead of DATA_WYST
    bool tylkoPrzelew = false;
    bool niezaplacone = false;
    bool poTerminie = false;
    QDateTime teraz;           // "now" of the overdue test
    QString sprzedawca;        // the seller's stored ident; empty: every seller
    QString kontrahent;        // the contractor's stored ident; empty: every contractor
    std::optional<int> rodzaj; // one kind, or every kind
};

// "SELECT * FROM Faktury [WHERE ...] [ORDER BY porzadek]".
ZapytanieSql ZapytanieFaktur(const FiltrFaktur& f, const QString& porzadek);

// The period of a preset of "Okres" (1..10) on the given day; nullopt for 0 "Inne" and unknown items.
// "Wszystkie" covers every date a document can carry.
std::optional<std::pair<QDate, QDate>> OkresZPresetu(int indeks, const QDate& dzis);
QStringList PozycjeOkresu();

// ---- the cash-receipt and purchase lists

struct FiltrKP
{
    bool wlaczony = false;
    int porownanie = 2; // 0 less, 1 equal, 2 greater than kwota
    double kwota = 0;
    QDate od, do_;
    QString tekst; // fragment of the paid invoice's number, any letter case
};
ZapytanieSql ZapytanieKP(const FiltrKP& f, int sortowanie);
// The amount box's text as the one reader of typed numbers reads it ("1 234,50" -> 1234.5), 0 when the box
// is empty; nullopt when it is no number, which must never filter as 0.
std::optional<double> KwotaFiltra(const QString& tekst);

struct FiltrZakupowych
{
    bool wlaczony = false;
    QDate od, do_;
    QString sprzedawca, kontrahent; // empty: no condition
};
ZapytanieSql ZapytanieZakupowych(const FiltrZakupowych& f, int sortowanie);

// ---- title clicks

// The basic list's natural orders as the keys of the indexes that serve them: by number, and by issue
// date then number. A shorter number comes first, so 9/2024 precedes 10/2024.
extern const char* const PorzadekNumeru;
extern const char* const PorzadekDatyINumeru;

// ORDER BY text for a clicked title of the basic (0), pro forma (1), export (2), advance (3) and
// corrective (4) lists; nullopt when the title sorts nothing.
std::optional<QString> PorzadekTytulu(int lista, const QString& tytul);
// The sort number of the cash-receipt and purchase lists for a clicked title; nullopt: unchanged.
std::optional<int> SortowanieKPZTytulu(const QString& tytul);
std::optional<int> SortowanieZakupowychZTytulu(const QString& tytul);

// ---- deleting

// The question asked before deleting n rows of the basic list.
QString PytanieUsuniecia(int n);

// The tables of one family's documents.
struct RodzinaListy
{
    QString tabela, kolumna, tabelaPozycji, kolumnaPozycji;
};
// Family of sub-tab 0..5 (basic, pro forma, export, advance, corrective, purchase).
RodzinaListy RodzinaPodzakladki(int podzakladka);

// The refusal of deleting these documents of the list's family (its rows: numbers with the identities they
// were read with) while a later document builds on one of them (data/Zaleznosci), or when another document
// holds one's number now; empty when they may go.
QString OdmowaUsunieciaZListy(k7::db::Connection& db, const RodzinaListy& r,
                              const QList<NazwanyDokument>& dokumenty);

// Deletes the documents and their lines in one transaction: a failure leaves every one of them. While a
// later document builds on any of them, or another document holds one's number now, nothing is deleted
// (OdmowaZapisu with OdmowaUsunieciaZListy's text).
void UsunDokumenty(k7::db::Connection& db, const RodzinaListy& r, const QList<NazwanyDokument>& dokumenty);

// After invoices were deleted: the counter of ordinary invoices of the seller's numbering for the
// period of `data`, one above the highest stored number of that period, stepped past any stored
// number, worked out and set under the numbering row's lock (ZapiszPolaNumeracji). A counter that would
// come back to or below a number stored in that period (another numbering's) is set only when
// `zgodaNaObnizenie` agrees to the question it is given. Returns the counter written into
// NUMERACJE.AKTUALNY_NUMER and the pattern, or nullopt when nothing was written (the seller or its
// numbering row missing, the lowering not agreed). A wait that ran out comes as OdmowaZapisu.
struct NowyLicznik
{
    int licznik = 0;
    QString wzor;
};
std::optional<NowyLicznik>
PrzeliczLicznikFaktur(TForm_Engine_FireBird& e, const QString& sprzedawca, const QDate& data,
                      const std::function<bool(const QString& pytanie)>& zgodaNaObnizenie = {});

// ---- amounts

// The sum of WPLACONO over the earlier advance invoices of a chain, starting at `poprzednia` and
// following NR_POD; ends at the first link not found, and on a link already visited.
// `wiersz(numer)` gives (WPLACONO, NR_POD) of a stored advance invoice, or nullopt.
double SumaZaliczek(const QString& poprzednia,
                    const std::function<std::optional<std::pair<double, QString>>(const QString&)>& wiersz);
