/*
 * Shows the chart settings dialog modally, building it on first use and keeping it for later
 * clicks.
 */
#include "reports/Dlg_Wykres.h"
#include "reports/TabRejestry.h"
#include "shell/MainFaktury.h"

void TTabRejestry::btnWykresyClick(QObject*)
{
    try {
        if (!Dlg_Wykres)
            Dlg_Wykres = std::make_unique<TDlg_Wykres>(*m_okno.Engine, this);
        Dlg_Wykres->exec();
    } catch (...) {
    }
}
