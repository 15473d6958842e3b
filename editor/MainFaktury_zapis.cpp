// Saving handlers of the "Wystaw" tab: the save of every document family ("Zapisz", also started by the
// print dispatcher and by the register's "save as" commands) and the change check that the print
// dispatcher makes before saving a printed document.

#include "editor/TabWystaw.h"
#include "editor/ZapisDokumentu.h"

void TTabWystaw::btnZapiszClick(QObject*)
{
    ZapiszDokument(*this);
}

bool TTabWystaw::SprawdzCzySaZmianyWrekordzieZebyNadpisac()
{
    return SaZmianyWDokumencie(*this);
}
