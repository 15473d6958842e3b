// Pick lists of sellers, contractors, goods, groups and KPiR events: filled by the rooms of several tabs.

#include "editor/TabWystaw.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"

using namespace kontrolki;

// ================================================================= pick lists

void TTabWystaw::WczytajSprzedawcow(QComboBox* lista)
{
    // Without an engine or an open connection the list stays as it was, not emptied. The other
    // loaders here follow the same rule.
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    try {
        // Taken before clear(), since the list passed in may be CB_Sprzedawcy itself and its text
        // would then be gone.
        const QString poprzedni = CB_Sprzedawcy->currentText();
        lista->clear();
        lista->setEditText(QString());
        k7::db::Query& Q = *m_okno.Engine->Q_Sprzedawcy;
        // The query object belongs to the engine and may still be open from an earlier fill, so it
        // is closed before its SQL changes.
        Q.close();
        Q.setSql(QStringLiteral("SELECT * FROM SPRZEDAWCY ORDER BY lower(IDENT)"));
        Q.open();
        for (Q.first(); !Q.eof(); Q.next())
            lista->addItem(Q.fieldByName(QStringLiteral("IDENT"))->asString());
        // Adding the first item to an empty combo box selects it; the reset keeps the first seller
        // from looking like a choice.
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
        // Puts the sellers table back on the seller that was shown before, because UstawNumeracje
        // and ZmienNumer read the numbering from its current row.
        m_okno.Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), poprzedni);
    } catch (const std::exception& e) {
        // Errors are handled here, whereas the loaders below have no handler and let them pass to
        // their caller.
        ObslugaWyjatku(&m_okno, QStringLiteral("WczytajSprzedawcow()"), e, true);
    }
}

namespace {

// Rebuilds a group list with the entry for all groups on top, then hands the earlier text to
// wybierzTekst to select again. The refresh picks up groups stored since the table was last read.
void WypelnijGrupami(QComboBox* lista, k7::db::Table& grupy)
{
    const QString tekst = lista->currentText();
    lista->clear();
    lista->addItem(WszystkieGrupy);
    grupy.refresh();
    for (grupy.first(); !grupy.eof(); grupy.next())
        lista->addItem(grupy.fieldByName(QStringLiteral("IDENT"))->asString());
    wybierzTekst(lista, tekst);
}

// Expects a closed query with its SQL and parameters already set. It shows the first result
// column, so with SELECT * the order of the table's columns decides what appears. The list ends
// with nothing selected.
void WypelnijZapytaniem(QComboBox* lista, k7::db::Query& Q)
{
    lista->clear();
    Q.open();
    for (Q.first(); !Q.eof(); Q.next())
        lista->addItem(Q.field(0)->asString());
    // The list keeps its items sorted.
    lista->model()->sort(0);
    lista->setCurrentIndex(-1);
    lista->setEditText(QString());
}

} // namespace

void TTabWystaw::WczytajGrupyKontrahentow(QComboBox* lista)
{
    if (m_okno.Engine && m_okno.Engine->DB->isConnected())
        WypelnijGrupami(lista, *m_okno.Engine->GrupyK);
}

void TTabWystaw::WczytajGrupyTowarow(QComboBox* lista)
{
    if (m_okno.Engine && m_okno.Engine->DB->isConnected())
        WypelnijGrupami(lista, *m_okno.Engine->GrupyT);
}

// Works like WypelnijGrupami but without the entry for all groups, as an event is a value and not
// a filter.
void TTabWystaw::WczytajZdarzenia(QComboBox* lista)
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    const QString tekst = lista->currentText();
    lista->clear();
    k7::db::Table& Z = *m_okno.Engine->Zdarzenia;
    Z.refresh();
    for (Z.first(); !Z.eof(); Z.next())
        lista->addItem(Z.fieldByName(QStringLiteral("IDENT"))->asString());
    wybierzTekst(lista, tekst);
}

void TTabWystaw::WczytajKontrahentow(QComboBox* lista)
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    k7::db::Query& Q = *m_okno.Engine->Q_Grupy_Kontr;
    Q.close();
    // The group always comes from this tab's list, even when the list being filled belongs to
    // another tab.
    const QString grupa = CB_Grupy_K->currentText();
    if (grupa.isEmpty() || grupa == WszystkieGrupy) {
        // A row whose USUNIETY is NULL does not satisfy <>1 in SQL, so it is left out as well.
        Q.setSql(QStringLiteral("SELECT * FROM KONTRAHENCI WHERE USUNIETY<>1 ORDER BY IDENT"));
    } else {
        // The group is a value, not SQL; and only contractors that are not hidden
        // are offered.
        Q.setSql(
            QStringLiteral("SELECT DISTINCT GRUPY_KONTR.ID_KONTRAHENTA FROM GRUPY_KONTR JOIN KONTRAHENCI ON "
                           "KONTRAHENCI.IDENT = GRUPY_KONTR.ID_KONTRAHENTA WHERE GRUPY_KONTR.ID_GRUPY = "
                           ":GRUPA AND KONTRAHENCI.USUNIETY<>1 ORDER BY GRUPY_KONTR.ID_KONTRAHENTA"));
        Q.paramByName(QStringLiteral("GRUPA"))->setAsString(grupa);
    }
    WypelnijZapytaniem(lista, Q);
}

void TTabWystaw::WczytajTowary(QComboBox* lista)
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    k7::db::Query& Q = *m_okno.Engine->Q_Grupy_Towary;
    Q.close();
    const QString grupa = CB_Grupy_T->currentText();
    if (grupa.isEmpty() || grupa == WszystkieGrupy) {
        // No ORDER BY is needed, because WypelnijZapytaniem sorts the items after loading.
        Q.setSql(QStringLiteral("SELECT * FROM TOWARY"));
    } else {
        // DISTINCT lists an item once even if it is linked to the group twice.
        Q.setSql(
            QStringLiteral("SELECT DISTINCT GRUPY_TOWARY.ID_TOWARU FROM GRUPY_TOWARY JOIN TOWARY ON "
                           "TOWARY.IDENT = GRUPY_TOWARY.ID_TOWARU WHERE GRUPY_TOWARY.ID_GRUPY = :GRUPA"));
        Q.paramByName(QStringLiteral("GRUPA"))->setAsString(grupa);
    }
    WypelnijZapytaniem(lista, Q);
}
