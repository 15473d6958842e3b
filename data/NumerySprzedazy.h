#pragma once

// One number names one sales document, whatever its family (invoice, advance, pro forma, export): the
// look-ups that every editor saving a sales document uses to keep it so.

#include <QDate>
#include <QString>

class TForm_Engine_FireBird;
namespace k7::db {
class Connection;
}

// The first counter from `licznik` upwards whose number (pattern, issue date and suffix) no stored
// document carries, so that a proposed number never repeats one in use: for the counters of sales
// documents, no sales document of any family (invoice, advance, pro forma, export); for NR_ZAK, no
// purchase invoice. A pattern without a counter token, an unknown column or a failed look-up gives
// `licznik`. NRFAKTURYKOR: no corrective invoice carries it; NR_KP: no cash receipt.
int WolnyLicznik(k7::db::Connection& db, const QString& kolumna, int licznik, const QDate& data,
                 const QString& wzor, const QString& sufiks);
int WolnyLicznik(TForm_Engine_FireBird& engine, const QString& kolumna, int licznik, const QDate& data,
                 const QString& wzor, const QString& sufiks);

// The sales table (FAKTURY, FAKTURY_ZAL, FAKTURY_PROFORMA, FAKTURY_EXPO) other than `pomin` that holds a
// document numbered `numer`; empty when none does. Failures reach the caller.
QString TabelaSprzedazyZNumerem(TForm_Engine_FireBird& engine, const QString& numer,
                                const QString& pomin = QString());

// What the user is told when a document's number is held by a document of another family (`tabela`, as
// TabelaSprzedazyZNumerem gives it): a new document was stored under `nowy` instead, or, with `nowy`
// empty, a stored one renumbered into it was not stored at all.
QString KomunikatNumeruInnejRodziny(const QString& numer, const QString& tabela, const QString& nowy);
