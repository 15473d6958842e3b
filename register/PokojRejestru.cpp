#include "register/PokojRejestru.h"

#include "register/TabFaktury.h"
#include "shell/MainFaktury.h"

namespace {

class PokojRejestru : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        m_tab = new TTabFaktury(o);
        o.TabSheet2 = m_tab;
        o.Uslugi().listy = m_tab;
    }

    void Polacz(TForm_MainFaktury&) override { m_tab->Polacz(); }

    void Aktywuj(TForm_MainFaktury&, int zakladka) override
    {
        if (zakladka == 1)
            m_tab->Aktywuj();
    }

    void Zdarzenie(TForm_MainFaktury&, Etap etap) override
    {
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            m_tab->PoUtworzeniuModulu();
            break;
        case Etap::PoWczytaniuUstawien:
            m_tab->PoWczytaniuUstawien();
            break;
        case Etap::PoPokazaniu:
            m_tab->PoPokazaniu();
            break;
        case Etap::PoPolaczeniu:
            m_tab->PoPolaczeniu();
            break;
        default:
            break;
        }
    }

private:
    TTabFaktury* m_tab = nullptr; // owned by the window's page control
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojRejestru()
{
    return std::make_unique<PokojRejestru>();
}
