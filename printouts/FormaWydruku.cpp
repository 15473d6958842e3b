/*
 * Maps document kinds to form creators in one shared table.
 */
#include "printouts/FormaWydruku.h"

#include <QHash>

namespace {
QHash<QString, UtworzFormeWydruku>& tablica()
{
    // Built on first use, so even static initialisers can register.
    static QHash<QString, UtworzFormeWydruku> t;
    return t;
}
} // namespace

bool RejestrujWydruk(const QStringList& rodzajeMale, UtworzFormeWydruku utworz)
{
    for (const QString& r : rodzajeMale)
        tablica().insert(r, utworz);
    return true;
}

UtworzFormeWydruku WydrukDlaRodzaju(const QString& rodzajMaly)
{
    // An unregistered kind yields a default-constructed creator.
    return tablica().value(rodzajMaly);
}
