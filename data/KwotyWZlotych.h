#pragma once

// The złoty figures that printouts and reports state of stored documents, read from the rows their saves
// stored and converted only by the rate table's rule (data/TabelaStawek): per rate, amount × the rate of
// exchange, rounded once; a document's figures are the sums of its rows. No reader converts a total.

#include "data/Dokument.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace k7::db {
class Connection;
}

// A correction's stored rows per rate (KORYG_STAWKI, in their order) with their figures in złoty at the
// corrected document's rate `kurs` (none: złoty) for its unit `przelicznik` of the currency: each rate's net
// and tax converted once, gross their sum, as the corrections' register rows state them.
std::vector<SumaStawki> StawkiKorektyWZlotych(k7::db::Connection& db, const QString& nrKorekty,
                                              std::optional<double> kurs, int przelicznik = 1);

// The rows added up, in both currencies (stawka empty).
SumaStawki SumaWierszyStawek(const std::vector<SumaStawki>& wiersze);

// Every stored document of the family with rate rows (STAWKI_DOKUMENTU): its net, tax and gross in złoty,
// the sums of its rows, by its number.
QHash<QString, SumaStawki> ZloteDokumentow(k7::db::Connection& db, Rodzina rodzina);
