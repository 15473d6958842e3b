#pragma once

// The period presets of the book printout ("Okres" on the "PKPiR" tab).

#include <QDate>
#include <QString>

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

// The period in a report's title and file name, in an order that sorts: "2026-11" for a whole month,
// "2026" for a whole year, else "2026-11-03 – 2026-11-17".
QString OpisOkresu(const QDate& od, const QDate& do_);
