#include "documents/PokojNotIKopert.h"

#include "platform/widgets/Events.h"
#include "shell/MainFaktury.h"

#include <QToolButton>

void PokojNotIKopert::Polacz(TForm_MainFaktury& okno)
{
    k7::onClick(okno.SpeedButton6, &okno, &TForm_MainFaktury::btnKopertaClick);
}

std::unique_ptr<TPokoj> UtworzPokojNotIKopert()
{
    return std::make_unique<PokojNotIKopert>();
}
