#pragma once

// The lines of an export invoice: copying a line of a data set into the stored or the working export
// lines table.

#include <QVariant>

namespace k7::db {
class Connection;
class DataSet;
} // namespace k7::db

// Row r of lines as an export invoice line of invoice nr at position lp, with its tariff code and
// country, into tabela: "WYST_POZYCJE_EXPO" (the stored lines) or "POZYCJE_EXPO" (the editor's).
void WstawPozycjeExpo(k7::db::Connection& db, const char* tabela, const k7::db::DataSet& linie, int r,
                      const QVariant& nr, const QVariant& lp, const QVariant& kod, const QVariant& kraj);
// The value of a field of row r of a data set, without moving it.
QVariant PoleWiersza(const k7::db::DataSet& linie, int r, const char* pole);
