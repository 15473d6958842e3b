#include "reference/PokojKartotek.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "shell/MainFaktury.h"

namespace {

class PokojKartotek : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        o.TabSheet3 = o.BudujSprzedawcy();
        o.TabSheet4 = o.BudujKontrahenci();
        o.TabSheet5 = o.BudujTowary();
    }

    void Polacz(TForm_MainFaktury& o) override
    {
        TForm_MainFaktury* w = &o;
        QObject::connect(o.checkKolor, &QCheckBox::toggled, w, [w] { w->checkKolorClick(w->checkKolor); });
        QObject::connect(o.chkNaglowek, &QCheckBox::toggled, o.edtNaglowek, &QWidget::setEnabled);
        QObject::connect(o.chkNaglowek1, &QCheckBox::toggled, o.edtNaglowek1, &QWidget::setEnabled);
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        switch (zakladka) {
        case 4: {
            o.WczytajTowary(o.cbUlubionyTowar);
            o.cbUlubionyTowar->insertItem(0, QStringLiteral("<brak>"));
            o.cbUlubionyTowar->setEditText(UlubionyTowar);
            const bool magazyn = o.checkMagazyn->isChecked();
            o.DBGrid_Magazyn->setVisible(magazyn);
            o.DBGrid_Towary->setVisible(!magazyn);
            o.checkKolor->setVisible(magazyn);
            TDBGrid* siatka = magazyn ? o.DBGrid_Magazyn : o.DBGrid_Towary;
            if (siatka->isVisible() && siatka->isEnabled())
                siatka->setFocus();
            o.dialog_szukania = true;
            o.checkKolorClick(o.checkKolor);
            break;
        }
        case 3:
            o.WczytajKontrahentow(o.cbUlubionyKontrahent);
            o.cbUlubionyKontrahent->insertItem(0, QStringLiteral("<brak>"));
            o.cbUlubionyKontrahent->setEditText(UlubionyKontrahent);
            if (o.DBGrid_Kontrahenci->isVisible() && o.DBGrid_Kontrahenci->isEnabled())
                o.DBGrid_Kontrahenci->setFocus();
            o.dialog_szukania = true;
            break;
        case 2:
            if (o.DBGrid_Sprzedawcy->isVisible() && o.DBGrid_Sprzedawcy->isEnabled())
                o.DBGrid_Sprzedawcy->setFocus();
            o.dialog_szukania = true;
            break;
        default:
            break;
        }
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        TForm_MainFaktury* w = &o;
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.DBGrid_Sprzedawcy->setDataSource(o.Engine->DS_LSprzedawcy);
            o.DBGrid_Kontrahenci->setDataSource(o.Engine->DS_LKontrahenci);
            o.DBGrid_Towary->setDataSource(o.Engine->DS_LTowary);
            o.DBGrid_Magazyn->setDataSource(o.Engine->DS_LTowary);
            break;
        case Etap::PoPokazaniu:
            o.Engine->L_Sprzedawcy->setAfterScroll(
                [w](k7::db::DataSet& ds) { w->LSprzedawcyAfterScroll(&ds); });
            o.Engine->L_Kontrahenci->setAfterScroll(
                [w](k7::db::DataSet& ds) { w->LKontrahenciAfterScroll(&ds); });
            o.Engine->L_Towary->setAfterScroll([w](k7::db::DataSet& ds) { w->LTowaryAfterScroll(&ds); });
            break;
        case Etap::PoPolaczeniu:
            o.DBGrid_TowaryTitleClick(o.checkMagazyn->isChecked() ? o.DBGrid_Magazyn : o.DBGrid_Towary, 0);
            o.DBGrid_KontrahenciTitleClick(0);
            o.DBGrid_SprzedawcyTitleClick(0);
            break;
        default:
            break;
        }
    }
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojKartotek()
{
    return std::make_unique<PokojKartotek>();
}
