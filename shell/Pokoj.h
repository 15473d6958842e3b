#pragma once

// A subsystem's room in the main window. The window (shell) declares every control and handler, but the
// tabs, their wiring and their logic belong to the subsystem folders; the frame reaches them only through
// this interface, so shell links none of their code. app/ creates the rooms and hands them to the window.

class TForm_MainFaktury;

class TPokoj
{
public:
    // Points at which the frame hands over to its rooms, in the order the rooms were given.
    enum class Etap {
        PoUtworzeniuModulu,     // the data module exists: the room's data sources and start values
        PoWczytaniuUstawien,    // FormCreate has put the settings into the controls
        PoOtwarciuBazyLokalnej, // FormShow has opened both local databases
        PoPokazaniu,            // FormShow has opened the tables: the rooms' after-scroll handlers
        PoPolaczeniu,           // the after-connect start: the room's lists and a new document
        PoZmianieNumeracji,     // a numbering row was left after a change, added or deleted
        PoZmianiePrecyzji,      // the display precision changed while connected
    };

    virtual ~TPokoj() = default;

    // Creates the widgets of the room's tabs (the window's members) and sets its TabSheet members; the
    // frame adds the tab sheets to PageControl1 in their fixed order afterwards.
    virtual void Buduj(TForm_MainFaktury& okno) = 0;
    // Connects the room's controls to its handlers.
    virtual void Polacz(TForm_MainFaktury& okno) {}
    // The room's case of PageControl1Change for the tab now shown (0 "Wystaw" ... 6 "Administracja");
    // a room ignores the tabs that are not its own.
    virtual void Aktywuj(TForm_MainFaktury& okno, int zakladka) {}
    virtual void Zdarzenie(TForm_MainFaktury& okno, Etap etap) {}
    // The user closes the window ("Wyjście" or the window's own close): false keeps it open, e.g. when the
    // user keeps unsaved work. A close by a signal asks no room.
    virtual bool ZgodaNaZamkniecie(TForm_MainFaktury& okno) { return true; }
    // The window is closing or being destroyed and its data module still stands: the room frees the forms
    // it made that are bound to the data module's data sets. It may come twice (the close, then the
    // destruction).
    virtual void Zwolnij(TForm_MainFaktury& okno) {}
};
