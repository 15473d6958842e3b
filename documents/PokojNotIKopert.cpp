#include "documents/PokojNotIKopert.h"

#include "data/DB_Engine_FireBird.h"
#include "documents/DrukDokumentow.h"
#include "documents/KP.h"
#include "documents/Kasa.h"
#include "documents/Wezwanie.h"
#include "documents/Wydanie.h"
#include "documents/archnksg.h"
#include "documents/kop_format.h"
#include "documents/nksg.h"
#include "platform/dataset/Query.h"
#include "platform/report/ReportFiles.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "printouts/PlikPdf.h"
#include "shell/MainFaktury.h"

#include <QToolButton>

PokojNotIKopert::PokojNotIKopert() = default;

PokojNotIKopert::~PokojNotIKopert() = default;

void PokojNotIKopert::Buduj(TForm_MainFaktury& okno)
{
    m_okno = &okno;
    okno.Uslugi().dokumenty = this;
}

void PokojNotIKopert::Polacz(TForm_MainFaktury& okno)
{
    k7::onClick(okno.SpeedButton6, &okno, [this] { Koperta(); });
}

void PokojNotIKopert::Zwolnij(TForm_MainFaktury& okno)
{
    m_kp.reset();
    // The accounting notes' editor and archive, made on first use as the window's children, read the data
    // module's tables: they go before it.
    delete okno.findChild<Tnotaksg*>(QString(), Qt::FindDirectChildrenOnly);
    delete okno.findChild<Tarch_nksg*>(QString(), Qt::FindDirectChildrenOnly);
    if (okno.Uslugi().dokumenty == this)
        okno.Uslugi().dokumenty = nullptr;
}

TQR_KP& PokojNotIKopert::WydrukKP()
{
    if (!m_kp)
        m_kp = std::make_unique<TQR_KP>();
    return *m_kp;
}

// With the basic list empty (a filter that matches nothing) the data module's rows belong to no selection:
// a receipt, demand or correction would be made for whatever invoice the table happens to stand on.
bool PokojNotIKopert::FakturaWybrana()
{
    if (m_okno->Engine->L_Faktury->recNo() != 0)
        return true;
    k7::showMessage(QStringLiteral("Proszę wybrać fakturę"));
    return false;
}

void PokojNotIKopert::Koperta()
{
    Tkoperty_form dialog(m_okno);
    dialog.jedna_koperta = true;
    dialog.exec();
}

void PokojNotIKopert::Kasa()
{
    if (!FakturaWybrana())
        return;
    auto dlg = std::make_unique<TDlg_Kasa>(*m_okno, WydrukKP(), m_okno);
    dlg->PrzygotujKP();
    dlg->exec();
}

void PokojNotIKopert::Wydanie()
{
    // Made for each release note and freed when it closes.
    try {
        TForm_Wydanie(*m_okno, m_okno).exec();
    } catch (...) {
    }
}

void PokojNotIKopert::Wezwanie()
{
    if (!FakturaWybrana())
        return;
    PrzygotujWezwanie(*m_okno->Engine);
    TDlg_Wezwanie dlg(*m_okno, m_okno);
    dlg.exec();
}

void PokojNotIKopert::KopertyFaktur(int ile)
{
    Tkoperty_form dialog(m_okno);
    dialog.jedna_koperta = false;
    dialog.ilosc_kopert = ile;
    dialog.SpeedButton2->setVisible(false);
    dialog.exec();
}

void PokojNotIKopert::NowaNotaKsiegowa()
{
    PokazNowaNoteKsiegowa(*m_okno);
}

void PokojNotIKopert::ArchiwumNotKsiegowych()
{
    PokazArchiwumNotKsiegowych(*m_okno);
}

void PokojNotIKopert::WczytajKP(const QString& numer, const QString& dataIMiejsce, const QString& kwota)
{
    WydrukKP().WczytajWplate(numer, dataIMiejsce, kwota, *m_okno->Engine);
}

void PokojNotIKopert::PodgladKP()
{
    druk::Podglad(WydrukKP().QuickRep1, m_okno);
}

void PokojNotIKopert::DrukujKP(const QString& drukarka, bool doPdf)
{
    TQR_KP& r = WydrukKP();
    k7::report::Report& raport = r.QuickRep1;
    if (doPdf) {
        const QString plik = WybierzPlikPdf(raport.reportTitle());
        if (!plik.isEmpty() && raport.exportPdf(plik))
            k7::report::ReportFiles::written(plik);
        return;
    }
    raport.setPrinterName(drukarka);
    raport.print();
}

std::unique_ptr<TPokoj> UtworzPokojNotIKopert()
{
    return std::make_unique<PokojNotIKopert>();
}
