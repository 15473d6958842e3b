// The main window's after-connect start: the point at which a freshly connected program becomes
// ready for work. It runs each time the scratch connection passes from closed to open.

#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "shell/MainFaktury.h"
#include "shell/OknoAktualizacji.h"

#include <QTimer>

void TForm_MainFaktury::connected(k7::db::Connection*)
{
    ++licznik_polaczen;
    // 1.
    SetStatusPanel(0, QStringLiteral("Status połączenia: ok"));

    // 2. Schema upgrade (handles its own failures). A database it left below the current version has
    // been told about (or the user chose to end the program there); no session opens on it, since its
    // saves would fail, and the window closes, whichever connect (the start's, the connection dialog's)
    // ran the upgrade.
    // The upgrade of a local database copies the file while no attachment holds it: the catalogue's
    // connection to it opens again on its next use. A pass with steps to run shows its window from its
    // first report until it ends.
    Engine->ibdbBaza->close();
    int wersja = -1;
    {
        const PostepAktualizacjiWOknie postep(std::move(m_zapowiedzAktualizacji));
        wersja = AktualizujBaze(*Engine->DB, *Engine->DB2, *Engine->update_db, PlikUstawien());
    }
    m_bazaNieaktualna = wersja >= 0 && wersja < AktualnaWersjaBazy;
    if (m_bazaNieaktualna) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }

    // 3. Every table of the data module that is not open yet, in the module's order.
    for (k7::db::Table* t : Engine->Tabele())
        if (!t->isActive())
            t->open();

    // 4.-10. The rooms: the editor's lists and a new document, a new KPiR entry, the lists' order.
    Przekaz(TPokoj::Etap::PoPolaczeniu);
}

void TForm_MainFaktury::PrzejmijZapowiedzAktualizacji(std::unique_ptr<TOknoAktualizacji> okno)
{
    m_zapowiedzAktualizacji = std::move(okno);
}
