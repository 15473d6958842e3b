#pragma once

// The corrections room of a built main window, as tests reach its forms and printouts.

#include "corrections/PokojKorekt.h"
#include "shell/MainFaktury.h"
#include "shell/UslugiOkna.h"

#include <stdexcept>

inline PokojKorekt& Korekty(TForm_MainFaktury& okno)
{
    auto* pokoj = dynamic_cast<PokojKorekt*>(okno.Uslugi().korekty);
    if (!pokoj)
        throw std::logic_error("the window has no corrections room");
    return *pokoj;
}
