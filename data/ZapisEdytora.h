#pragma once

// The save of every editor's document (an invoice of any sales kind, a pro forma, an advance, a purchase
// invoice, an export invoice, a correction) as one command: the editor hands over the document with the
// identity it was loaded with (none: a new one) and what it settled before the transaction (the parties, the
// overwrite answer, the counter it proposed the number from), and gets back what was stored, or why not. The
// command decides whether the document is written over a stored one, renumbered or stored as a new row. The
// stock, the counter, the header row and the lines are written in one read-committed transaction, its locks
// taken in the one order of every command (data/Blokady); a transaction that collides with another
// workstation's commit runs again in a new one.

#include "data/Blokady.h"
#include "data/Dokument.h"
#include "data/ZapisWTransakcji.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>

namespace k7::db {
class Connection;
}
class RepozytoriumDokumentow;

struct ZapisEdytora
{
    Dokument dokument; // under the number typed or proposed
    QString format;    // the seller's numbering pattern
    QDate data;        // the date numbers are built with
    QVariant idNumeracji; // the seller's numbering row; null: none, no counter rises
    QString licznik;      // the family's counter (an invoice's: its kind's)
    // A new sales document whose number another family holds takes the first free number of this counter
    // and suffix; none: it is refused. The suffix is also the one a number of the family's pattern carries
    // (a correction's "/KOR").
    std::optional<std::pair<QString, QString>> licznikInnejRodziny;
    // The counters of the numbering row as this workstation knew them when it proposed the number; another
    // workstation's saves since show as a rise.
    QHash<QString, int> widziane;
    // A stored document of this number is written over (the user agreed). Where the editor asks nothing else
    // (a correction, an export invoice), the command looks itself whether the number is stored.
    bool jest = false;
    bool wczytana = false; // the editor shows a stored document, saved again
    // The stored document the editor holds (loaded, or stored by its last save): its number, and its identity
    // in dokument.tozsamosc. It is written over, or moved to another number, only while that number still
    // holds that identity; empty: a new document.
    QString wczytany;
    // The identity of the stored document of the number that the user agreed to write over, read with the
    // question: only that document is written over, and the document written over it gets a new identity.
    std::optional<qint64> nadpisywany;
    // An invoice: the stored row written over (the loaded invoice, which thus takes the document's
    // number); empty: a new row.
    QString stary;
    int znakMagazynu = 0;          // the goods' stock: -1 a sale takes them out, +1 a purchase brings them in
    bool naglowekDlaListy = false; // the header row as stored is given back (a list shows the family)
    // A list ordered on a text: the key after the stored header there, read with the rows given back (in
    // the save's transaction on a local database, where it costs no transaction of its own).
    std::function<std::optional<QVariant>(const QVariantMap& naglowek)> kluczNastepnego;
    // The failure when the numbering row is missing; empty: the document is stored without a counter.
    QString brakNumeracji;
    // Runs in each try after the counter's lock, before anything is written; may refuse (OdmowaZapisu).
    std::function<void(RepozytoriumDokumentow&)> sprawdz;
};

// The step a failure came from, for its report.
enum class EtapZapisu { Naglowek, Czyszczenie, Pozycje, Magazyn };

struct WynikZapisuEdytora
{
    bool zapisany = false;
    QString numer;        // the number the document is stored under
    QString numerKolizji; // the number another workstation took meanwhile; empty when none did
    QString zajetyJako;   // the sales table of another family that holds numerKolizji
    std::optional<qint64> tozsamosc; // the identity the document is stored under
    bool dopisany = false;      // the header is a new row of its table
    bool przemianowany = false; // a stored row took another number
    QHash<QString, double> stany; // the stock of each goods the save changed, as committed
    // The rows the lists take from the committed save: the numbering (when a counter was locked), the
    // header (naglowekDlaListy); empty where they could not be read.
    QVariantMap numeracja, naglowek;
    std::optional<QVariant> nastepny; // the key after the header (kluczNastepnego)

    // Not stored: the refusal's text (OdmowaZapisu, a wait that ran out, another workstation's change),
    // and the failure itself where one stopped it, from step `etap`.
    QString odmowa;
    // Refused because a stored document of the family holds the number, not agreed to be written over: an
    // editor may tell it in its own words.
    bool zajety = false;
    std::exception_ptr blad;
    PoBledzieZapisu rodzajBledu = PoBledzieZapisu::Koniec;
    EtapZapisu etap = EtapZapisu::Naglowek;
    bool poBlokadzie = false; // the transaction got past the counter's lock before it failed
    int ponowienia = 0;       // transactions run again after a collision with another workstation
};

// Another workstation took the document's number after this one proposed it: the counter `kolumna` rose
// since this workstation read it (`biezacy` is its value now), the number was not typed below it, and it is
// now stored (`jest`) or below the counter. A number found stored meanwhile by a desk of another numbering
// (`zajetyObok`), which the counter does not tell, is one only when it was the proposal itself. A number
// typed by hand below the counter keeps the overwrite question.
bool KolizjaZapisuEdytora(const ZapisEdytora& z, const QString& numer, int biezacy, bool jest,
                          bool zajetyObok = false);

// The stored documents a save writes over, each named by its family, number and identity: the one the editor
// holds and another one the user agreed to write over (none: not named). Locked in the save's transaction
// after its counter (data/Blokady). A document whose number another one holds now refuses the save
// (OdmowaZapisu of TekstInnejTozsamosci naming `co`), nothing written; one gone meanwhile is not held.
struct NadpisywaneDokumenty
{
    std::optional<WierszNaglowka> wlasny, obcy;
};
struct TrzymaneDokumenty
{
    bool wlasny = false, obcy = false;
};
TrzymaneDokumenty ZablokujNadpisywane(k7::db::Connection& db, const NadpisywaneDokumenty& n,
                                      const QString& co);

WynikZapisuEdytora ZapiszDokumentEdytora(k7::db::Connection& db, const ZapisEdytora& z);
