#pragma once

// A document is known by its identity, not by its number: a number can be freed by a deletion and given to
// another document, an identity never. Every header row of a sales document, a correction, a cash receipt,
// a correction note, a purchase and an accounting note gets one from a single generator as it is inserted (a
// trigger fills it; the upgrade gave the rows stored before theirs), and keeps it through every save over it
// and every renumbering.
// What is begun from a stored document (a correction, the next advance or final settlement, a receipt, a
// note, a goods issue) carries the identity read when it was begun, and its save compares it, under the
// lock it takes, with the identity stored under that number now.

enum class Rodzina; // data/Dokument.h

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace k7::db {
class Connection;
class DataSet;
} // namespace k7::db

inline constexpr const char* KolumnaTozsamosci = "ID_DOKUMENTU";

// A stored document as a command names it: its number and the identity read with it (a list's row, a
// dialog's document). None: whatever the number holds, for a caller that read no identity.
struct NazwanyDokument
{
    QString numer;
    std::optional<qint64> tozsamosc;
};
inline constexpr const char* GeneratorTozsamosci = "GEN_ID_DOKUMENTU";

// The header tables whose rows carry an identity, each with its number column.
QList<std::pair<QString, QString>> TabeleZTozsamoscia();

// The identity in a column's value; none for null.
std::optional<qint64> Tozsamosc(const QVariant& wartosc);
// The identity of the row a data set stands on; none when it has no such column or the row none.
std::optional<qint64> TozsamoscWiersza(const k7::db::DataSet& ds);

// The identity of the document of the family `rodzina` stored under `numer`; none when none is. Within the
// family named: old data may hold one number in two sales families.
std::optional<qint64> TozsamoscDokumentu(k7::db::Connection& db, Rodzina rodzina, const QString& numer);

// The identity stored under `numer` in the family `rodzina` is still `tozsamosc`, else OdmowaZapisu naming
// the number and `co`
// (what was not stored, e.g. "korekta 1/12/2026/KOR"). Nothing is compared when `tozsamosc` is none (a
// document not begun from a stored one) or when no document is stored under the number (the caller's own
// check tells that it is gone). Run under the lock of that header row, whatever the figures say: equal
// figures are not the same document.
void SprawdzTozsamosc(k7::db::Connection& db, Rodzina rodzina, const QString& numer,
                      std::optional<qint64> tozsamosc, const QString& co);

// What names a stored document to the user before it is written over: its identity, contractor, issue date
// and gross in its currency.
struct ZapisanyDokument
{
    std::optional<qint64> tozsamosc;
    QString kontrahent;
    QDate data;
    double brutto = 0;
    QString waluta;
};
// None when the family stores nothing under the number.
std::optional<ZapisanyDokument> CzytajZapisany(k7::db::Connection& db, Rodzina rodzina, const QString& numer);
// The question before a save writes over the stored document of its number, naming that document (when it
// was read).
QString PytanieONadpisanie(const std::optional<ZapisanyDokument>& d);

// The refusal's text. naTymStanowisku: this workstation deleted the document named (UsunietyTutaj), so the
// text does not blame another desk.
QString TekstInnejTozsamosci(const QString& numer, const QString& co, bool naTymStanowisku = false);
// The same, told for the document of identity `tozsamosc` as db's workstation knows it.
QString TekstInnejTozsamosci(const k7::db::Connection& db, const QString& numer,
                             std::optional<qint64> tozsamosc, const QString& co);

// Notes on db (for its whole life) that this workstation deleted the document of identity `tozsamosc`, so
// that a refusal naming it later says so instead of naming another desk.
void ZapamietajUsuniecie(k7::db::Connection& db, std::optional<qint64> tozsamosc);
bool UsunietyTutaj(const k7::db::Connection& db, std::optional<qint64> tozsamosc);

// Why a printout of the invoice read as (numer, tozsamosc) must not go out: it is gone, or its number holds
// another document now (named as TekstInnejTozsamosci names it); empty while that invoice is stored. `co`
// names the printout, e.g. "wezwanie do zapłaty".
QString OdmowaWydrukuFaktury(k7::db::Connection& db, const QString& numer, std::optional<qint64> tozsamosc,
                             const QString& co);
// The same for a printout asked from a list's row of `tabela` (one of TabeleZTozsamoscia) read as (numer,
// tozsamosc): the row outlived its document. None compared when the row carries no identity.
QString OdmowaWydrukuWiersza(k7::db::Connection& db, const QString& tabela, const QString& numer,
                             std::optional<qint64> tozsamosc, const QString& co);
