// Kind and series of the document on the "Wystaw" tab.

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
#include "shell/IRejestry.h"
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

// ================================================================= kind and
// series

void TTabWystaw::CB_Rodzaj_TmpChange(QObject* Sender)
{
    // The labels are read from CB_Rodzaj_Tmp, which already shows the new choice, so they can be
    // set before CB_Rodzaj follows it.
    UstawEtykietyRodzaju();
    // The two combos are matched by text, not by index. A text that CB_Rodzaj lacks gives -1 and
    // leaves it with no selection.
    CB_Rodzaj->setCurrentIndex(CB_Rodzaj->findText(CB_Rodzaj_Tmp->currentText()));
    CB_RodzajChange(Sender);
}

// Applies the kind held in CB_Rodzaj: aligns CB_Rodzaj_Tmp, then settles the number, the due date
// and the paid box. With the pro forma box ticked it stops after aligning the combos, so none of
// those change and the kind is not remembered in the settings.
void TTabWystaw::CB_RodzajChange(QObject*)
{
    // 1.
    if (!Polaczony(m_okno))
        return;
    // 2.
    const QString rodzaj = CB_Rodzaj->currentText();
    if (rodzaj != CB_Rodzaj_Tmp->currentText())
        CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(rodzaj));
    // 3.
    if (checkProforma->isChecked())
        return;
    // 4.
    if (rodzaj == QLatin1String(RodzajZaliczkowa)) {
        // A new chain, a further advance or the final settlement: the dialog copies
        // a chosen invoice in.
        try {
            // The dialog is created at the first advance and reused afterwards, owned by this tab.
            // Whatever it throws is swallowed, so the numbering below still runs.
            if (!frDlgWbrFktZaliczkowa)
                frDlgWbrFktZaliczkowa = new TfrDlgWbrFktZaliczkowa(this);
            frDlgWbrFktZaliczkowa->exec();
        } catch (...) {
        }
        try {
            if (!m_okno.Engine->Sprzedawcy->isActive())
                m_okno.Engine->Sprzedawcy->open();
            UstawNumeracje(true);
        } catch (const std::exception& e) {
            // The error is reported but not passed on, so the number is still shown below.
            ObslugaWyjatku(&m_okno, QStringLiteral("CB_RodzajChange()"), e, true);
        }
        PokazNumer(OperacjaNumeru::WyborRodzaju, false);
    } else if (rodzaj != QLatin1String("faktura exportowa")) {
        // An export invoice takes neither branch, so its number is not touched here.
        PokazNumer(OperacjaNumeru::WyborRodzaju, false);
    }
    if (rodzaj != QLatin1String(RodzajZaliczkowa))
        ED_Wplacono2->setVisible(false);
    // The document's own due date, from its term and issue date as its save stores it, never the one the
    // editor showed for the document before; a stored document opened keeps the date it was stored with.
    if (!flaga_wydruku)
        CB_TerminPlChange(CB_Rodzaj);
    // 5.-6.
    try {
        // An advance always counts as paid. Other kinds take the stored default, or unticked when
        // the settings have none.
        if (rodzaj == QLatin1String(RodzajZaliczkowa))
            checkWplacono->setChecked(true);
        else
            checkWplacono->setChecked(
                k7::IniFile(PlikUstawien())
                    .readBool(QStringLiteral("ADMIN"), QStringLiteral("checkWplacono"), false));
        // The kind is remembered as an index, so reordering the items of CB_Rodzaj would change
        // what a stored value means.
        k7::IniFile(PlikUstawien())
            .writeInteger(QStringLiteral("MainForm"), QStringLiteral("CB_Rodzaj"), CB_Rodzaj->currentIndex());
    } catch (...) {
    }
}

// Handles both ticking and unticking; other methods also call it directly after they set the box
// or change the seller, so it relies on the box's state and not on the sender.
void TTabWystaw::checkProformaClick(QObject*)
{
    // 1.
    k7::db::Table& F = *m_okno.Engine->Faktury_proforma;
    if (!F.isActive())
        F.open();
    // When the number in the editor belongs to a stored pro forma, its kind is taken over; RODZAJ
    // holds the index in CB_Rodzaj. The flag cleared here is set again by PozycjeIPlatnosc when
    // OtworzDokument loads a pro forma.
    if (F.locate(QStringLiteral("NR_F_PROFORMA"), ED_NrFaktury->text())) {
        const int r = F.fieldByName(QStringLiteral("RODZAJ"))->asInteger();
        CB_Rodzaj->setCurrentIndex(r);
        CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(CB_Rodzaj->currentText()));
        flaga_wydruku = false;
    }
    // 2.
    UstawNumeracje(false);
    // 3.
    PokazNumer(checkProforma->isChecked() ? OperacjaNumeru::ProformaZaznaczona
                                          : OperacjaNumeru::ProformaOdznaczona,
               false);
}

void TTabWystaw::UstawEtykietyRodzaju()
{
    // CB_Rodzaj_Tmp must already hold the new kind when this runs. A purchase invoice swaps the
    // two party captions, because there the contractor is the one who sells.
    const bool zakup = CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZakupowa);
    lblSprzedawcy->setText(zakup ? QStringLiteral("Kontrahent") : QStringLiteral("Sprzedawca"));
    lblKontrahenci->setText(zakup ? QStringLiteral("Sprzedawca") : QStringLiteral("Kontrahent"));
    lblZamowienie->setText(zakup ? QStringLiteral("Numer dokumentu") : QStringLiteral("Zamówienie"));
    // A purchase invoice is the other party's document, so preview, printing and PDF are switched
    // off for it.
    for (QToolButton* b : {btnPodglad, btnDrukujSmall, sbtnDrukujPDF})
        b->setEnabled(!zakup);
    Zdarzenie->setCurrentIndex(Zdarzenie->findText(
        m_okno.Uslugi().rejestry ? m_okno.Uslugi().rejestry->DomyslneZdarzenie(zakup) : QString()));
    // Column 14 is preselected for a purchase and 07 for every other kind, replacing whatever was
    // selected before.
    Kolumna->setCurrentIndex(Kolumna->findText(zakup ? QStringLiteral("14") : QStringLiteral("07")));
}
