// Seller, contractor and goods of the "Wystaw" tab.

#include "editor/PomocnikiEdytora.h"
#include "editor/TabWystaw.h"

#include "common/RodzajeDokumentow.h"
#include "data/Numeracja.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/Platnosci.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/Wyliczenia.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "shell/IKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

using k7::db::DataSetState;
using k7::db::LocateOption;
using namespace edytor;
using namespace kontrolki;

// ================================================================= seller,
// contractor, goods

void TTabWystaw::CB_SprzedawcyChange(QObject*)
{
    // A purchase invoice leaves here at once, so neither the default seller nor the number changes
    // for it.
    try {
        // 1.
        if (CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZakupowa))
            return;
        // 2.-3.
        domyslny_sprzedawca = CB_Sprzedawcy->currentText();
        k7::db::Table& S = *m_okno.Engine->Sprzedawcy;
        // This moves the cursor of the shared Sprzedawcy table, and every field read below comes
        // from the row it stands on, so nothing may move it in between.
        S.locate(QStringLiteral("IDENT"), domyslny_sprzedawca, LocateOption::PartialKey);
        // 4.-5.
        ED_MiejscWyst->setText(m_okno.Uslugi().ustawienia->Ustawienia().miejsceAlternatywne
                                   ? m_okno.Uslugi().ustawienia->Ustawienia().miejsceWystawienia
                                   : S.fieldByName(QStringLiteral("MIEJSCOWOSC"))->asString());
        ED_ImieNazwS->setText(S.fieldByName(QStringLiteral("NAZWISKO"))->asString());
        CB_Sprzedawcy->setToolTip(S.fieldByName(QStringLiteral("FIRMA"))->asString());
        // 6.
        m_okno.Engine->Numeracje->locate(QStringLiteral("ID_NUMERACJI"),
                                         S.fieldByName(QStringLiteral("ID_NUMERACJI"))->value());
        // The seller's own numbering row has to be selected before the number is shown.
        // WczytajFakture relies on the same row later, when it takes the format and counter for a
        // copy from Numeracje.
        PokazNumer(OperacjaNumeru::WyborSprzedawcy, true);
        // The number has just been shown for a choice of seller; with the pro forma box ticked it
        // is worked out again as a pro forma number, which therefore has to come last.
        if (checkProforma->isChecked())
            checkProformaClick(CB_Sprzedawcy);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("CB_SprzedawcyChange()"), e, true);
    }
}

void TTabWystaw::CB_Grupy_KChange(QObject*)
{
    try {
        k7::db::Table& G = *m_okno.Engine->GrupyK;
        // An unknown group keeps the old tooltip, yet the contractor list below is reloaded either
        // way.
        if (G.locate(QStringLiteral("IDENT"), CB_Grupy_K->currentText(), LocateOption::PartialKey))
            CB_Grupy_K->setToolTip(G.fieldByName(QStringLiteral("OPIS"))->asString());
        WczytajKontrahentow(CB_Kontrahenci);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("CB_GrupaChange()"), e, true);
    }
}

void TTabWystaw::CB_Grupy_TChange(QObject*)
{
    try {
        k7::db::Table& G = *m_okno.Engine->GrupyT;
        if (G.locate(QStringLiteral("IDENT"), CB_Grupy_T->currentText(), LocateOption::PartialKey))
            CB_Grupy_T->setToolTip(G.fieldByName(QStringLiteral("OPIS"))->asString());
        // Reloaded even when the group was not found, as with the contractors.
        WczytajTowary(CB_Towary);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("CB_Grupy_TChange()"), e, true);
    }
}

