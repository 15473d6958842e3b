// Printing the stored documents of the "Faktury" tab: preview, print and PDF of the selected document of
// each sub-tab through the printout its kind already has, and the batch prints of the basic list.

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/DrukarkaWydruku.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/OperacjeEdytora.h"
#include "printouts/PlikPdf.h"
#include "register/StrzezZdarzenia.h"
#include "register/TabFaktury.h"
#include "shell/IDokumentyDodatkowe.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IKorekty.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QMenu>
#include <QToolButton>

#include <QAction>

using k7::db::DataSet;

namespace {

QString Tekst(const DataSet& ds, const char* pole)
{
    const k7::db::Field* f = ds.findField(QString::fromLatin1(pole));
    return f ? f->asString() : QString();
}

QDate Data(const DataSet& ds, const char* pole)
{
    const k7::db::Field* f = ds.findField(QString::fromLatin1(pole));
    return f ? f->asDate() : QDate();
}

bool Pusty(const DataSet* ds)
{
    return !ds || !ds->isActive() || ds->isEmpty();
}

void Uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// The document loaded for a row's printout is another than the row read (deleted and its number given again
// after WierszAktualny looked): said, not printed.
bool InnyNizWiersz(TTabFaktury& o, const Dokument& d, const DataSet& wiersz, const char* tabela)
{
    const std::optional<qint64> t = TozsamoscWiersza(wiersz);
    if (!t || d.tozsamosc == t)
        return false;
    const QString numer = d.naglowek.numer.trimmed();
    const QString odmowa = OdmowaWydrukuWiersza(*o.m_okno.Engine->DB, QString::fromLatin1(tabela), numer, t,
                                                QStringLiteral("wydruk dokumentu %1").arg(numer));
    Uwaga(odmowa.isEmpty()
              ? QStringLiteral(
                    "Dokument nr %1 zmienił się w międzyczasie na innym stanowisku.\nNie wydrukowano.")
                    .arg(numer)
              : odmowa);
    return true;
}

// The shared invoices table stands on the invoice stored under `numer` now, by identity: a row it read
// before that number went to another invoice is read again. False when none is stored.
bool NaFakturze(TForm_Engine_FireBird& e, const QString& numer)
{
    if (!e.Faktury->isActive())
        e.Faktury->open();
    const std::optional<qint64> biezaca = TozsamoscDokumentu(*e.DB, Rodzina::Faktura, numer);
    if (!biezaca)
        return false;
    if (e.Faktury->locate(QStringLiteral("NR_FAKTURY"), numer) && TozsamoscWiersza(*e.Faktury) == biezaca)
        return true;
    e.Faktury->refresh();
    return e.Faktury->locate(QStringLiteral("NR_FAKTURY"), numer) && TozsamoscWiersza(*e.Faktury) == biezaca;
}

// A PDF request the sub-tab did not use is dropped after a print, however it ends.
struct ZapomnijPdf
{
    TTabFaktury& o;
    bool wydruk;
    ~ZapomnijPdf()
    {
        if (wydruk)
            o.m_okno.Uslugi().edytor->UstawWydrukDoPdf(false);
    }
};

// Basic, pro forma and advance invoices: the selected document loaded as it is stored and printed so; the
// editor keeps its own document. A kind without a printout prints nothing.
void ZapisanyDokument(TTabFaktury& o, bool wydruk)
{
    TForm_Engine_FireBird& e = *o.m_okno.Engine;
    struct Lista
    {
        DataSet* dane;
        const char* pole;
        Rodzina rodzina;
        const char* tabela;
    };
    const int zakladka = o.pgcFaktury->currentIndex();
    const Lista l = zakladka == 1 ? Lista{e.Proforma, "NR_F_PROFORMA", Rodzina::Proforma, "FAKTURY_PROFORMA"}
                    : zakladka == 3 ? Lista{e.Faktury_zal, "NR_F_ZAL", Rodzina::Zaliczkowa, "FAKTURY_ZAL"}
                                    : Lista{e.L_Faktury, "NR_FAKTURY", Rodzina::Faktura, "FAKTURY"};
    if (Pusty(l.dane))
        return;
    const QString numer = Tekst(*l.dane, l.pole);
    const std::optional<Dokument> d = RepozytoriumDokumentow(*e.DB).Wczytaj(l.rodzina, numer);
    // Nothing stored under the number, or another document than the row's since it was checked: nothing
    // to print.
    if (!d || InnyNizWiersz(o, *d, *l.dane, l.tabela) ||
        !DrukujeZapisane(o.m_okno, RodzajeWKolejnosciZapisu().value(d->naglowek.rodzaj).toLower()))
        return;
    const int tryb = !wydruk ? 0 : o.m_okno.Uslugi().edytor->WydrukDoPdf() ? 2 : 1;
    o.m_okno.Uslugi().edytor->UstawWydrukDoPdf(false);
    DrukujZapisanyDokument(o.m_okno, *d, tryb);
}

// Corrective invoices: the selected one previewed or printed as it is stored (honouring the PDF request);
// the corrective invoice editor keeps its own.
void Korekta(TTabFaktury& o, bool wydruk)
{
    IKorekty* k = o.m_okno.Uslugi().korekty;
    if (!k || Pusty(o.m_okno.Engine->Faktury_koryg))
        return;
    k->DrukujZapisanaKorekte(Tekst(*o.m_okno.Engine->Faktury_koryg, "NR_F_KORYG"), wydruk);
}

// The printer a list print goes to: the PDF printer when "PDF" asked for it, else the default printer of
// the "Administracja" tab; true when the output is a PDF file.
bool Drukarka(TTabFaktury& o, QString& nazwa)
{
    const bool pdf = o.m_okno.Uslugi().edytor->WydrukDoPdf();
    o.m_okno.Uslugi().edytor->UstawWydrukDoPdf(false);
    nazwa = DrukarkaTrybu(pdf ? o.m_okno.Uslugi().ustawienia->Ustawienia().drukarkaPDF
                              : o.m_okno.Uslugi().ustawienia->Ustawienia().drukarka);
    return k7::Printers::isPdf(nazwa) || (pdf && nazwa.isEmpty());
}

// Export invoices: the selected invoice loaded as it is stored and printed so; neither the export editor
// nor its working lines are touched.
void Eksportowa(TTabFaktury& o, bool wydruk)
{
    TForm_Engine_FireBird& e = *o.m_okno.Engine;
    try {
        if (Pusty(e.Faktury_expo))
            return;
        const std::optional<Dokument> d =
            RepozytoriumDokumentow(*e.DB).Wczytaj(Rodzina::Eksportowa, Tekst(*e.Faktury_expo, "NR_F_EXPO"));
        // Nothing stored under the number, or another document than the row's since it was checked.
        if (!d || InnyNizWiersz(o, *d, *e.Faktury_expo, "FAKTURY_EXPO"))
            return;
        if (!wydruk) {
            DrukujFaktureEksportowa(o.m_okno, *d, 0);
            o.m_okno.podglad_raport = nullptr;
            return;
        }
        const bool pdf = o.m_okno.Uslugi().edytor->WydrukDoPdf();
        o.m_okno.Uslugi().edytor->UstawWydrukDoPdf(false);
        DrukujFaktureEksportowa(o.m_okno, *d, pdf ? 2 : 1);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&o.m_okno, QStringLiteral("View()"), blad, true);
    }
}

