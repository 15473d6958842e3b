#pragma once

// Saving the document of the "Wystaw" tab to its family's tables: the checks and look-ups, the overwrite
// question, the document handed to the save's command in data/, and what the editor shows afterwards.
// Everything one document writes goes into the main database in one transaction, so a failure part-way
// leaves either the whole document or nothing of it.

#include "data/RozliczenieZaliczek.h"

#include <QString>
#include <QVariant>

#include <vector>

class TForm_MainFaktury;
class TTabWystaw;

// The four families a document is saved in.
enum class RodzinaZapisu { Proforma, Zaliczkowa, Zakupowa, Faktura };

// The family of a document: pro forma when the box is ticked whatever the kind, then the advance and
// the purchase invoice by their exact kind texts, every other kind an invoice.
RodzinaZapisu RodzinaDokumentu(bool proforma, const QString& rodzaj);

// One working line as the save copies it.
struct PozycjaZapisu
{
    int lp = 0;
    QString nazwa;
    double ilosc = 0;
    QString vat, jm;
    double netto = 0, nettoJedn = 0, kwotaVat = 0, brutto = 0;
    QString pkwiu, klasa;
    QVariant rabatpr;
    QString idTowaru; // the line's goods; empty: the goods of its name
};

// The whole save of btnZapiszClick, with its boxes and reports. True when the document was stored
// (false when a check refused it, the user declined the overwrite or writing it failed). The checks, the
// parties and the overwrite question are the editor's; the writing is data/ZapisEdytora's command, which
// takes the document as a value and gives back what was stored (under which number) or why not.
//
// Several workstations on one server database: the command's transaction first locks the seller's
// numbering row, so saves of one numbering follow one another; a save whose transaction collides with
// another workstation's commit runs again in a new one. A new document whose proposed number another
// workstation stored meanwhile is stored under the first free number instead, and a box says so; the
// editor then shows that number.
bool ZapiszDokument(TTabWystaw& okno);

// SprawdzCzySaZmianyWrekordzieZebyNadpisac: the document in the editor differs from the current row of
// the data module's FAKTURY table or from its stored lines.
bool SaZmianyWDokumencie(TTabWystaw& okno);

// The working lines of the data module's POZYCJE in their order, read without moving its cursor.
std::vector<PozycjaZapisu> PozycjeRobocze(TTabWystaw& okno);
