#pragma once

// What a corrective invoice corrects, read from the stored rows by number: the corrected document's totals
// as the corrections issued before it left them, and the last of those, whose lines are the "before".

#include <QString>

namespace k7::db {
class Connection;
}

struct StanPrzedKorekta
{
    double netto = 0, vat = 0, brutto = 0;
    QString poprzednia; // the correction made last before; empty: none
};

// `stan` (the corrected document's stored totals) with the differences of the document's corrections
// made before `biezaca` (all of them when it is empty or not stored) added in the order they were made in.
StanPrzedKorekta UwzglednijWczesniejszeKorekty(k7::db::Connection& db, const QString& korygowana,
                                               const QString& biezaca, StanPrzedKorekta stan);
