#pragma once

// The period presets of the book printout ("Okres" on the "PKPiR" tab).

#include <QDate>

#include <optional>
#include <utility>

// Items of the period box, in their order.
enum class OkresKsiegi {
    Inne,
    DzisiejszyDzien,
    BiezacyTydzien,
    BiezacyMiesiac,
    BiezacyKwartal,
    BiezacyRok,
    PoprzedniTydzien,
    PoprzedniMiesiac,
    PoprzedniKwartal,
    PoprzedniRok,
    Pusty,
};

// The from and to dates of a preset for the day `dzisiaj`; nullopt for "Inne" (the dates stay as they
// are). Weeks run Monday to Sunday; a Sunday belongs to the week that it ends.
std::optional<std::pair<QDate, QDate>> OkresPKPiR(OkresKsiegi okres, const QDate& dzisiaj);
