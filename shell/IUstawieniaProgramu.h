#pragma once

// What other rooms ask of the "Administracja" tab: the program's options. A change of the precision
// while connected reaches the rooms as TPokoj::Etap::PoZmianiePrecyzji; the other options are read
// afresh each time they are needed.

#include "shell/UstawieniaProgramu.h"

class IUstawieniaProgramu
{
public:
    virtual ~IUstawieniaProgramu() = default;
    // The options as the tab shows them now.
    virtual UstawieniaProgramu Ustawienia() const = 0;
};
