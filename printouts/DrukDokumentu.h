#pragma once

// Printing a stored document from the lists: loaded by the caller as a value and printed as it is stored,
// under the window's print options and the editor's print box, without passing through the editor.

#include <QString>

class TForm_MainFaktury;
struct Dokument;

// Whether stored documents of this lower-cased kind print so: their form prints a document value.
bool DrukujeZapisane(TForm_MainFaktury& okno, const QString& rodzajMaly);

// tryb: 0 preview, 1 the default printer, 2 the PDF printer. Neither saves nor clears the editor.
void DrukujZapisanyDokument(TForm_MainFaktury& okno, const Dokument& dokument, int tryb);
