#pragma once

// Writes of documents that name another stored document (a cash receipt names the invoice it pays, a
// correction note names its invoice). Each takes the named document's header row first, in its own
// transaction, and only then reads it: a desk deleting that document meanwhile either waits for this
// write and then sees it (and refuses the deletion), or deletes first and this write finds nothing and
// refuses. Nothing is stored that names a document that is gone, nor one whose number now names another.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"

#include <functional>
#include <optional>
#include <utility>

namespace k7::db {
class Connection;
}
enum class Rodzina; // data/Dokument.h

// The invoice a document is written for, as the dialog read it when it was opened. An empty date, buyer
// or identity is not compared.
struct WskazanaFaktura
{
    QString numer;
    QDate dataWystawienia;
    QString kontrahent;
    std::optional<qint64> tozsamosc; // its ID_DOKUMENTU (data/TozsamoscDokumentu)
};

// Takes FAKTURY's row of f.numer for the caller's transaction (waiting the lock timeout at most), after
// the numbering row `idNumeracji` by its counter `licznik` when given (data/Blokady's order), and refuses
// (OdmowaZapisu, naming the number and what was not stored) when the invoice is gone, or when its number now
// holds another invoice than the one read (another identity, whatever its figures). `co` names what was
// being stored, e.g. "dowód wpłaty KP 3/06/2024/KP".
void ZablokujWskazanaFakture(k7::db::Connection& db, const WskazanaFaktura& f, const QString& co,
                             const QVariant& idNumeracji = QVariant(), const QString& licznik = QString());

// A cash receipt as its dialog typed it.
struct WplataKP
{
    QString numer; // KP.ID
    WskazanaFaktura faktura;
    double kwota = 0;
    QString miejsce;
    QDate data;
    QString idNumeracji; // the numbering whose NR_KP a new receipt raises
    // A new receipt's number as the dialog proposed it: the counter it was built from (-1: none), the
    // pattern and the day. Left as proposed, it moves on to the first free number when another desk stored
    // a receipt under it meanwhile.
    int widziany = -1;
    QString wzor;
    QDate dataNumeru;
    // The stored receipt replaced, as the dialog read it before asking.
    std::optional<qint64> tozsamoscKP;
};

struct ZapisanaWplataKP
{
    QString numer;        // as stored
    QString numerKolizji; // the proposal another desk took meanwhile; empty when stored as proposed
};

// The invoice the stored receipt `kp` pays (trimmed), none when there is no such receipt; its identity into
// `tozsamosc` when given.
std::optional<QString> FakturaWplatyKP(k7::db::Connection& db, const QString& kp,
                                       std::optional<qint64>* tozsamosc = nullptr);

// Stores a new receipt, or replaces the stored one of that number (zastap), with the counter of a new one
// and the chain of the invoice it pays, in one transaction under the numbering row, the invoice's row named
// by its identity and the receipt's row. A receipt replaced must be the one read (w.tozsamoscKP) and this
// invoice's: another invoice's receipt is never replaced from this invoice's dialog (refused naming that
// invoice). A new receipt's number taken meanwhile moves on (its proposal) or is refused (typed by hand).
// The counter of a new receipt goes past the number stored when it was built from it. Refusals come as
// OdmowaZapisu (nothing stored); see ZapiszWTransakcji for waits and conflicts.
ZapisanaWplataKP ZapiszWplateKP(k7::db::Connection& db, const WplataKP& w, bool zastap);

// In the caller's transaction: deletes the row of `d` from the header table `tabela` (numbered by `kolumna`;
// both the program's names, never input) only while it is that document, the deletion its own lock, and gives
// the deleted row's columns `zwroc` followed by its identity. Refused (OdmowaZapisu, TekstInnejTozsamosci
// told with `co`) when another document holds the number now; nullopt when none does.
std::optional<QVariantList> UsunNazwanyWiersz(k7::db::Connection& db, const QString& tabela,
                                              const QString& kolumna, const NazwanyDokument& d,
                                              const QStringList& zwroc, const QString& co);

// Deletes the note `nota` from its table (FAKTURY_NOTY or NOTYKSG, numbered by `kolumna`) in a transaction of
// its own, as UsunNazwanyWiersz: one another desk deleted meanwhile is refused (OdmowaZapisu) so that the list
// shows what is stored. What is deleted is remembered on db (ZapamietajUsuniecie).
void UsunNote(k7::db::Connection& db, const QString& tabela, const QString& kolumna, const NazwanyDokument& nota,
              const QString& co);