// Corrective notes: the note printout from the note, its invoice, their parties and the numbering row;
// printed as an original and a copy.
void Nota(TTabFaktury& o, bool wydruk)
{
    TForm_Engine_FireBird& e = *o.m_okno.Engine;
    try {
        k7::db::Table& N = *e.Faktury_Noty;
        IKorekty* korekty = o.m_okno.Uslugi().korekty;
        if (Pusty(&N) || !korekty)
            return;
        for (k7::db::Table* t : {e.Faktury, e.Sprzedawcy, e.Kontrahenci, e.Numeracje})
            if (!t->isActive())
                t->open();
        // 1. Every lookup is tried; exact matches only.
        bool jest = NaFakturze(e, Tekst(N, "NR_FAKTURY"));
        jest = e.Sprzedawcy->locate(QStringLiteral("IDENT"), Tekst(*e.Faktury, "ID_SPRZEDAWCY")) && jest;
        jest = e.Kontrahenci->locate(QStringLiteral("IDENT"), Tekst(*e.Faktury, "ID_KONTRAHENTA")) && jest;
        jest =
            e.Numeracje->locate(QStringLiteral("ID_NUMERACJI"), Tekst(*e.Sprzedawcy, "ID_NUMERACJI")) && jest;
        // 3.
        if (!jest) {
            Uwaga(QStringLiteral("Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej noty !"));
            return;
        }
        // 2.
        if (!wydruk) {
            korekty->PodgladNoty();
            return;
        }
        QString drukarka;
        const bool pdf = Drukarka(o, drukarka);
        korekty->DrukujNote(drukarka, pdf);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&o.m_okno, QStringLiteral("btnPodgladClick()"), blad, true);
    }
}

