#include "app/OknoGlowne.h"

#include "editor/PokojEdytora.h"
#include "reference/PokojKartotek.h"
#include "register/PokojRejestru.h"
#include "reports/PokojRaportow.h"
#include "shell/MainFaktury.h"

TForm_MainFaktury* UtworzOknoGlowne()
{
    PokojeOkna pokoje;
    pokoje.push_back(UtworzPokojEdytora());
    pokoje.push_back(UtworzPokojRaportow());
    pokoje.push_back(UtworzPokojKartotek());
    pokoje.push_back(UtworzPokojRejestru());
    return new TForm_MainFaktury(std::move(pokoje));
}