// Deletes the receipt `kp` (KP.ID with the identity its list read) and renews the chain of the invoice it
// paid, in one transaction. A receipt whose number another receipt holds now, or that pays another invoice
// than the one read first, is refused (OdmowaZapisu naming it), nothing deleted; one already gone leaves
// nothing to do.
void UsunWplateKP(k7::db::Connection& db, const NazwanyDokument& kp);

// Lines of the goods issue that another desk marked issued after this one read them: refused, nothing marked.
struct WydaneGdzieIndziej : OdmowaZapisu
{
    WydaneGdzieIndziej(const QString& t, QList<int> l) : OdmowaZapisu(t), linie(std::move(l)) {}
    QString className() const override { return QStringLiteral("WydaneGdzieIndziej"); }
    QList<int> linie; // LP, ascending
};

// A line of the goods issue as its packing list prints it.
struct LiniaWydania
{
    int lp = 0;
    QString nazwa;
    double ilosc = 0;
    bool oznacz = true; // false: issued before the dialog read it, printed again and not marked again
};

// Lines of the goods issue that a save changed or removed after the dialog read them: refused, nothing
// marked, for the dialog to read the invoice again.
struct ZmienioneLinieWydania : OdmowaZapisu
{
    ZmienioneLinieWydania(const QString& t, QList<int> l) : OdmowaZapisu(t), linie(std::move(l)) {}
    QString className() const override { return QStringLiteral("ZmienioneLinieWydania"); }
    QList<int> linie; // LP, ascending
};

// Marks the lines `linie` issued (those with `oznacz`), before their packing list is printed, in one
// transaction under the invoice's row and only while the invoice the dialog read (its identity) is still
// stored. Every line printed must be stored as the dialog read it (name and quantity), else
// ZmienioneLinieWydania naming the lines that differ: the lines marked are exactly the lines printed. A
// line already marked issued (another desk's issue, committed or waited for) refuses them all as
// WydaneGdzieIndziej naming the invoice and those lines: of two desks issuing one line, the first marks and
// prints it, the other is told. Gives each marked line's WYDANO as it stood before, for CofnijWydane.
QMap<int, QVariant> OznaczWydane(k7::db::Connection& db, const WskazanaFaktura& f,
                                 const QList<LiniaWydania>& linie);

// Gives the lines OznaczWydane marked back what they held before (`przed`), in one transaction, when their
// packing list did not print; only lines still marked issued, and only while the invoice is stored.
void CofnijWydane(k7::db::Connection& db, const WskazanaFaktura& f, const QMap<int, QVariant>& przed);

// Deletes the correction note `nota` in a transaction of its own; one another desk deleted meanwhile, or
// whose number another note holds now, is refused (OdmowaZapisu) so that the list shows what is stored.
void UsunNoteKorygujaca(k7::db::Connection& db, const NazwanyDokument& nota);

// The paid mark the user ticked or unticked on the list's pane (`zaplacona` as the check box states it:
// 0 paid), stored on the invoice `f` (the list's row: its number and identity) with its source (the
// user's), in one transaction under the invoice's row. An invoice another desk deleted before, or whose
// number another invoice holds now, is refused (OdmowaZapisu naming it), nothing written; one deleted while
// this waited comes as ZapiszWTransakcji's conflict, told with `skutek`. Gives the columns as stored
// (ZAPLACONA, ZAPLACONA_ZRODLO), for the list to show without reading the table again.
QVariantMap ZapiszZnacznikZaplaty(k7::db::Connection& db, const NazwanyDokument& f, const QVariant& zaplacona,
                                  const QString& skutek);

// The same for the purchase invoice `f` (ZAKUPOWE): the mark is only ever the user's, so no source is
// kept. A purchase another desk deleted, before or while this waited for its row, or whose number another
// purchase holds now, is refused (OdmowaZapisu naming it). Gives the column as stored (ZAPLACONA).
QVariantMap ZapiszZnacznikZaplatyZakupu(k7::db::Connection& db, const NazwanyDokument& f,
                                        const QVariant& zaplacona, const QString& skutek);

// Deletes the stored documents `dokumenty` of the family (the list's rows: numbers with identities) with
// their lines and rows per rate, all or none, in one transaction: their header rows and those they build on
// are locked first (ZablokujNaglowki), a document whose number another one holds now refuses them all
// (OdmowaZapisu naming it), then the rule is asked (OdmowaUsuniecia, thrown as OdmowaZapisu: nothing
// deleted), then the chains the deletion changes are renewed. One already gone leaves nothing to do. What is
// deleted is remembered on db (ZapamietajUsuniecie).
void UsunZapisaneDokumenty(k7::db::Connection& db, Rodzina rodzina, const QList<NazwanyDokument>& dokumenty);

