/*
 * One table pairs each filter text with its stored kind code, and both the combo's list and the
 * lookup walk it, so every kind text offered can be resolved.
 */
#include "common/FiltrRodzaju.h"

#include <utility>

namespace {

// Table order is display order, not code order: "fakt. VAT RR" stands third with code 5.
const std::pair<const char*, int> KodyRodzajow[] = {
    {"fakt. VAT", 0},       {"fakt. VAT MP", 1}, {"fakt. VAT RR", 5},         {"fakt. VAT wewn.", 3},
    {"fakt. VAT marża", 2}, {"rachunek", 4},     {"fakt. VAT RR fundusz", 9}, {"unijna", 8},
    {"paragon", 7},
};

} // namespace

QStringList PozycjeFiltraRodzaju()
{
    QStringList l{QStringLiteral("wszystkie")};
    for (const auto& [tekst, kod] : KodyRodzajow)
        l << QString::fromUtf8(tekst);
    return l;
}

std::optional<int> RodzajZFiltra(const QString& tekst)
{
    for (const auto& [t, kod] : KodyRodzajow)
        if (tekst == QString::fromUtf8(t))
            return kod;
    return std::nullopt;
}
