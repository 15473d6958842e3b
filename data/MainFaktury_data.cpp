// The main window's after-connect start: the point at which a freshly connected program becomes
// ready for work. It runs each time the scratch connection passes from closed to open.

#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "shell/MainFaktury.h"

void TForm_MainFaktury::connected(k7::db::Connection*)
{
    ++licznik_polaczen;
    // 1.
    SetStatusPanel(0, QStringLiteral("Status połączenia: ok"));

    // 2. Schema upgrade (handles its own failures).
    AktualizujBaze(*Engine->DB, *Engine->DB2, *Engine->update_db, PlikUstawien());

    // 3. Every table of the data module that is not open yet, in the module's order.
    for (k7::db::Table* t : Engine->Tabele())
        if (!t->isActive())
            t->open();

    // 4. Sellers, with the remembered one.
    WczytajSprzedawcow(CB_Sprzedawcy);
    CB_Sprzedawcy->setEditText(domyslny_sprzedawca);
    CB_SprzedawcyChange(CB_Sprzedawcy);

    // 5. Group filters.
    const QString wszyscy = QStringLiteral("-- wszyscy --");
    for (QComboBox* c : {CB_Grupy_K, CB_Grupy_T}) {
        if (c->isEditable())
            c->setEditText(wszyscy);
        else
            c->setCurrentIndex(c->findText(wszyscy));
    }
    WczytajGrupyKontrahentow(CB_Grupy_K);
    WczytajGrupyTowarow(CB_Grupy_T);

    // 6. Contractors with the favourite one, and the KPiR events.
    WczytajKontrahentow(CB_Kontrahenci);
    WczytajZdarzenia(Zdarzenie);
    CB_Kontrahenci->setEditText(UlubionyKontrahent);
    CB_KontrahenciChange(CB_Kontrahenci);

    // 7. Goods with the favourite one.
    WczytajTowary(CB_Towary);
    CB_Towary->setEditText(UlubionyTowar);

    // 8.-9. A new document and a new KPiR entry.
    btnNowaClick(nullptr);
    SpeedButton55Click(nullptr);

    // 10. The lists in their starting order.
    DBGrid_TowaryTitleClick(checkMagazyn->isChecked() ? DBGrid_Magazyn : DBGrid_Towary, 0);
    DBGrid_KontrahenciTitleClick(0);
    DBGrid_SprzedawcyTitleClick(0);
    dbgrdFaktury0TitleClick(1);
    dbgrdFaktury1TitleClick(0);
    dbgrdKalvento2TitleClick(0);
    dbgrdKalvento3TitleClick(0);
    dbgrdFaktury4TitleClick(0);
}
