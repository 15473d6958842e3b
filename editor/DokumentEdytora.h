#pragma once

// The document the "Wystaw" tab shows, as the value the repository stores.

#include "data/Dokument.h"
#include "editor/ZapisDokumentu.h"

#include <QString>

#include <vector>

class TTabWystaw;

// What the save settled before the header is written: the number (another one than typed after a
// collision), the numbering's pattern and the parties' identifiers as found.
struct UstaleniaZapisu
{
    QString numer, format, idSprzedawcy, idKontrahenta;
};

// The header of the family's row and the working lines, with the values the save has always stored:
// the currency "zł" for PLN, the rate as typed (empty: null, except for invoices and pro forma, where
// the conversion's failure stops the save), the paid mark of the family, the number's counter part.
Dokument DokumentEdytora(const TTabWystaw& o, RodzinaZapisu rodzina, const UstaleniaZapisu& u,
                         const std::vector<PozycjaZapisu>& pozycje);

Rodzina RodzinaDokumentuZapisu(RodzinaZapisu rodzina);

// The currency as stored: "zł" for PLN, any other code as it is.
QString Waluta(const QString& tekst);