// Cash receipts: the KP printout with the receipt's number, date, place and amount, the rest from the
// receipt's invoice.
void Kp(TTabFaktury& o, bool wydruk)
{
    TForm_Engine_FireBird& e = *o.m_okno.Engine;
    k7::db::Query& K = *e.Q_KP;
    IDokumentyDodatkowe* d = o.m_okno.Uslugi().dokumenty;
    if (Pusty(&K) || !d)
        return;
    // The receipt as stored now (WierszAktualny checked that the row names it): one replaced on another desk
    // meanwhile prints its amount now, not the list's.
    const std::optional<QVariantList> kp =
        WierszZapytania(*e.DB, QStringLiteral("SELECT FAKTURA, KWOTA, DATA, MIEJSCE FROM KP WHERE ID = ?"),
                        {Tekst(K, "ID")}, 4);
    if (!kp) {
        Uwaga(QStringLiteral("Dowód KP %1 już nie istnieje: został w międzyczasie usunięty.")
                  .arg(Tekst(K, "ID")));
        K.refresh();
        return;
    }
    // 2. A receipt whose invoice is gone is not printed with another invoice's parties; the parties are those
    // of the invoice stored under the number now (the table read again when its row is an older one's).
    const QString faktura = (*kp)[0].toString();
    if (!NaFakturze(e, faktura)) {
        Uwaga(QStringLiteral("Nie znaleziono faktury %1 dla wybranego dowodu KP !").arg(faktura));
        return;
    }
    // 1, 3-6. The documents room's printout.
    d->WczytajKP(Tekst(K, "ID"),
                 wydruk::DataWydruku((*kp)[2].toDate()) + QStringLiteral(", ") + (*kp)[3].toString(),
                 k7::floatToStrF((*kp)[1].toDouble(), k7::FloatFormat::Fixed, 15, 2));
    // 7.
    o.FiltrujPozycje(faktura);
    // 8.
    if (!wydruk) {
        d->PodgladKP();
        return;
    }
    struct Flaga
    {
        TTabFaktury& o;
        ~Flaga()
        {
            o.m_okno.podglad_raport = nullptr;
            o.m_okno.podglad_otwarty = false;
        }
    } flaga{o};
    o.m_okno.podglad_otwarty = true;
    QString drukarka;
    const bool pdf = Drukarka(o, drukarka);
    d->DrukujKP(drukarka, pdf);
}

// The current row of the sub-tab still names the document stored under its number (by identity): else the
// user is told what happened, the list is read again and nothing is printed. A row read before another desk
// deleted its document and issued another under the number never prints the newcomer.
bool WierszAktualny(TTabFaktury& o)
{
    TForm_Engine_FireBird& e = *o.m_okno.Engine;
    struct Lista
    {
        DataSet* dane;
        const char* tabela;
        const char* pole;
    };
    Lista l{};
    switch (o.pgcFaktury->currentIndex()) {
    case 0:
        l = {e.L_Faktury, "FAKTURY", "NR_FAKTURY"};
        break;
    case 1:
        l = {e.Proforma, "FAKTURY_PROFORMA", "NR_F_PROFORMA"};
        break;
    case 2:
        l = {e.Faktury_expo, "FAKTURY_EXPO", "NR_F_EXPO"};
        break;
    case 3:
        l = {e.Faktury_zal, "FAKTURY_ZAL", "NR_F_ZAL"};
        break;
    case 4:
        l = {e.Faktury_koryg, "FAKTURY_KORYG", "NR_F_KORYG"};
        break;
    case 6:
        l = {e.Faktury_Noty, "FAKTURY_NOTY", "NR_NOTY"};
        break;
    case 7:
        l = {e.Q_KP, "KP", "ID"};
        break;
    default:
        return true;
    }
    if (Pusty(l.dane))
        return true;
    const QString numer = Tekst(*l.dane, l.pole).trimmed();
    const QString odmowa =
        OdmowaWydrukuWiersza(*e.DB, QString::fromLatin1(l.tabela), numer, TozsamoscWiersza(*l.dane),
                             QStringLiteral("wydruk dokumentu %1").arg(numer));
    if (odmowa.isEmpty())
        return true;
    Uwaga(odmowa);
    l.dane->refresh();
    return false;
}

void WydrukZListy(TTabFaktury& o, bool wydruk)
{
    if (!o.m_okno.Engine)
        return;
    const ZapomnijPdf pdf{o, wydruk};
    try {
        if (!WierszAktualny(o))
            return;
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&o.m_okno, QStringLiteral("WydrukZListy()"), blad, true);
        return;
    }
    switch (o.pgcFaktury->currentIndex()) {
    case 0:
    case 1:
    case 3:
        ZapisanyDokument(o, wydruk);
        break;
    case 2:
        Eksportowa(o, wydruk);
        break;
    case 4:
        Korekta(o, wydruk);
        break;
    case 6:
        Nota(o, wydruk);
        break;
    case 7:
        Kp(o, wydruk);
        break;
    default: // 5: purchase invoices are not printed from the list
        break;
    }
}

