#include "reference/PokojKartotek.h"

#include "reference/TabKartoteki.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QPointer>

namespace {

class PokojKartotek : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        // The tab is the window's child, freed with it.
        m_tab = new TTabKartoteki(o, &o);
        o.TabSheet3 = m_tab->BudujSprzedawcy();
        o.TabSheet4 = m_tab->BudujKontrahenci();
        o.TabSheet5 = m_tab->BudujTowary();
        o.Uslugi().kartoteki = m_tab;
    }

    void Polacz(TForm_MainFaktury&) override { m_tab->Polacz(); }

    void Aktywuj(TForm_MainFaktury&, int zakladka) override { m_tab->Aktywuj(zakladka); }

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
    QPointer<TTabKartoteki> m_tab;
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojKartotek()
{
    return std::make_unique<PokojKartotek>();
}
