// The list buttons of the reference tabs: the contractor, debtor, seller and goods lists, each shown in
// a preview from which the user prints it.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/Events.h"
#include "reports/PodgladRaportu.h"
#include "reports/QR_Listy.h"
#include "reports/TabRejestry.h"
#include "shell/IKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QDate>
#include <QToolButton>

void TTabRejestry::PolaczListyKartotek()
{
    if (m_okno.Uslugi().kartoteki)
        m_okno.Uslugi().kartoteki->PolaczZestawienia(
            {[this] { pnZestawienieKontrahentowClick(nullptr); }, [this] { btnDluznicyClick(nullptr); },
             [this] { btnZestawienieClick(nullptr); }, [this] { pnZestawienieTowarowClick(nullptr); }});
}

void TTabRejestry::pnZestawienieKontrahentowClick(QObject*)
{
    if (!m_okno.Engine)
        return;
    TQR_Kontrahenci& lista = UtworzRaz(QR_Kontrahenci, m_okno);
    OtwartyPodglad podglad(m_okno);
    // A counting pass first, so that even the first run numbers its pages "n/N"; nothing is reported.
    try {
        lista.liczbaStron = lista.QuickRep1.prepare();
    } catch (...) {
        return;
    }
    try {
        lista.QuickRep1.preview();
    } catch (...) {
    }
}

void TTabRejestry::btnDluznicyClick(QObject*)
{
    if (!m_okno.Engine)
        return;
    k7::db::Query& dluznicy = *m_okno.Engine->Dluznicy;
    try {
        dluznicy.close();
        // Each contractor's documents past their payment date with something still due (cash receipts
        // taken off): how many, their net after corrections and what is due, in złoty.
        dluznicy.setSql(QStringLiteral(
            "SELECT K.IDENT, K.FIRMA, SUM(N.NETTO_ZL) AS SUMA, SUM(N.POZOSTALO_KP_ZL) AS POZOSTALO, "
            "COUNT(*) AS ILOSC FROM V_NALEZNOSCI N JOIN KONTRAHENCI K ON K.IDENT = N.ID_KONTRAHENTA "
            "WHERE N.POZOSTALO_KP >= 0.005 AND N.DATA_PL < :DZIS GROUP BY K.IDENT, K.FIRMA"));
        dluznicy.paramByName(QStringLiteral("DZIS"))->setValue(QDate::currentDate());
        dluznicy.open();
        TQR_Kontrahenci_Dluznicy& lista = UtworzRaz(QR_Kontrahenci_Dluznicy, m_okno);
        OtwartyPodglad podglad(m_okno);
        lista.QuickRep1.preview();
    } catch (...) {
    }
    dluznicy.close();
}

void TTabRejestry::btnZestawienieClick(QObject*)
{
    if (!m_okno.Engine)
        return;
    try {
        TQR_Sprzedawcy& lista = UtworzRaz(QR_Sprzedawcy, m_okno);
        OtwartyPodglad podglad(m_okno);
        lista.QuickRep1.preview();
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnZestawienieClick()"), e, true);
    }
}

void TTabRejestry::pnZestawienieTowarowClick(QObject*)
{
    if (!m_okno.Engine)
        return;
    try {
        OtwartyPodglad podglad(m_okno);
        if (m_okno.Uslugi().ustawienia->Ustawienia().wersjaMagazynowa)
            UtworzRaz(QR_Towary_Magazyn, m_okno).QuickRep1.preview();
        else
            UtworzRaz(QR_Towary, m_okno).QuickRep1.preview();
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("pnZestawienieTowarowClick()"), e, true);
    }
}
