#pragma once

// A chain is an invoice, or an order's advance invoices and final settlement, with their corrections and
// cash receipts. The figures a save stores from other members of its chain (a correction's differences per
// rate, an advance's split, the final settlement's rows, the paid flag the program set) stay true only if
// every path that writes or deletes a member renews them: this is the one routine that does, inside the
// caller's transaction, by the rules of data/Korekty, data/PodzialZaliczki and data/Naleznosc.

#include "data/Dokument.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace k7::db {
class Connection;
}

// What changed in the chain; it decides what becomes of the invoice's paid flag (ZAPLACONA, 0 = paid):
// - Zapis: the invoice itself was saved; its editor stated the flag from its amounts, which the program
//   then owns: paid when nothing is due, else unpaid.
// - Korekta: a correction (or an advance) was saved or deleted;
// - Wplata: a cash receipt was saved, lowered, moved or deleted.
//   Either way a flag a receipt or the program set follows what is due: cleared when something is due
//   again, set when nothing is (the receipt's when a receipt change made nothing due, else the program's).
//   A flag the user set stays as the user set it: ticked (no source: by hand, or found contradicting what
//   is due by the upgrade or the import), or unticked by hand (NiezaplaconaRecznie).
// - Przebudowa: the upgrade or the import rebuilds the stored rows; the flag stays.
enum class ZmianaLancucha { Zapis, Korekta, Wplata, Przebudowa };

// Who set ZAPLACONA (FAKTURY.ZAPLACONA_ZRODLO). Paid: a receipt, the program, or null when ticked by hand
// (the user, or old data whose flag contradicts what is due). Not paid: NiezaplaconaRecznie when the user
// unticked it, else null (the program's, following what is due).
constexpr int ZaplaconaPrzezWplate = 1;
constexpr int ZaplaconaPrzezProgram = 2;
constexpr int NiezaplaconaRecznie = 3;

// The stored flag (ZAPLACONA, 0 = paid) and its source are the user's: ticked or unticked by hand.
bool ZaplaconaRecznie(const QVariant& zaplacona, const QVariant& zrodlo);

// Brings every stored figure of the chain that `numer` belongs to (an invoice, an advance, a final
// settlement, a correction of any of them, or the document a receipt pays) up to date: the corrections'
// rows per rate in the order they were made (KOLEJNOSC) and their headers, each advance's split and the
// final settlement's rows (as corrected), and the invoice's paid flag as `zmiana` says. `rodzina`, when the
// caller knows it, spares looking the number up. No such document: nothing happens.
void OdnowLancuch(k7::db::Connection& db, const QString& numer, ZmianaLancucha zmiana,
                  std::optional<Rodzina> rodzina = std::nullopt);

// The members whose chains a deletion of the document `numer` of that table changes, read before it is
// deleted: a correction's corrected document, an advance's previous one and those that name it as theirs,
// a cash receipt's (by its ID) document. Run OdnowLancuch on each after the deletion.
QStringList ZalezneOdUsuwanego(k7::db::Connection& db, const QString& tabela, const QString& numer);

// The final settlement of the advance chain that the advance `numer` belongs to, issued after it; empty
// when there is none (or `numer` is that final settlement).
QString KoncowaPoZaliczce(k7::db::Connection& db, const QString& numer);

// Every stored chain rebuilt with OdnowLancuch (ZmianaLancucha::Przebudowa), inside the caller's
// transaction; gives how many chains. `postep`, when given, hears after each chain how many documents
// (members with their corrections) are renewed so far.
int OdnowWszystkieLancuchy(k7::db::Connection& db, const std::function<void(int dokumenty)>& postep = {});

// An invoice states one figure everywhere: its header's net, VAT and gross become the sums of its stored rows
// per rate (STAWKI_DOKUMENTU, from its lines, as the register and the book file them) where they differ by a
// grosz or the header states none, and what it left due (POZOSTALO) is the new gross less what was paid (the
// old gross less what it left, never below 0), so that the pane, the payment demand and the lists say what
// the register says; when that leaves nothing due it is paid, as the import reads an old flag, and one whose
// old gross asked nothing is not paid once its lines ask something. An invoice without rows keeps its header.
// For old data (the import), inside the caller's transaction once the rows are stored; gives how many headers
// changed. Run again, it changes nothing.
int NaglowkiFakturZPozycji(k7::db::Connection& db);

// A final settlement's WPLACONO is what was paid with it, as its editor means it; earlier releases
// stored there what it asks (the settling dialog's figure; their printout stated 0,00 paid).
// Such a figure (equal to the gross of its stored rows) becomes nothing paid, and its POZOSTALO what it
// asks; another amount stays what was paid. Run again, it changes nothing. Inside the caller's
// transaction, after the chains are renewed.
void WplaconoKoncowychZeStarychDanych(k7::db::Connection& db);

// Paid flags stored without their source (by a release that kept none, or brought in by the import of old
// data) get the one their figures explain: a flag that leaves nothing due is the receipts' when the invoice
// has any, else the program's; one that contradicts what is due (something still owed) stays the user's.
// Inside the caller's transaction, after the chains are renewed; run again, it changes nothing.
void ZrodlaZaplaconychZeStarychDanych(k7::db::Connection& db);
