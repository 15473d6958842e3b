// Saving handlers of the "Wystaw" tab: the save of every document family ("Zapisz", also started by the
// print dispatcher and by the register's "save as" commands) and the change check that the print
// dispatcher makes before saving a printed document.

#include "editor/ZapisDokumentu.h"
#include "shell/MainFaktury.h"

void TForm_MainFaktury::btnZapiszClick(QObject*)
{
    ZapiszDokument(*this);
}

bool TForm_MainFaktury::SprawdzCzySaZmianyWrekordzieZebyNadpisac()
{
    return SaZmianyWDokumencie(*this);
}
