// The print dispatcher of the current document.

#include "shell/MainFaktury.h"

// mode: 0 preview, 1 print, 2 PDF. The dispatcher always ends with no preview open.
void TForm_MainFaktury::DrukujDokument(int)
{
    podglad_otwarty = false;
    podglad_raport = nullptr;
}
