#pragma once

// What the print dispatcher asks of the document editor. The editor is a room above the printouts, so
// it hands these in when it wires its tab; a window without an editor prints without them.

#include <functional>

class TForm_MainFaktury;

struct OperacjeEdytora
{
    std::function<void()> potwierdzPozycje; // btnPotwierdzPozClick
    std::function<bool()> saZmiany;         // SprawdzCzySaZmianyWrekordzieZebyNadpisac
    std::function<bool()> zapisz;           // btnZapiszClick; true when the document was stored
    std::function<void()> nowa;             // btnNowaClick
};

// Kept per window until the window is destroyed.
void UstawOperacjeEdytora(TForm_MainFaktury& okno, OperacjeEdytora operacje);
// The window's operations; empty functions when none were handed in.
const OperacjeEdytora& OperacjeEdytoraOkna(const TForm_MainFaktury& okno);
