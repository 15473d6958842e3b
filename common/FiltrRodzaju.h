#pragma once

// The document-kind filter that the lists of the "Faktury" tab and the invoice summary share: the items
// of its combo and the RODZAJ each one selects.

#include <QString>
#include <QStringList>

#include <optional>

// RODZAJ selected by a text of the kind combo; nullopt for "wszystkie" and any other text.
std::optional<int> RodzajZFiltra(const QString& tekst);
// The items of the kind combo in their order.
QStringList PozycjeFiltraRodzaju();