// Brings the chosen contractor's defaults into the document: person, notes, payment, kind,
// currency and discount. When a stored document is opened, Strony calls this before the header is
// copied in, so the stored values then overwrite these defaults. Keep that order, or opening an
// old document would show the contractor's present terms.
void TTabWystaw::CB_KontrahenciChange(QObject*)
{
    try {
        // 1.
        if (CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZakupowa)) {
            try {
                // For a purchase only the number is refreshed, and a failure to do so is ignored;
                // no defaults or discounts are applied.
                PokazNumer(OperacjaNumeru::WyborKontrahenta, true);
            } catch (...) {
            }
            return;
        }
        // 2.
        k7::db::Table& K = *m_okno.Engine->Kontrahenci;
        // Letter case is ignored, but the whole identifier must match. Without a match the editor
        // keeps its present values, including the discount on its lines.
        if (!K.locate(QStringLiteral("IDENT"), CB_Kontrahenci->currentText(), LocateOption::CaseInsensitive))
            return;
        // 3.
        ED_ImieNazwK->setText(K.fieldByName(QStringLiteral("NAZWISKO"))->asString());
        CB_Kontrahenci->setToolTip(K.fieldByName(QStringLiteral("FIRMA"))->asString());
        if (m_okno.Uslugi().ustawienia->Ustawienia().uwagiKontrahenta)
            ED_Uwagi->setText(K.fieldByName(QStringLiteral("UWAGI"))->asString());
        // 4. A failure here skips the remaining defaults.
        try {
            const QString forma = K.fieldByName(QStringLiteral("FORMA"))->asString();
            // An empty field means the contractor has no such default, and the editor's choice
            // stays. The same holds for the term, kind and currency below.
            if (!forma.isEmpty()) {
                CB_FormaPl->setCurrentIndex(CB_FormaPl->findText(forma));
                CB_FormaPlChange(CB_FormaPl);
            }
            const QString termin = K.fieldByName(QStringLiteral("TERMIN"))->asString();
            if (!termin.isEmpty()) {
                wybierzTekst(CB_TerminPl, termin);
                // The handler is called directly so that what depends on the term is updated along
                // with the text.
                CB_TerminPlChange(CB_TerminPl);
            }
            const QString rodzaj = K.fieldByName(QStringLiteral("RODZAJ"))->asString();
            // Setting the kind runs the whole chain through CB_RodzajChange, so a contractor whose
            // default is an advance invoice can bring up the advance dialog from here. An
            // exception that escapes it skips the currency but not the discount.
            if (!rodzaj.isEmpty()) {
                CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(rodzaj));
                CB_Rodzaj_TmpChange(CB_Rodzaj_Tmp);
            }
            const QString waluta = K.fieldByName(QStringLiteral("WALUTA"))->asString();
            // A default the rate table lacks leaves the currency as it is rather than none at all.
            if (!waluta.isEmpty() && CB_Waluta->findText(waluta) >= 0) {
                CB_Waluta->setCurrentIndex(CB_Waluta->findText(waluta));
                CB_WalutaChange(CB_Waluta);
            }
        } catch (...) {
        }
        // 5.
        const QString r = K.fieldByName(QStringLiteral("RABAT"))->asString();
        // An empty or zero field resets the discount to 0, so the previous contractor's discount
        // does not carry over.
        rabat = !r.isEmpty() && TekstNaCalkowita(r) != 0 ? TekstNaCalkowita(r) : 0;
        // 6.
        k7::db::Table& P = *m_okno.Engine->pozycje;
        if (!P.isActive())
            P.open();
        // A line still being edited is posted first, so that its entries are kept before the loop
        // moves through the table.
        if (Edytowany(&P))
            P.post();
        // Every working line gets the contractor's percentage, including lines whose discount was
        // entered by hand.
        for (P.first(); !P.eof(); P.next()) {
            P.edit();
            P.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(rabat);
            P.post();
        }
        // 7.
        btnPotwierdzPozClick(CB_Kontrahenci);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("CB_KontrahenciChange()"), e, true);
    }
}

void TTabWystaw::CB_TowaryChange(QObject*)
{
    k7::db::Table& T = *m_okno.Engine->Towary;
    if (!T.locate(QStringLiteral("IDENT"), CB_Towary->currentText(), LocateOption::PartialKey))
        return;
    // The tooltip joins the name, three spaces and the gross price. With a display precision of 2,
    // a price of 12.5 is shown with two decimal places.
    CB_Towary->setToolTip(T.fieldByName(QStringLiteral("NAZWA"))->asString() + QStringLiteral("   ") +
                          k7::floatToStrF(T.fieldByName(QStringLiteral("BRUTTO"))->asFloat(),
                                          k7::FloatFormat::Fixed, 15,
                                          m_okno.Uslugi().ustawienia->Ustawienia().precyzjaWyswietlania));
}

void TTabWystaw::SpeedButton4Click(QObject*)
{
    // EdytujSprzedawce takes no argument, so the row is selected in the table beforehand; if the
    // identifier is not found, no card is opened.
    if (m_okno.Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText()))
        m_okno.Uslugi().kartoteki->EdytujSprzedawce();
}

void TTabWystaw::SpeedButton3Click(QObject*)
{
    // Unlike CB_KontrahenciChange, this search does not ask for letter case to be ignored.
    if (m_okno.Engine->Kontrahenci->locate(QStringLiteral("IDENT"), CB_Kontrahenci->currentText()))
        m_okno.Uslugi().kartoteki->EdytujKontrahenta();
}

void TTabWystaw::SpeedButton2Click(QObject*)
{
    // Goods are looked up in L_Towary and not in Towary, which CB_TowaryChange uses, so that
    // table's cursor stays put. L_Towary may still be closed and must be opened before the search.
    if (!m_okno.Engine->L_Towary->isActive())
        m_okno.Engine->L_Towary->open();
    if (m_okno.Engine->L_Towary->locate(QStringLiteral("IDENT"), CB_Towary->currentText()))
        m_okno.Uslugi().kartoteki->EdytujTowar();
}

void TTabWystaw::btnNIPClick(QObject*)
{
    // The search returns nothing to this handler, so the contractor combo is not changed here.
    m_okno.Uslugi().kartoteki->SzukajKontrahenta();
}

void TTabWystaw::SpeedButton47Click(QObject*)
{
    m_okno.Uslugi().kartoteki->SzukajTowaru();
}
