#pragma once

// What printouts and separate editors read of the main window, handed to them when they are created so
// that they never reach into the window.

#include <QString>

struct UstawieniaWydruku
{
    int styl_naglowka = 1; // header style of invoices ("Administracja")
    int precyzja = 2;      // decimals of amounts
    bool logo = false;     // print the seller's logo
    QString drukarka;      // default printer by name
    QString drukarkaPDF;   // the PDF printer by name
};
