#pragma once

// What other rooms (the reference tabs, their dialogs, the imports) ask of the document editor on the
// "Wystaw" tab. The editor's room gives the main window an implementation
// (TForm_MainFaktury::EdytorDokumentu); the reference room sits below the editor and reaches it only through
// here.

class IEdytorDokumentu
{
public:
    virtual ~IEdytorDokumentu() = default;
    // A new, empty document (btnNowaClick).
    virtual void NowyDokument() = 0;
    // Applies the seller / contractor named by the text of CB_Sprzedawcy / CB_Kontrahenci.
    virtual void ZastosujSprzedawce() = 0;
    virtual void ZastosujKontrahenta() = 0;
    // Adds one working line for the goods named by the text of CB_Towary (btnDodajTowarClick).
    virtual void DodajTowar() = 0;
    // Confirms the working line and recomputes the totals (btnPotwierdzPozClick).
    virtual void PotwierdzPozycje() = 0;
    // Re-reads waluty.ini into the currency list (WczytajWaluty), without repeating the start's box.
    virtual void WczytajWaluty() = 0;
};
