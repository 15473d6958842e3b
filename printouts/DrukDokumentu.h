#pragma once

// The print dispatcher: the editor's "Podgląd", "Druk" and "PDF" print the document the editor shows; the
// lists print a stored document, loaded by the caller as a value and printed as it is stored, under the
// window's print options and the editor's print box, without passing through the editor.

#include <QString>

class TForm_MainFaktury;
struct Dokument;

// The document the editor shows: its pending line confirmed first; after a print (not a preview) it is
// saved when changed and the editor cleared when its box says so. tryb: 0 preview, 1 the default printer,
// 2 the PDF printer.
void DrukujDokumentEdytora(TForm_MainFaktury& okno, int tryb);

// Whether stored documents of this lower-cased kind print so: their form prints a document value.
bool DrukujeZapisane(TForm_MainFaktury& okno, const QString& rodzajMaly);

// A stored document; neither saves nor clears the editor.
void DrukujZapisanyDokument(TForm_MainFaktury& okno, const Dokument& dokument, int tryb);

// An export invoice, the editor's or a stored one, under the window's print options: it has no copies and
// does not pass through the dispatcher. Throws on failure (a party not found, the printer); false when the
// user called the PDF file off.
bool DrukujFaktureEksportowa(TForm_MainFaktury& okno, const Dokument& dokument, int tryb);
