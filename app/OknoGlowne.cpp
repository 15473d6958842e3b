/*
 * Builds the rooms through their factories, moves the list into a new main window and hands that
 * window to the setup of the printout files. The caller owns the returned pointer; the start keeps
 * it in a unique_ptr.
 */
#include "app/OknoGlowne.h"

#include "corrections/PokojKorekt.h"
#include "documents/PokojNotIKopert.h"
#include "editor/PokojEdytora.h"
#include "platform/widgets/TabMovesFocus.h"
#include "printouts/PlikPdf.h"
#include "reference/PokojKartotek.h"
#include "register/PokojRejestru.h"
#include "reports/PokojRaportow.h"
#include "shell/MainFaktury.h"

TForm_MainFaktury* UtworzOknoGlowne()
{
    // Tab leaves the multi-line boxes ("Firma" of the seller and contractor editors, remarks...).
    k7::installTabMovesFocus();
    PokojeOkna pokoje;
    pokoje.push_back(UtworzPokojEdytora());
    pokoje.push_back(UtworzPokojRaportow());
    pokoje.push_back(UtworzPokojKartotek());
    pokoje.push_back(UtworzPokojRejestru());
    pokoje.push_back(UtworzPokojNotIKopert());
    pokoje.push_back(UtworzPokojKorekt());
    // The list is spent by the move, so a further room has to be pushed before this line.
    auto* okno = new TForm_MainFaktury(std::move(pokoje));
    UstawPlikiWydrukow(*okno);
    return okno;
}
