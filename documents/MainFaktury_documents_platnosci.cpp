// The "Faktury" tab's buttons that open the cash receipt, the goods issue and the payment demand.

#include "data/DB_Engine_FireBird.h"
#include "documents/Kasa.h"
#include "documents/Wezwanie.h"
#include "documents/Wydanie.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"

#include <memory>

void TForm_MainFaktury::btnKasaClick(QObject*)
{
    auto dlg = std::make_unique<TDlg_Kasa>(*this, this);
    if (Engine->L_Faktury->recNo() != 0) {
        dlg->PrzygotujKP();
        dlg->exec();
    } else {
        k7::showMessage(QStringLiteral("Proszę wybrać fakturę"));
    }
}

void TForm_MainFaktury::btnWydanieClick(QObject*)
{
    try {
        if (!Form_Wydanie)
            Form_Wydanie = new TForm_Wydanie(*this, this);
        Form_Wydanie->exec();
    } catch (...) {
    }
    delete Form_Wydanie;
    Form_Wydanie = nullptr;
}

void TForm_MainFaktury::btnWezwanieClick(QObject*)
{
    // With no invoice in the basic list the data module's rows belong to no selection: a demand would be
    // written for whatever invoice the table happens to stand on.
    if (Engine->L_Faktury->recNo() == 0) {
        k7::showMessage(QStringLiteral("Proszę wybrać fakturę"));
        return;
    }
    PrzygotujWezwanie(*Engine);
    TDlg_Wezwanie dlg(*this, this);
    dlg.exec();
}
