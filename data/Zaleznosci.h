#pragma once

// What was issued stands: a document that a later one builds on keeps what it was issued with. This is the
// one rule of which stored documents build on which (a document's dependants), asked by the editors when
// they open a document (the locked fields show at once), by every deletion, by every save over a stored
// document and by the proposal of a new number.
//
// A document X has as its dependants:
// - the corrections whose corrected document is X (FAKTURY_KORYG.NR_FAKTURY); for a correction K of a
//   document D, the corrections of D made after K (data/Korekty's made order);
// - the cash receipts of X (KP.FAKTURA);
// - the advances and final settlements that name X as their previous member (FAKTURY_ZAL.NR_POD);
// - for an advance, the final settlement of its chain after it (the advance is settled); for a correction
//   of an advance, that final settlement too: it reads the order as the corrections left it;
// - the notes that name X (FAKTURY_NOTY.NR_FAKTURY);
// - for an invoice, its goods issue: the lines its printed packing list marked issued (WYDANO = 1).
//
// Which of X's fields each dependant reads is decided here alone (the lock flags and the reason below):
// the editors' lock on open, the save's check (SprawdzZmianeZapisanego) and every deletion's check
// (OdmowaUsuniecia) read this one answer.

#include "data/Blokady.h"
#include "data/Dokument.h"
#include "data/TozsamoscDokumentu.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace k7::db {
class Connection;
}

struct ZaleznosciDokumentu
{
    QStringList korekty;  // corrections of it (of a correction: the later ones of its document)
    QStringList wplaty;   // cash receipts of it, by their numbers
    QStringList zaliczki; // advances and final settlements that name it as their previous member
    QString koncowa;      // an advance or its correction: the final settlement of its chain after it
    QStringList noty;     // notes that name it
    // An invoice's goods issued: each line's name with the quantity its packing list issued.
    std::vector<std::pair<QString, double>> wydane;

    // What a save over it may not change.
    bool pozycje = false;  // its lines and their amounts (rates, quantities, prices, the net/gross basis)
    bool waluta = false;   // its currency and rate of exchange
    bool wplacono = false; // an advance's amount received
    bool numer = false;    // its number
    // Why, in Polish, with the way to do it; empty when nothing is locked.
    QString powod;

    bool puste() const
    {
        return korekty.isEmpty() && wplaty.isEmpty() && zaliczki.isEmpty() && koncowa.isEmpty() && noty.isEmpty() &&
               wydane.empty();
    }
};

// The dependants of the stored document of that family and number, and what they lock. Nothing for a
// purchase invoice or a number nothing names.
ZaleznosciDokumentu CzytajZaleznosci(k7::db::Connection& db, Rodzina rodzina, const QString& numer);

// The header rows of the stored documents `numery` of the family, and of those each builds on (a
// correction's corrected document, an advance's previous member), locked in the caller's transaction in
// one order (by table, then number), waiting for another workstation no longer than the lock timeout.
// Taken before the rule is asked, so that what it reads stays so until the commit: of two workstations
// acting on one chain, the second reads what the first did. A document named with its identity is held only
// while it is stored under its number (Zablokowane::inny tells when another document holds it now).
Zablokowane ZablokujNaglowki(k7::db::Connection& db, Rodzina rodzina,
                             const QList<NazwanyDokument>& dokumenty);
void ZablokujNaglowki(k7::db::Connection& db, Rodzina rodzina, const QStringList& numery);

// The deletion of the stored documents `numery` of the family: the refusal (one text for all of them,
// naming each one's dependants and what to do) when any of them has a dependant; empty when all may go.
QString OdmowaUsuniecia(k7::db::Connection& db, Rodzina rodzina, const QStringList& numery);

// A save of `d` written over the stored document numbered `zapisany` (its own number, or the one it had
// before the editor renumbered it) is refused (OdmowaZapisu) when it changes what the document's
// dependants lock (CzytajZaleznosci): its number, currency, rate, amount received, lines, or the
// quantities of goods issued. Runs in the save's transaction before the header row and the lines are
// written. Gives what builds on the stored document (nothing when none is stored under `zapisany`).
ZaleznosciDokumentu SprawdzZmianeZapisanego(k7::db::Connection& db, const Dokument& d, const QString& zapisany);

// A new correction or advance joining a chain that a final settlement already closes is refused
// (OdmowaZapisu) when it would change the order the final settlement reads; a new correction that
// restates the last state stands. A new advance or final settlement first locks the header rows of the
// advances of its chain, and is refused naming its previous member when that one is not stored (deleted on
// another workstation before the save or while it waited); a new correction's save locks the document it
// corrects before this. Runs in the save's transaction after its header is inserted, before its lines are
// written.
void SprawdzNowyCzlon(k7::db::Connection& db, const Dokument& d);

// A new correction of an invoice, after its chain was renewed under the invoice's lock, is refused
// (OdmowaZapisu) when the differences the renewal gave it are not those it states (Dokument::roznice):
// another workstation changed the invoice, deleted its last correction or stored a correction of it
// after this one's editor read the state it corrects. A correction stating none is not compared.
void SprawdzStanKorygowanej(k7::db::Connection& db, const Dokument& d);

// A new document given a number that a stored document names (a correction, a receipt, an advance's
// previous member, a note: one left by a deletion of an earlier release) is refused (OdmowaZapisu): it
// would take over what was issued for another.
// `wskazan`: that count as the caller's transaction already read it for this number (SqlLiczbyWskazan),
// which spares the round trip when it is 0.
void SprawdzNowyNumer(k7::db::Connection& db, const QString& numer,
                      std::optional<long long> wskazan = std::nullopt);

// The count of the stored documents naming a number, as one expression with one ? per table of them that
// exists (`parametrow` receives how many): "0" when none exists.
QString SqlLiczbyWskazan(k7::db::Connection& db, int* parametrow,
                         const QString& parametr = QStringLiteral("?"));

// The statement that counts the stored documents naming a number (one parameter :NR), for the proposals of
// new numbers: such a number is never proposed.
QString SqlNumeruWskazanegoDla(k7::db::Connection& db);

// A stored document that names a number no document holds (left by a deletion of an earlier release).
struct WskazanieBezDokumentu
{
    QString rodzaj; // "korekta", "wpłata KP", "faktura zaliczkowa", "nota"
    QString dokument, wskazany;
};
std::vector<WskazanieBezDokumentu> WskazaniaBezDokumentu(k7::db::Connection& db);
