#pragma once

// A write of several statements that goes all at once, in a read-committed transaction that waits for
// another workstation's rows no longer than the connection's lock timeout, and the Polish word on a wait
// that ran out.

#include "platform/system/Exception.h"

#include <QString>

#include <exception>
#include <functional>

namespace k7::db {
class Connection;
}

// A save refused inside its transaction: nothing of it is written. `tekst` says why (empty for a new
// document whose number its family holds, when the caller tells that its own way).
struct OdmowaZapisu : k7::Exception
{
    explicit OdmowaZapisu(const QString& t) : k7::Exception(t), tekst(t) {}
    QString className() const override { return QStringLiteral("OdmowaZapisu"); }
    QString tekst;
};

// The text a save is refused with when it waited the connection's lock timeout for a row another
// workstation's transaction holds (a save running there, or a desk stalled in one); empty for any other
// failure. skutek says what became of the work (by default: the document stays unsaved in its editor).
QString KomunikatBlokady(const k7::db::Connection& db, const std::exception& blad,
                         const QString& skutek = QString());

// The text a write is refused with when another workstation changed or deleted, meanwhile, a row it
// writes (an update conflict that stayed after the tries, a row deleted under it: ERowConflict, told by
// the engine's status codes); empty for any other failure, the lock time-out included (KomunikatBlokady).
// `dokument` names the document the write was for (empty: none is named); skutek says what became of the
// work (by default: the document stays unsaved in its editor).
QString KomunikatKonfliktu(const std::exception& blad, const QString& dokument,
                           const QString& skutek = QString());

// What a save whose read-committed transaction failed with `blad` at its try number `proba` (rolled
// back already) does next. Another workstation's concurrent commit (an update conflict) and a key it
// stored meanwhile (a number inserted there between this save's check and its insert) run the writes
// again in a new transaction, whose checks then see the stored row; a key violation that stays after a
// few tries, and every other failure, stand. A statement that waited the lock timeout ends the save:
// `Blokada`, told with KomunikatBlokady's text. A row another workstation deleted under the save, and an
// update conflict still there after the tries: `Konflikt`, told with KomunikatKonfliktu's text. An
// OdmowaZapisu stands.
enum class PoBledzieZapisu { Ponow, Blokada, Konflikt, Koniec };
PoBledzieZapisu PoBledzieZapisuPo(const std::exception& blad, int proba);
// The tries of a save that collides with other workstations' commits.
constexpr int ProbyZapisu = 50;

// What a run of ZapiszWTransakcji tells a caller that reports failures its own way: the transactions run
// again after a collision, and, for a refusal of a lock timeout or of another workstation's change, the
// failure it was refused for and its kind (blad empty for any other refusal).
struct PrzebiegZapisu
{
    int ponowienia = 0;
    std::exception_ptr blad;
    PoBledzieZapisu rodzaj = PoBledzieZapisu::Koniec;
};

// Runs zapis, the writes of one save, in a read-committed transaction of db (so that a statement waits
// for another workstation's row no longer than the lock timeout) and commits it; runs it again in a new
// one as PoBledzieZapisuPo says. A lock time-out throws OdmowaZapisu of KomunikatBlokady's text, a row
// another workstation changed or deleted meanwhile OdmowaZapisu of KomunikatKonfliktu's; nothing of the
// save is then written. Other failures are thrown as they came, the transaction rolled back.
// skutekBlokady: what either text says became of the work. dokument: the document the conflict's text
// names. jednaProba: zapis changes the state of data sets (a posted row), so it is not run a second time;
// an update conflict is still run again statement by statement inside the transaction.
// przebieg: where the run is told (none: nowhere).
void ZapiszWTransakcji(k7::db::Connection& db, const std::function<void()>& zapis,
                       const QString& skutekBlokady = QString(), bool jednaProba = false,
                       const QString& dokument = QString(), PrzebiegZapisu* przebieg = nullptr);
