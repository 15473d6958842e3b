#include "editor/PokojEdytora.h"

#include "editor/PomocnikiEdytora.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/Kontrolki.h"

#include <QDate>

#include <memory>

namespace {

// The editor's operations as the reference tabs and the imports call them.
class EdytorDokumentu : public IEdytorDokumentu
{
public:
    explicit EdytorDokumentu(TForm_MainFaktury& o) : m_o(o) {}
    void NowyDokument() override { m_o.btnNowaClick(nullptr); }
    void ZastosujSprzedawce() override { m_o.CB_SprzedawcyChange(m_o.CB_Sprzedawcy); }
    void ZastosujKontrahenta() override { m_o.CB_KontrahenciChange(m_o.CB_Kontrahenci); }
    void DodajTowar() override { m_o.btnDodajTowarClick(m_o.btnDodajTowar); }
    void PotwierdzPozycje() override { m_o.btnPotwierdzPozClick(m_o.btnPotwierdzPoz); }
    void WczytajWaluty() override { m_o.WczytajWaluty(); }

private:
    TForm_MainFaktury& m_o;
};

class PokojEdytora : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        o.TabSheet1 = o.BudujWystaw();
        m_edytor = std::make_unique<EdytorDokumentu>(o);
        o.Uslugi().edytor = m_edytor.get();
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        if (zakladka != 0)
            return;
        // What the tab shows, given back after its lists are refilled.
        const QString sprzedawca = o.CB_Sprzedawcy->currentText(),
                      kontrahent = o.CB_Kontrahenci->currentText(), towar = o.CB_Towary->currentText(),
                      grupaT = o.CB_Grupy_T->currentText(), grupaK = o.CB_Grupy_K->currentText(),
                      numer = o.ED_NrFaktury->text(), miejsce = o.ED_MiejscWyst->text();
        auto ustawTekst = [](QComboBox* c, const QString& t) {
            if (c->isEditable())
                c->setEditText(t);
            else
                c->setCurrentIndex(c->findText(t));
        };
        o.WczytajSprzedawcow(o.CB_Sprzedawcy);
        o.WczytajGrupyKontrahentow(o.CB_Grupy_K);
        o.WczytajGrupyTowarow(o.CB_Grupy_T);
        o.WczytajKontrahentow(o.CB_Kontrahenci);
        o.WczytajTowary(o.CB_Towary);
        ustawTekst(o.CB_Sprzedawcy, sprzedawca);
        ustawTekst(o.CB_Kontrahenci, kontrahent);
        ustawTekst(o.CB_Towary, towar);
        ustawTekst(o.CB_Grupy_T, grupaT);
        ustawTekst(o.CB_Grupy_K, grupaK);
        o.CB_SprzedawcyChange(o.CB_Sprzedawcy);
        o.ED_NrFaktury->setText(numer);
        // A stored document keeps the place it was issued in: saved unchanged, it must not change.
        if (o.flaga_wydruku)
            o.ED_MiejscWyst->setText(miejsce);
        if (o.CB_Towary->isVisible() && o.CB_Towary->isEnabled())
            o.CB_Towary->setFocus();
        o.dialog_szukania = true;
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.WczytajWaluty();
            o.DateTimePicker1->setDate(QDate::currentDate());
            o.DateTimePicker2->setDate(QDate::currentDate());
            o.DateTimePicker3->setDate(QDate::currentDate());
            break;
        case Etap::PoWczytaniuUstawien:
            if (o.Engine)
                o.CB_FormaPlChange(o.CB_FormaPl);
            break;
        case Etap::PoOtwarciuBazyLokalnej:
            o.AktNumeracje();
            break;
        case Etap::PoPokazaniu:
            o.PodpowiedziUwag();
            break;
        case Etap::PoPolaczeniu:
            PoPolaczeniu(o);
            break;
        case Etap::PoZmianieNumeracji:
            o.DateTimePicker1Change(o.DateTimePicker1);
            break;
        case Etap::PoZmianiePrecyzji:
            o.btnPotwierdzPozClick(nullptr);
            break;
        }
    }

    bool ZgodaNaZamkniecie(TForm_MainFaktury& o) override { return o.ZapytajOZapisie(); }

private:
    static void PoPolaczeniu(TForm_MainFaktury& o)
    {
        // Sellers, with the remembered one.
        o.WczytajSprzedawcow(o.CB_Sprzedawcy);
        o.CB_Sprzedawcy->setEditText(o.domyslny_sprzedawca);
        o.CB_SprzedawcyChange(o.CB_Sprzedawcy);

        // Group filters.
        for (QComboBox* c : {o.CB_Grupy_K, o.CB_Grupy_T}) {
            if (c->isEditable())
                c->setEditText(kontrolki::WszystkieGrupy);
            else
                c->setCurrentIndex(c->findText(kontrolki::WszystkieGrupy));
        }
        o.WczytajGrupyKontrahentow(o.CB_Grupy_K);
        o.WczytajGrupyTowarow(o.CB_Grupy_T);

        // Contractors with the favourite one, and the KPiR events.
        o.WczytajKontrahentow(o.CB_Kontrahenci);
        o.WczytajZdarzenia(o.Zdarzenie);
        o.CB_Kontrahenci->setEditText(edytor::UlubionyIstniejacy(o));
        o.CB_KontrahenciChange(o.CB_Kontrahenci);

        // Goods with the favourite one.
        o.WczytajTowary(o.CB_Towary);
        o.CB_Towary->setEditText(UlubionyTowar);

        // A new document.
        o.btnNowaClick(nullptr);
    }

private:
    std::unique_ptr<EdytorDokumentu> m_edytor;
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojEdytora()
{
    return std::make_unique<PokojEdytora>();
}
