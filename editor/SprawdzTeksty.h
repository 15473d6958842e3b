#pragma once

// The texts of the document in the editor against what the database can hold, checked once at the
// start of a save, before anything is looked up or written, the same way for every family:
// - line breaks and tabs (a multi-line paste into a one-line box) become blanks in their controls;
// - a character outside Windows-1250 (the databases' character set) in any text the save writes or
//   looks up refuses the save, with a box naming the field and the character;
// - a document number over its column's 25 characters refuses the save, with a box;
// - any other text longer than its column in the family's header table is cut to that length in its
//   control, so that what the editor shows is what is stored.

#include "editor/ZapisDokumentu.h"

#include <QString>

class TTabWystaw;

// The checks above; true when the save may go on. The box ("Uwaga") has been shown when false. The
// working lines need no check here: their scratch table has the same character set and sizes.
bool SprawdzTekstyDokumentu(TTabWystaw& okno, RodzinaZapisu rodzina);
