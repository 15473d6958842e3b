#include "reports/Dlg_Wykres.h"
#include "shell/MainFaktury.h"

void TForm_MainFaktury::btnWykresyClick(QObject*)
{
    try {
        if (!Dlg_Wykres)
            Dlg_Wykres = new TDlg_Wykres(*Engine, this);
        Dlg_Wykres->exec();
    } catch (...) {
    }
}
