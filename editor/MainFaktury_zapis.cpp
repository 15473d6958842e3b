// Saving handlers of the "Wystaw" tab: the save of every document family and the change check that
// the print dispatcher makes before saving a printed document.

#include "editor/ZapisDokumentu.h"
#include "shell/MainFaktury.h"

bool TForm_MainFaktury::SprawdzCzySaZmianyWrekordzieZebyNadpisac()
{
    return SaZmianyWDokumencie(*this);
}
