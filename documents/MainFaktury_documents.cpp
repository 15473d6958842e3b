// Handlers of the supplementary documents started from the main window.

#include "documents/kop_format.h"
#include "shell/MainFaktury.h"

void TForm_MainFaktury::btnKopertaClick(QObject*)
{
    Tkoperty_form dialog(this);
    dialog.jedna_koperta = true;
    dialog.exec();
}