// The refusal UsunZapisaneDokumenty gives when another document holds the number of one of `dokumenty` now,
// read without its locks, for a list to tell before it asks; empty when each is the one read, or gone.
QString OdmowaUsunieciaInnego(k7::db::Connection& db, Rodzina rodzina,
                              const QList<NazwanyDokument>& dokumenty);

// Sets the counter `kolumna` (a column of NUMERACJE, e.g. AKTUALNY_NUMER, NRNOTYKOR) of the numbering
// `idNumeracji` to `wartosc`, in a transaction of its own. A wait for another desk's row that ran out comes
// as OdmowaZapisu told with `skutek`. False when no such numbering is stored.
bool UstawLicznikNumeracji(k7::db::Connection& db, const QVariant& idNumeracji, const QString& kolumna,
                           int wartosc, const QString& skutek);

// What a new numbering row holds where nothing was typed: every counter 1, the format "#N/#MM/#YYYY".
QVariantMap DomyslneNumeracji();

// A counter of the numbering grid that another desk changed after the grid read it: refused, nothing stored.
// `wiersz` is the row as stored now (every column by name), for the grid to show.
struct ZmienionyLicznik : OdmowaZapisu
{
    ZmienionyLicznik(const QString& t, QVariantMap w) : OdmowaZapisu(t), wiersz(std::move(w)) {}
    QString className() const override { return QStringLiteral("ZmienionyLicznik"); }
    QVariantMap wiersz;
};

// A counter lowered to or below the highest number stored under it in the current period: refused until the
// user agrees (`tekst` is the question, naming that number), nothing stored. `kolumna` is the counter's
// column, so that a refusal puts back that cell alone.
struct ObnizenieLicznika : OdmowaZapisu
{
    ObnizenieLicznika(const QString& t, QString n, QString k = {})
        : OdmowaZapisu(t), najwyzszy(std::move(n)), kolumna(std::move(k))
    {
    }
    QString className() const override { return QStringLiteral("ObnizenieLicznika"); }
    QString najwyzszy;
    QString kolumna;
};

// Stores the cells `zmiany` (column of NUMERACJE -> value, ID_NUMERACJI included: the row's key then
// changes) of the numbering `idNumeracji`, only those, under the row's lock in a transaction of its own:
// a counter another desk raised meanwhile keeps its value. Counters only go forward unless the user says so:
// a counter is stored only over the value `przeczytane` gives for it (what the grid read), else
// ZmienionyLicznik naming both; one lowered to or below the highest number stored under it in the period of
// `dzis` comes as ObnizenieLicznika unless `obnizenieZgodzone`. A column the table lacks is refused before
// anything runs; a wait for another desk's row that ran out comes as OdmowaZapisu told with `skutek`.
// Gives the row as stored (every column by name), empty when no such numbering is stored.
QVariantMap ZapiszPolaNumeracji(k7::db::Connection& db, const QVariant& idNumeracji,
                                const QVariantMap& zmiany, const QVariantMap& przeczytane,
                                const QString& skutek, bool obnizenieZgodzone = false,
                                const QDate& dzis = QDate::currentDate());

// The same for a change worked out from the counters themselves (a recount from the stored documents):
// `wylicz` gets the row as it stands under the row's lock (every column by name) and gives the cells to
// store, so nothing it reads can change before the write; it may run more than once (a retried transaction).
// The lowering question and the refusals are those above, a counter going over the value `wylicz` was given.
QVariantMap ZapiszPolaNumeracji(k7::db::Connection& db, const QVariant& idNumeracji,
                                const std::function<QVariantMap(const QVariantMap& teraz)>& wylicz,
                                const QString& skutek, bool obnizenieZgodzone = false,
                                const QDate& dzis = QDate::currentDate());

// Stores a new numbering row of `wartosci` (column -> value; a column not given or null takes
// DomyslneNumeracji's value), in a transaction of its own. Gives the row as stored.
QVariantMap DodajNumeracje(k7::db::Connection& db, const QVariantMap& wartosci, const QString& skutek);

// Deletes the numbering `idNumeracji` in a transaction of its own. False when no such row was stored.
bool UsunNumeracje(k7::db::Connection& db, const QVariant& idNumeracji, const QString& skutek);
