#include "register/PokojRejestru.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "shell/MainFaktury.h"

namespace {

class PokojRejestru : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override { o.TabSheet2 = o.BudujFaktury(); }

    void Polacz(TForm_MainFaktury& o) override
    {
        TForm_MainFaktury* w = &o;
        QObject::connect(o.pgcFaktury, &QTabWidget::currentChanged, w,
                         [w] { w->pgcFakturyChange(w->pgcFaktury); });
        QObject::connect(o.CheckBox_Uwzgledniaj, &QCheckBox::toggled, w,
                         [w] { w->CheckBox_UwzgledniajClick(w->CheckBox_Uwzgledniaj); });
        QObject::connect(o.checkKolor1, &QCheckBox::toggled, w, [w] { w->checkKolor1Click(w->checkKolor1); });
        for (QCheckBox* c : {o.chkFiltruj, o.checkNieZaplac, o.checkpoterm, o.chkSprzed, o.checkPrzelew,
                             o.checkRodzaj, o.checkSprzed, o.checkKontr, o.chkFiltry1, o.chkFiltrujZakup})
            QObject::connect(c, &QCheckBox::toggled, w, [w, c] { w->FiltrujListe(c); });
        QObject::connect(o.RadioGroup1, &TRadioGroup::clicked, w, [w] { w->FiltrujListe(w->RadioGroup1); });
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        if (zakladka != 1)
            return;
        ZmianaZakladki = false;
        o.pgcFakturyChange(o.pgcFaktury);
        ZmianaZakladki = true;
        o.dialog_szukania = true;
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        TForm_MainFaktury* w = &o;
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.dbgrdFaktury0->setDataSource(o.Engine->DS_LFaktury);
            break;
        case Etap::PoWczytaniuUstawien:
            o.CheckBox_UwzgledniajClick(o.CheckBox_Uwzgledniaj);
            o.checkKolor1Click(o.checkKolor1);
            break;
        case Etap::PoPokazaniu:
            o.Engine->Faktury->setAfterScroll([w](k7::db::DataSet& ds) { w->fakturyAfterScroll(&ds); });
            o.Engine->L_Faktury->setAfterScroll([w](k7::db::DataSet& ds) { w->LFakturyAfterScroll(&ds); });
            break;
        case Etap::PoPolaczeniu:
            o.dbgrdFaktury0TitleClick(1);
            o.dbgrdFaktury1TitleClick(0);
            o.dbgrdKalvento2TitleClick(0);
            o.dbgrdKalvento3TitleClick(0);
            o.dbgrdFaktury4TitleClick(0);
            break;
        default:
            break;
        }
    }
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojRejestru()
{
    return std::make_unique<PokojRejestru>();
}
