#pragma once

// What the room's report buttons share: a report made on first use and the main window's mark of an open
// preview.

#include "platform/system/Formats.h"
#include "shell/MainFaktury.h"

#include <memory>

// The main window's mark of an open preview, cleared however the preview ends.
struct OtwartyPodglad
{
    explicit OtwartyPodglad(TForm_MainFaktury& o) : okno(o)
    {
        okno.podglad_raport = nullptr;
        okno.podglad_otwarty = true;
    }
    ~OtwartyPodglad()
    {
        okno.podglad_otwarty = false;
        okno.podglad_raport = nullptr;
    }
    OtwartyPodglad(const OtwartyPodglad&) = delete;
    OtwartyPodglad& operator=(const OtwartyPodglad&) = delete;
    TForm_MainFaktury& okno;
};

// The report in `forma`, made on the window's data module when it is not there yet.
template <class Forma> Forma& UtworzRaz(std::unique_ptr<Forma>& forma, TForm_MainFaktury& o)
{
    if (!forma)
        forma = std::make_unique<Forma>(*o.Engine);
    return *forma;
}