// Marks the grid's current row as selected, so that it always counts; the number of selected rows.
int ZaznaczBiezacy(TTabFaktury& o)
{
    TDBGrid* g = o.dbgrdFaktury0;
    if (!Pusty(g->dataSet()))
        g->setCurrentRowSelected(true);
    return g->selectedCount();
}

bool Kontynuowac(const QString& tytul, const QString& co, int n)
{
    return k7::messageBox(tytul, co + QString::number(n) + QStringLiteral(". Kontynuować ?"),
                          k7::MessageIcon::Information,
                          k7::MessageButton::Yes | k7::MessageButton::No) == k7::MessageButton::Yes;
}

} // namespace

void TTabFaktury::SpeedButton27Click(QObject*)
{
    WydrukZListy(*this, false);
}

void TTabFaktury::SpeedButton28Click(QObject*)
{
    WydrukZListy(*this, true);
}

void TTabFaktury::SpeedButton7Click(QObject*)
{
    m_okno.Uslugi().edytor->UstawWydrukDoPdf(true);
    SpeedButton28Click(SpeedButton28);
}

void TTabFaktury::Podgld1Click(QObject*)
{
    SpeedButton27Click(SpeedButton27);
}

void TTabFaktury::Drukuj1Click(QObject*)
{
    SpeedButton28Click(SpeedButton28);
}

void TTabFaktury::DrukujPDF1Click(QObject*)
{
    SpeedButton7Click(SpeedButton7);
}

void TTabFaktury::btnDrukujFakturyClick(QObject*)
{
    // 1-2.
    const int n = ZaznaczBiezacy(*this);
    if (!Kontynuowac(QStringLiteral("Drukowanie faktur"), QStringLiteral("Ilość zaznaczonych faktur:  "), n))
        return;
    // 3. In the list's order, whatever order they were picked in.
    m_okno.Engine->L_Faktury->first();
    const QStringList numery = NumeryZaznaczonychFaktur(n);
    // 4-5. Each invoice is printed as the editor prints it; a save after the print keeps the editor's
    // overwrite question, so no stored invoice is replaced unasked.
    for (const QString& numer : numery) {
        if (!WczytajFakture(numer, false))
            return;
        DrukujDokumentEdytora(m_okno, 1);
    }
}

void TTabFaktury::btnDrukujKopertyClick(QObject*)
{
    const int n = ZaznaczBiezacy(*this);
    if (!Kontynuowac(QStringLiteral("Drukowanie kopert"), QStringLiteral("Ilość zaznaczonych kopert:  "), n))
        return;
    if (m_okno.Uslugi().dokumenty)
        m_okno.Uslugi().dokumenty->KopertyFaktur(n);
}

void TTabFaktury::PolaczWydrukiListy()
{
    TTabFaktury* w = this;
    auto klik = [w](QToolButton* b, void (TTabFaktury::*h)(QObject*), const char* origin) {
        k7::onClick(b, w, Strzez(&w->m_okno, origin, [w, b, h] { (w->*h)(b); }));
    };
    klik(SpeedButton27, &TTabFaktury::SpeedButton27Click, "SpeedButton27Click()");
    klik(SpeedButton28, &TTabFaktury::SpeedButton28Click, "SpeedButton28Click()");
    klik(SpeedButton7, &TTabFaktury::SpeedButton7Click, "SpeedButton7Click()");
    klik(btnDrukujFaktury, &TTabFaktury::btnDrukujFakturyClick, "btnDrukujFakturyClick()");
    klik(btnDrukujKoperty, &TTabFaktury::btnDrukujKopertyClick, "btnDrukujKopertyClick()");
    // The basic list's printing items.
    QObject::connect(Podgld1, &QAction::triggered, w,
                     Strzez(&w->m_okno, "Podgld1Click()", [w] { w->Podgld1Click(w->PopupMenu1); }));
    QObject::connect(Drukuj1, &QAction::triggered, w,
                     Strzez(&w->m_okno, "Drukuj1Click()", [w] { w->Drukuj1Click(w->PopupMenu1); }));
    QObject::connect(DrukujPDF1, &QAction::triggered, w,
                     Strzez(&w->m_okno, "DrukujPDF1Click()", [w] { w->DrukujPDF1Click(w->PopupMenu1); }));
}
