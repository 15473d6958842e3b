// The "Faktury" tab's buttons that open the cash receipt, the goods issue and the payment demand.

#include "data/DB_Engine_FireBird.h"
#include "documents/Kasa.h"
#include "documents/Wezwanie.h"
#include "documents/Wydanie.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"

#include <memory>

// With the basic list empty (a filter that matches nothing) the data module's rows belong to no selection:
// a receipt, demand or correction would be made for whatever invoice the table happens to stand on.
bool TForm_MainFaktury::FakturaWybrana()
{
    if (Engine->L_Faktury->recNo() != 0)
        return true;
    k7::showMessage(QStringLiteral("Proszę wybrać fakturę"));
    return false;
}

void TForm_MainFaktury::btnKasaClick(QObject*)
{
    if (!FakturaWybrana())
        return;
    auto dlg = std::make_unique<TDlg_Kasa>(*this, this);
    dlg->PrzygotujKP();
    dlg->exec();
}

void TForm_MainFaktury::btnWydanieClick(QObject*)
{
    // Made for each release note and freed when it closes.
    try {
        TForm_Wydanie(*this, this).exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::btnWezwanieClick(QObject*)
{
    if (!FakturaWybrana())
        return;
    PrzygotujWezwanie(*Engine);
    TDlg_Wezwanie dlg(*this, this);
    dlg.exec();
}
