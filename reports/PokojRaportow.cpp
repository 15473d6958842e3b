#include "reports/PokojRaportow.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "shell/MainFaktury.h"

namespace {

class PokojRaportow : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override { o.TabSheet10 = o.BudujPKPiR(); }

    void Polacz(TForm_MainFaktury& o) override { o.PolaczListyKartotek(); }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        if (zakladka != 5)
            return;
        o.WczytajSprzedawcow(o.cbbPKPiRSprzedawca);
        o.WczytajSprzedawcow(o.ComboBox6);
        o.WczytajKontrahentow(o.ComboBox7);
        o.btn3Click(o.btn3);
        o.SpeedButton53Click(o.SpeedButton53);
        if (o.Engine && o.Engine->Q_Ksiega->isActive())
            o.Engine->Q_Ksiega->last();
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.dbgrdZdarzenia->setDataSource(o.Engine->dsZdarzenia);
            o.DBGrid2->setDataSource(o.Engine->dsKsiega);
            break;
        case Etap::PoPolaczeniu:
            // A new KPiR entry.
            o.SpeedButton55Click(nullptr);
            break;
        default:
            break;
        }
    }
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojRaportow()
{
    return std::make_unique<PokojRaportow>();
}
