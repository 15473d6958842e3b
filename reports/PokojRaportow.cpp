/*
 * Puts the register tab into the main window: Buduj creates it and publishes the pointer, and the
 * other methods pass their calls on to it, so Buduj has to run first.
 */
#include "reports/PokojRaportow.h"

#include "reports/TabRejestry.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

namespace {

class PokojRaportow : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        m_tab = new TTabRejestry(o);
        o.TabSheet10 = m_tab;
        o.Uslugi().rejestry = m_tab;
    }

    void Polacz(TForm_MainFaktury&) override { m_tab->Polacz(); }

    void Aktywuj(TForm_MainFaktury&, int zakladka) override
    {
        // Activation of other tab indexes is ignored.
        if (zakladka == 5)
            m_tab->Aktywuj();
    }

    void Zdarzenie(TForm_MainFaktury&, Etap etap) override { m_tab->Zdarzenie(etap); }

private:
    // Owned by the window's page control once the frame adds it.
    TTabRejestry* m_tab = nullptr;
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojRaportow()
{
    return std::make_unique<PokojRaportow>();
}
