// Handlers of the document register (the "Faktury" tab): the lists and their panes, filters, sorting,
// colours, navigation and deleting.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Naleznosc.h"
#include "data/Numeracja.h"
#include "data/OdnowaLancucha.h"
#include "data/PoleceniaDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/DataEdit.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "register/ListyRejestru.h"
#include "register/TabFaktury.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QToolButton>

using k7::db::DataSet;
using k7::db::Query;

namespace {

// The list of each sub-tab, its number column and its pane.
struct Podzakladka
{
    // The pointers are borrowed from the engine and the tab; this description is built for one
    // call and owns nothing.
    DataSet* lista;
    k7::db::DataSource* zrodlo;
    TDBGrid* siatka;
    // The column whose value picks the lines shown in the pane. For notes and receipts it holds
    // the invoice they refer to, so their deletion reads other columns (NR_NOTY, ID) to name the
    // row itself.
    const char* kolumna;
};

// The one place that ties a sub-tab's index to its list, source and grid; navigation, deleting and
// the change of sub-tab all go through it. An index outside 1..7, such as the -1 of a tab control
// with no page, falls to the basic list.
Podzakladka Opis(TTabFaktury& o, int i)
{
    TForm_Engine_FireBird& e = *o.m_okno.Engine;
    switch (i) {
    case 1:
        return {e.Proforma, e.DS_Faktury_proforma, o.dbgrdFaktury1, "NR_F_PROFORMA"};
    case 2:
        return {e.Faktury_expo, e.DS_Faktury_expo, o.dbgrdKalvento2, "NR_F_EXPO"};
    case 3:
        return {e.Faktury_zal, e.DS_Faktury_zal, o.dbgrdKalvento3, "NR_F_ZAL"};
    case 4:
        return {e.Faktury_koryg, e.DS_Faktury_koryg, o.dbgrdFaktury4, "NR_F_KORYG"};
    case 5:
        return {e.Q_Zakupowe, e.dsQ_Zakupowe, o.dbgrdKalvento7, "NR_FAKTURY"};
    case 6:
        return {e.Faktury_Noty, e.DS_Noty, o.dbgrdKalvento5, "NR_FAKTURY"};
    case 7:
        return {e.Q_KP, e.dsQ_KP, o.dbgrdKalvento6, "FAKTURA"};
    default:
        return {e.L_Faktury, e.DS_LFaktury, o.dbgrdFaktury0, "NR_FAKTURY"};
    }
}

// A list shows what is stored; a row left pending in it is dropped, never posted, when the list is read
// again, moved along or left: documents change through their commands only (the panes' paid boxes too).
DataSet* BezOczekujacych(TTabFaktury& o, int i)
{
    // The list is returned whether it is open or closed, so callers test isActive() before moving
    // in it. A closed list has nothing pending and is left untouched.
    DataSet* l = Opis(o, i).lista;
    if (l && l->isActive() && l->state() != k7::db::DataSetState::Browse)
        l->cancel();
    return l;
}

// Gives an empty text when the data set is missing, closed or empty, or lacks the column. The
// scroll handlers rely on this: they can run while a list holds no row, and then pass an empty
// number on to the pane.
QString Tekst(const DataSet* ds, const char* pole)
{
    if (!ds || !ds->isActive() || ds->isEmpty())
        return QString();
    const k7::db::Field* f = ds->findField(QString::fromLatin1(pole));
    return f ? f->asString() : QString();
}

// Columns that the query lacks are skipped, so one routine serves the line tables of the different
// families. The symbol belongs to the field, so it has to be set again for each document, or the
// previous document's currency would stay on the amounts.
void UstawSymbol(DataSet* ds, const QString& waluta)
{
    const QString s = SymbolWaluty(waluta);
    for (const char* pole : {"NETTO", "NETTO_JEDN", "KWOTAVAT", "BRUTTO"})
        if (k7::db::Field* f = ds->findField(QString::fromLatin1(pole))) {
            f->setCurrency(true);
            f->setCurrencySymbol(s);
        }
}

// Closes the pane, reads the lines of one document and shows them in its own currency.
void Pokaz(Query* q, const QString& sql, const QString& numer, const QString& waluta)
{
    // The query is closed before its text changes. The parameter is called Nr_faktury in each
    // pane's statement, whatever the column it is compared with, and a new pane statement must
    // keep that name for the binding below to find it.
    q->close();
    q->setSql(sql);
    q->paramByName(QStringLiteral("Nr_faktury"))->setValue(numer);
    UstawSymbol(q, waluta);
    q->open();
}

// An amount of money as the panes state it: "2 460,00".
QString Kwota(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Number, 15, 2);
}

// Switches the controls of a filter together, so that they follow the filter's check box.
void Wlacz(std::initializer_list<QWidget*> w, bool on)
{
    for (QWidget* x : w)
        x->setEnabled(on);
}

} // namespace

// ================================================================= sub-tabs

void TTabFaktury::pgcFakturyChange(QObject* Sender)
{
    // 1.
    if (m_okno.ZmianaZakladki) {
        // The current index is copied to the previous one before it is overwritten. The sub-tab
        // indexes below go the same way: moving from 0 to 3 leaves PoprzPodzakladka at 0 and both
        // AktPodzakladka and NastPodzakladka at 3.
        m_okno.PoprzZakladka = m_okno.AktZakladka;
        m_okno.AktZakladka = m_okno.NastZakladka = m_okno.PageControl1->currentIndex();
    }
    m_okno.PoprzPodzakladka = m_okno.AktPodzakladka;
    m_okno.AktPodzakladka = m_okno.NastPodzakladka = pgcFaktury->currentIndex();
    // The indexes above are kept up to date even before there is an engine; everything after this
    // point needs its data sets.
    if (!m_okno.Engine)
        return;
    // 2.
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnNota, btnKorekta, btnZnajdzF, Panel6, btnRejestr, Panel5,
                                         checkUsun, CheckBox_Uwzgledniaj, btnWykresy, btnWezwanie})
        w->setVisible(false);
    // The buttons special to some sub-tabs have just been hidden and the common ones come back
    // here. Each case below then states its differences only, so a button added for one sub-tab
    // must also join the hidden group, or it would stay visible on the others.
    for (QWidget* w : std::initializer_list<QWidget*>{wierszNawigacji, SpeedButton27, SpeedButton28,
                                                      SpeedButton7, btnWczytajFakture})
        w->setVisible(true);
    // 3.
    const int i = pgcFaktury->currentIndex();
    // Pending rows are dropped in the lists of all sub-tabs, not just in the one being entered,
    // because the list being left may hold one too.
    for (int k = 0; k < pgcFaktury->count(); ++k)
        BezOczekujacych(*this, k);
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const Podzakladka p = Opis(*this, i);
    p.siatka->setDataSource(p.zrodlo);
    TTabFaktury* w = this;
    switch (i) {
    case 0:
        for (QWidget* x : std::initializer_list<QWidget*>{btnNota, btnKorekta, btnZnajdzF, Panel6, btnRejestr,
                                                          btnWykresy, btnWezwanie})
            x->setVisible(true);
        wierszNawigacji->setVisible(false);
        DS_pozycje->setDataSet(e.pozycjeFaktury);
        DB_Termin->setDataSource(e.DS_Faktury);
        DB_Zaplacona->setDataSource(e.DS_LFaktury);
        // The boxes of parties are filled before the filter runs, because FiltrujFaktury takes
        // their current text as its condition.
        m_okno.Uslugi().edytor->WczytajKontrahentow(CB_Kontr);
        m_okno.Uslugi().edytor->WczytajSprzedawcow(CB_Sprzed);
        // Two data sets follow each other here: the list on the screen leads, and the invoice
        // table is moved to the same number. Both handlers are attached before chkFiltrujClick
        // reads the list, so that its move to the last row already fills the pane.
        e.Faktury->setAfterScroll([w](DataSet& ds) { w->fakturyAfterScroll(&ds); });
        e.L_Faktury->setAfterScroll([w](DataSet& ds) { w->LFakturyAfterScroll(&ds); });
        // Sets the filter's controls to match the check box and ends in FiltrujFaktury, which
        // reads the list.
        chkFiltrujClick(Sender);
        break;
    case 1:
        checkUsun->setVisible(true);
        Panel5->setVisible(true);
        DS_pozycje->setDataSet(e.pozycjeFakturyProforma);
        e.Proforma->setAfterScroll([w](DataSet& ds) { w->faktury_proformaAfterScroll(&ds); });
        break;
    case 2:
        DS_pozycje->setDataSet(e.pozycjeFakturyExpo);
        e.Faktury_expo->setAfterScroll([w](DataSet& ds) { w->faktury_expoAfterScroll(&ds); });
        break;
    case 3:
        btnKorekta->setVisible(true);
        DS_pozycje->setDataSet(e.pozycjeFakturyZal);
        e.Faktury_zal->setAfterScroll([w](DataSet& ds) { w->faktury_zalAfterScroll(&ds); });
        break;
    case 4:
        CheckBox_Uwzgledniaj->setVisible(true);
        DS_pozycje->setDataSet(e.pozycjeFakturyKoryg);
        e.Faktury_koryg->setAfterScroll([w](DataSet& ds) { w->faktury_korygAfterScroll(&ds); });
        break;
    case 5:
        Panel6->setVisible(true);
        btnRejestr->setVisible(true);
        for (QWidget* x : std::initializer_list<QWidget*>{SpeedButton27, SpeedButton28, SpeedButton7})
            x->setVisible(false);
        DS_pozycje->setDataSet(e.Q_Pozycje_Zak);
        e.Q_Zakupowe->setAfterScroll([w](DataSet& ds) { w->ZakupoweAfterScroll(&ds); });
        DBEdit1->setDataSource(e.dsQ_Zakupowe);
        DBCheckBox1->setDataSource(e.dsQ_Zakupowe);
        // As with the basic list, the boxes are filled and the scroll handler attached before the
        // filter routine reads the purchases.
        m_okno.Uslugi().edytor->WczytajKontrahentow(ZKontrahent);
        m_okno.Uslugi().edytor->WczytajSprzedawcow(ZSprzedawca);
        chkFiltrujZakupClick(Sender);
        break;
    case 6:
        // The line query is shared with sub-tabs 0 and 7, so it holds the lines that the last of
        // them asked for until this list's handler fills it again.
        DS_pozycje->setDataSet(e.pozycjeFaktury);
        e.Faktury_Noty->setAfterScroll([w](DataSet& ds) { w->notyAfterScroll(&ds); });
        break;
    case 7:
        Panel6->setVisible(true);
        btnWczytajFakture->setVisible(false);
        DS_pozycje->setDataSet(e.pozycjeFaktury);
        e.Q_KP->setAfterScroll([w](DataSet& ds) { w->KPAfterScroll(&ds); });
        chkFiltry1Click(Sender);
        break;
    default:
        break;
    }
    // 4. The lists that their filter routine has just read are not read a second time.
    if (i != 0 && i != 5 && i != 7)
        SpeedButton33Click(Sender);
}

// ================================================================= following the selection

void TTabFaktury::LFakturyAfterScroll(DataSet* ds)
{
    try {
        const QString nr = Tekst(ds, "NR_FAKTURY");
        biezacaFaktura = nr; // before the locate, so that the table's own handler leaves the pane
        // The table is moved only when it is open and stands on another invoice, which spares a
        // search when both are already together.
        k7::db::Table* f = m_okno.Engine->Faktury;
        if (!nr.isEmpty() && f->isActive() &&
            (f->isEmpty() || f->fieldByName(QStringLiteral("NR_FAKTURY"))->asString() != nr))
            f->locate(QStringLiteral("NR_FAKTURY"), nr);
        // The pane is filled here, from the list's number. The move above may call
        // fakturyAfterScroll, which finds the number equal to biezacaFaktura and leaves an open
        // pane alone, so the lines are not read twice.
        FiltrujPozycje(nr);
    } catch (const std::exception& blad) {
        // The invoice table without its number column is reported and logged. The settings are left
        // alone: the schema version is never reset because of a message's words.
        const QString tekst = QString::fromUtf8(blad.what()).toLower();
        if (tekst.contains(QLatin1String("nr_faktury")) && tekst.contains(QLatin1String("not found")))
            ObslugaWyjatku(&m_okno, QStringLiteral("LFakturyAfterScroll()"), blad, true);
    }
}

void TTabFaktury::fakturyAfterScroll(DataSet*)
{
    // Compares the list's number, not the table's, with the one last shown. The pane is read again
    // only when they differ or when it is closed; the moves that LFakturyAfterScroll makes in the
    // table therefore cost nothing.
    const QString nr = Tekst(m_okno.Engine->L_Faktury, "NR_FAKTURY");
    if (nr != biezacaFaktura || !m_okno.Engine->pozycjeFaktury->isActive())
        FiltrujPozycje(nr);
}

void TTabFaktury::faktury_proformaAfterScroll(DataSet* ds)
{
    FiltrujPozycjeProforma(Tekst(ds, "NR_F_PROFORMA"));
}

void TTabFaktury::faktury_expoAfterScroll(DataSet* ds)
{
    FiltrujPozycjeExpo(Tekst(ds, "NR_F_EXPO"));
}

void TTabFaktury::faktury_zalAfterScroll(DataSet* ds)
{
    FiltrujPozycjeZal(Tekst(ds, "NR_F_ZAL"));
}

void TTabFaktury::faktury_korygAfterScroll(DataSet* ds)
{
    FiltrujPozycjeKoryg(Tekst(ds, "NR_F_KORYG"));
}

void TTabFaktury::ZakupoweAfterScroll(DataSet* ds)
{
    FiltrujPozycjeZakupowe(Tekst(ds, "NR_FAKTURY"));
}

void TTabFaktury::notyAfterScroll(DataSet* ds)
{
    // The number is that of the invoice the note corrects, not the note's own, so the pane shows
    // the invoice's lines.
    FiltrujPozycje(Tekst(ds, "NR_FAKTURY"));
}

void TTabFaktury::KPAfterScroll(DataSet* ds)
{
    // FAKTURA is the number of the document that the receipt pays; its lines are looked up among
    // those of basic invoices.
    FiltrujPozycje(Tekst(ds, "FAKTURA"));
}

// ================================================================= panes

void TTabFaktury::FiltrujPozycje(const QString& numer)
{
    // Called for the basic, note and receipt lists. An empty number skips the currency query but
    // still reopens the pane, so the lines of the previous document do not remain in view.
    TForm_Engine_FireBird& e = *m_okno.Engine;
    // The invoice's own currency (the note and receipt lists show the lines of the invoice they name).
    QString waluta;
    try {
        if (!numer.isEmpty())
            waluta = e.DB->selectValue(QStringLiteral("SELECT WALUTA FROM FAKTURY WHERE NR_FAKTURY = :NR"),
                                       {{QStringLiteral("NR"), numer}})
                         .toString();
        Pokaz(e.pozycjeFaktury, QStringLiteral("SELECT * FROM Wyst_pozycje WHERE Nr_faktury=:Nr_faktury"),
              numer, waluta);
    } catch (const std::exception& blad) {
        ZapiszLog(QStringLiteral("TForm_Faktury::FiltrujPozycje"), blad, true);
    }
    // Runs after a failed reading of the lines as well. The amounts go by biezacaFaktura and not
    // by the number given here, so a call from the note or receipt list states those of the
    // invoice last chosen in the basic list.
    PokazNaleznosc();
}

void TTabFaktury::PokazNaleznosc()
{
    // Paid and remaining amounts of the selected basic invoice: its corrections taken off, and its cash
    // receipts when asked.
    for (QWidget* w : {static_cast<QWidget*>(lblDoZwrotu), static_cast<QWidget*>(edtDoZwrotu),
                       static_cast<QWidget*>(edtDoZwrotuZl)})
        w->setHidden(true);
    // The refund fields have just been hidden and are shown again as the very last step, so a
    // failure anywhere between leaves them hidden instead of showing an earlier invoice's refund.
    try {
        const DataSet* l = m_okno.Engine->L_Faktury;
        // The stored amounts go in first and stay when no receivable can be worked out. Otherwise
        // they are replaced below by the amounts that take corrections and, with the box checked,
        // cash receipts into account.
        edtWplacono->setText(Tekst(l, "WPLACONO"));
        edtPozostalo->setText(Tekst(l, "POZOSTALO"));
        Naleznosc n;
        if (!biezacaFaktura.isEmpty()) {
            if (const std::optional<Naleznosc> z =
                    NaleznoscFaktury(*m_okno.Engine->DB, biezacaFaktura, chkKP->isChecked())) {
                n = *z;
                edtWplacono->setText(k7::floatToStr(n.wplacono));
                edtPozostalo->setText(k7::floatToStr(n.pozostalo));
            }
        }
        // What the receipts hold over the corrected gross is to be given back: stated where it arises only.
        const bool zwrot = n.doZwrotu >= 0.005;
        // The currency is looked up only when there is a refund to state. The limit of half a
        // grosz keeps rounding remains out: 0.004 would print as 0,00 and is not shown, while 0.01
        // is.
        QString waluta;
        if (zwrot)
            waluta = m_okno.Engine->DB
                         ->selectValue(QStringLiteral("SELECT WALUTA FROM FAKTURY WHERE NR_FAKTURY = :NR"),
                                       {{QStringLiteral("NR"), biezacaFaktura}})
                         .toString();
        // trimmed() removes the space left at the end when the invoice has no currency stored:
        // "12,50 " becomes "12,50".
        edtDoZwrotu->setText(zwrot ? QStringLiteral("%1 %2").arg(Kwota(n.doZwrotu), waluta).trimmed()
                                   : QString());
        edtDoZwrotuZl->setText(zwrot ? Kwota(n.doZwrotuZl) + QStringLiteral(" zł") : QString());
        // A złoty invoice states it once.
        const bool wZlotych = waluta.isEmpty() || waluta == QStringLiteral("zł") ||
                              waluta.compare(QLatin1String("PLN"), Qt::CaseInsensitive) == 0;
        lblDoZwrotu->setHidden(!zwrot);
        edtDoZwrotu->setHidden(!zwrot);
        // The second field is for foreign currencies: a refund in EUR is shown in EUR and in
        // złoty, one in PLN, "zł" or with no currency stored just once.
        edtDoZwrotuZl->setHidden(!zwrot || wZlotych);
    } catch (...) {
    }
}

void TTabFaktury::FiltrujPozycjeProforma(const QString& numer)
{
    try {
        // The currency is taken from the list's current row, without a query, so the number passed
        // in must be the one of that same row. The export, advance and purchase panes rely on the
        // same rule.
        Pokaz(m_okno.Engine->pozycjeFakturyProforma,
              QStringLiteral("SELECT * FROM Wyst_pozycje_proforma WHERE Nr_f_proforma=:Nr_faktury"), numer,
              Tekst(m_okno.Engine->Proforma, "WALUTA"));
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujPozycjeProforma()"), blad, true);
    }
}

void TTabFaktury::FiltrujPozycjeExpo(const QString& numer)
{
    try {
        Pokaz(m_okno.Engine->pozycjeFakturyExpo,
              QStringLiteral("SELECT * FROM Wyst_pozycje_expo WHERE Nr_f_expo=:Nr_faktury"), numer,
              Tekst(m_okno.Engine->Faktury_expo, "WALUTA"));
    } catch (const std::exception& blad) {
        if (!QString::fromUtf8(blad.what()).toLower().contains(QLatin1String("bad checksum")))
            ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujPozycjeExpo()"), blad, true);
    }
}

void TTabFaktury::FiltrujPozycjeZal(const QString& numer)
{
    try {
        Pokaz(m_okno.Engine->pozycjeFakturyZal,
              QStringLiteral("SELECT * FROM Wyst_pozycje_zal WHERE Nr_f_zal=:Nr_faktury"), numer,
              Tekst(m_okno.Engine->Faktury_zal, "WALUTA"));
    } catch (const std::exception& blad) {
        // The failure is logged and the routine goes on, so the amounts below are still worked out
        // when the lines could not be read.
        ZapiszLog(QStringLiteral("TForm_Faktury::FiltrujPozycje"), blad, true);
    }
    // A final settlement states what is paid and due on it as every list does; an advance nothing.
    edtWplaconoZal->clear();
    // Both boxes are cleared before the query, so an ordinary advance, an empty number or a
    // failure leaves them blank instead of keeping the previous document's amounts.
    edtPozostaloZal->clear();
    // KONCOWA equal to 1 marks a final settlement. A null or a number not found converts to 0 and
    // is treated like an ordinary advance, with nothing stated.
    try {
        if (!numer.isEmpty() &&
            m_okno.Engine->DB
                    ->selectValue(QStringLiteral("SELECT KONCOWA FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"),
                                  {{QStringLiteral("NR"), numer}})
                    .toInt() == 1)
            if (const std::optional<Naleznosc> n =
                    NaleznoscFaktury(*m_okno.Engine->DB, numer, chkKP->isChecked())) {
                edtWplaconoZal->setText(k7::floatToStr(n->wplacono));
                edtPozostaloZal->setText(k7::floatToStr(n->pozostalo));
            }
    } catch (const std::exception& blad) {
        ZapiszLog(QStringLiteral("TForm_Faktury::FiltrujPozycjeZal"), blad, true);
    }
}

void TTabFaktury::FiltrujPozycjeKoryg(const QString& numer)
{
    try {
        // A corrective invoice is in the currency of the invoice it corrects.
        QString waluta;
        // In this list NR_FAKTURY is the corrected invoice, while the corrective invoice's own
        // number is NR_F_KORYG. The currency is found through the first and the lines through the
        // second.
        const QString korygowana = Tekst(m_okno.Engine->Faktury_koryg, "NR_FAKTURY");
        if (!korygowana.isEmpty())
            waluta = m_okno.Engine->DB
                         ->selectValue(QStringLiteral("SELECT WALUTA FROM FAKTURY WHERE NR_FAKTURY = :NR"),
                                       {{QStringLiteral("NR"), korygowana}})
                         .toString();
        Pokaz(m_okno.Engine->pozycjeFakturyKoryg,
              QStringLiteral("SELECT * FROM Wyst_pozycje_koryg WHERE Nr_f_koryg=:Nr_faktury"), numer, waluta);
    } catch (const std::exception& blad) {
        ZapiszLog(QStringLiteral("TForm_Faktury::FiltrujPozycje"), blad, true);
    }
}

void TTabFaktury::FiltrujPozycjeZakupowe(const QString& numer)
{
    try {
        Pokaz(m_okno.Engine->Q_Pozycje_Zak,
              QStringLiteral("SELECT * FROM Pozycje_Zak WHERE NR_FAKTURY=:Nr_faktury"), numer,
              Tekst(m_okno.Engine->Q_Zakupowe, "WALUTA"));
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujPozycjeProforma()"), blad, true);
    }
    // Stated from the list's row, so it does not depend on whether the lines could be read.
    PokazNaleznoscZakupu();
}

void TTabFaktury::PokazNaleznoscZakupu()
{
    // The row as the list holds it: the paid mark's command gives the row what it stored.
    const DataSet* l = m_okno.Engine->Q_Zakupowe;
    // Both texts stay empty when the list is closed or has no rows, and the boxes are then cleared
    // by the same two lines that fill them.
    QString wplacono, pozostalo;
    if (l->isActive() && !l->isEmpty()) {
        const auto liczba = [&](const char* pole) {
            return l->fieldByName(QString::fromLatin1(pole))->asFloat();
        };
        // Works on the three values of the row alone, with no connection passed, so after a change
        // of the paid mark the row has to hold the new values before this is called.
        const Naleznosc n = NaleznoscZakupu(l->fieldByName(QStringLiteral("ZAPLACONA"))->asInteger(),
                                            liczba("WPLACONO"), liczba("POZOSTALO"));
        wplacono = Kwota(n.wplacono);
        pozostalo = Kwota(n.pozostalo);
    }
    DBEdit2->setText(wplacono);
    DBEdit3->setText(pozostalo);
}

// ================================================================= navigation

void TTabFaktury::SpeedButton29Click(QObject*)
{
    // The navigation buttons act on the list of the sub-tab in view. A row left pending is dropped
    // first, so that moving away from it cannot store it, and a closed list is not moved.
    DataSet* l = BezOczekujacych(*this, pgcFaktury->currentIndex());
    if (l->isActive())
        l->first();
}

void TTabFaktury::SpeedButton30Click(QObject*)
{
    DataSet* l = BezOczekujacych(*this, pgcFaktury->currentIndex());
    if (l->isActive())
        l->prior();
}

void TTabFaktury::SpeedButton31Click(QObject*)
{
    DataSet* l = BezOczekujacych(*this, pgcFaktury->currentIndex());
    if (l->isActive())
        l->next();
}

void TTabFaktury::SpeedButton32Click(QObject*)
{
    DataSet* l = BezOczekujacych(*this, pgcFaktury->currentIndex());
    if (l->isActive())
        l->last();
}

void TTabFaktury::SpeedButton33Click(QObject*)
{
    const int i = pgcFaktury->currentIndex();
    DataSet* l = BezOczekujacych(*this, i);
    // The lists the filters rebuild are read by their routine; the others are read again in place.
    if (i == 0 && l->isActive()) {
        // An open basic list keeps its statement and is just read again. A closed one does not
        // stop here and is opened at the end of this routine.
        l->refresh();
        return;
    }
    if (i == 5) {
        FiltrujZakupowe();
        return;
    }
    if (i == 7) {
        FiltrujKP();
        return;
    }
    // Reached by the lists that no filter rebuilds and by a closed basic list.
    if (l->isActive())
        l->refresh();
    else
        l->open();
}

// ================================================================= filters

void TTabFaktury::FiltrujFaktury()
{
    // 1.
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    // 2.
    QDate od = CB_OdKiedy->date();
    const QDate do_ = CB_DoKiedy->date();
    // A reversed period is mended by moving its start to the day before its end: from 10 May to 3
    // May becomes from 2 May to 3 May. The box is changed as well, so that it shows the period
    // really used, and its signals are blocked so that this change does not start another
    // filtering.
    if (od > do_) {
        od = do_.addDays(-1);
        const QSignalBlocker b(CB_OdKiedy);
        CB_OdKiedy->setDate(od);
    }
    // 3. The filter is part of the statement: the database selects and orders the rows, and the list
    // reads only those it shows.
    FiltrFaktur f;
    // The values are copied whether or not the filter is on; wlaczony decides if they count. The
    // lookups of the parties and the kind cost queries or conversions and are done below only when
    // it is on.
    f.wlaczony = chkFiltruj->isChecked();
    f.od = od;
    f.do_ = do_;
    f.wgDatySprzedazy = chkSprzed->isChecked();
    f.tylkoPrzelew = checkPrzelew->isChecked();
    f.niezaplacone = checkNieZaplac->isChecked();
    f.poTerminie = checkpoterm->isChecked();
    f.teraz = QDateTime::currentDateTime();
    TForm_Engine_FireBird& e = *m_okno.Engine;
    // Turns the text of a box into the ident stored in the database. The table's name cannot be a
    // bound parameter, so it is put into the statement and must be a literal from this routine;
    // the user's text is bound.
    auto ident = [&](const char* tabela, const QString& tekst) {
        // A text that names no stored party adds no condition.
        return e.DB
            ->selectValue(
                QStringLiteral("SELECT Ident FROM %1 WHERE Ident = :IDENT").arg(QLatin1String(tabela)),
                {{QStringLiteral("IDENT"), tekst}})
            .toString();
    };
    Query& l = *e.L_Faktury;
    try {
        // The lookups are inside the same try as the reading of the list, so a failure in any of
        // them also ends in the unfiltered list.
        if (f.wlaczony) {
            if (checkSprzed->isChecked())
                f.sprzedawca = ident("sprzedawcy", CB_Sprzed->currentText());
            if (checkKontr->isChecked())
                f.kontrahent = ident("kontrahenci", CB_Kontr->currentText());
            if (checkRodzaj->isChecked())
                f.rodzaj = RodzajZFiltra(ComboBox4->currentText());
        }
        // porzadekFaktur holds the order of the last clicked title, which is how the sorting
        // outlives a change of the filter.
        UstawZapytanie(l, ZapytanieFaktur(f, porzadekFaktur));
        l.open();
    } catch (const std::exception& blad) {
        // The list never stays empty after a failed filter: it shows every row again.
        ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujFaktury()"), blad, true);
        // A default filter is switched off and the order is empty, which leaves the plain
        // statement over the whole table. An order that caused the failure therefore cannot spoil
        // this second attempt. If it fails too, the routine ends before it moves in a list that
        // may not be open.
        try {
            UstawZapytanie(l, ZapytanieFaktur(FiltrFaktur{}, QString()));
            l.open();
        } catch (const std::exception& blad2) {
            ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujFaktury()"), blad2, false);
            return;
        }
    }
    // 4.
    l.last();
    // The marks made on the previous rows are removed and the row now current is marked, so that
    // the selection matches what the list has just read.
    dbgrdFaktury0->clearSelectedRows();
    dbgrdFaktury0->setCurrentRowSelected(true);
}

void TTabFaktury::chkFiltrujClick(QObject* Sender)
{
    const bool on = chkFiltruj->isChecked();
    Wlacz({checkPrzelew, checkNieZaplac, checkpoterm, chkSprzed, Label53, checkRodzaj, ComboBox4, checkSprzed,
           CB_Sprzed, checkKontr, CB_Kontr, cbbOkres},
          on);
    if (on) {
        // cbbOkresChange sets the dates of the chosen period and ends in FiltrujFaktury. The
        // return keeps the list from being read a second time.
        cbbOkresChange(Sender); // filters
        return;
    }
    // With the filter off the dates have no effect and are locked. When it is switched on they are
    // not simply unlocked with the other controls, because that depends on the chosen period.
    Wlacz({CB_OdKiedy, CB_DoKiedy}, false);
    FiltrujFaktury();
}

void TTabFaktury::cbbOkresChange(QObject*)
{
    const int i = cbbOkres->currentIndex();
    if (i == 0) {
        // Item 0 stands for a period of the user's own: the dates stay as they are and can be
        // edited.
        Wlacz({CB_OdKiedy, CB_DoKiedy}, true);
    } else if (const auto okres = OkresZPresetu(i, QDate::currentDate())) {
        // Both dates are set with their signals blocked, so the list is read once, at the end,
        // with the complete period and not with a new start and an old end. An item that gives no
        // period leaves the dates unchanged.
        const QSignalBlocker b1(CB_OdKiedy), b2(CB_DoKiedy);
        CB_OdKiedy->setDate(okres->first);
        CB_DoKiedy->setDate(okres->second);
    }
    FiltrujFaktury();
}

void TTabFaktury::FiltrujKP()
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    FiltrKP f;
    f.wlaczony = chkFiltry1->isChecked();
    if (f.wlaczony) {
        // The end date limits the start box before the start is read, so the box cannot be set
        // later than the end.
        DateTimePicker4->setMaximumDate(DateTimePicker5->date());
        f.od = DateTimePicker4->date();
        f.do_ = DateTimePicker5->date();
        if (f.od > f.do_)
            k7::messageBox(QStringLiteral("Uwaga !"), QStringLiteral("Niewłaściwe daty"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
        // The item's index is used as the comparison itself, so the order of the buttons must stay
        // less, equal, greater, to match 0, 1 and 2 in FiltrKP.
        f.porownanie = RadioGroup1->itemIndex();
        // An amount that is no number is refused by name; the list keeps the filter it had.
        const std::optional<double> kwota = KwotaFiltra(Edit2->text());
        if (!kwota) {
            // readNumber is called for the message that names the field; the value it would give
            // is not used. An empty box does not come here, because KwotaFiltra reads it as 0.
            double v = 0;
            k7::readNumber(Edit2, QStringLiteral("Kwota"), v);
            return;
        }
        f.kwota = *kwota;
        f.tekst = Filtr1->text();
    }
    Query& q = *m_okno.Engine->Q_KP;
    try {
        // The sort number goes into the same statement as the filter, so a clicked title and a
        // changed condition both end in this routine.
        UstawZapytanie(q, ZapytanieKP(f, SortowanieKP));
        q.open();
        q.last();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujKP()"), blad, true);
    }
}

void TTabFaktury::chkFiltry1Click(QObject*)
{
    // Runs for both states of the box: switching the filter off also has to read the list again,
    // to bring back the rows it held out.
    Wlacz({RadioGroup1, Edit2, Filtr1, DateTimePicker4, DateTimePicker5}, chkFiltry1->isChecked());
    FiltrujKP();
}

void TTabFaktury::Edit2Exit(QObject*)
{
    // An empty box is left empty although it filters as 0. A text that is no number stays as
    // typed, so the user can correct it after FiltrujKP has refused it. A valid one is written
    // back in one form: with two places and a decimal comma, "1 234,5" becomes "1234,50".
    if (!Edit2->text().isEmpty())
        if (const auto kwota = KwotaFiltra(Edit2->text()))
            Edit2->setText(k7::floatToStrF(*kwota, k7::FloatFormat::Fixed, 15,
                                           m_okno.Uslugi().ustawienia->Ustawienia().precyzjaWyswietlania));
    FiltrujKP();
}

void TTabFaktury::FiltrujZakupowe()
{
    if (!m_okno.Engine || !m_okno.Engine->DB->isConnected())
        return;
    FiltrZakupowych f;
    f.wlaczony = chkFiltrujZakup->isChecked();
    if (f.wlaczony) {
        DateTimePickerZOD->setMaximumDate(DateTimePickerZDO->date());
        f.od = DateTimePickerZOD->date();
        f.do_ = DateTimePickerZDO->date();
        if (f.od > f.do_)
            k7::messageBox(QStringLiteral("Uwaga !"), QStringLiteral("Niewłaściwe daty"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
        // The texts go into the filter as they stand in the boxes, without the lookup of a stored
        // ident that FiltrujFaktury makes. An empty box adds no condition.
        f.sprzedawca = ZSprzedawca->currentText();
        f.kontrahent = ZKontrahent->currentText();
    }
    Query& q = *m_okno.Engine->Q_Zakupowe;
    try {
        // SortowanieZakupowe keeps the order of the last clicked title, so it holds through later
        // changes of the filter.
        UstawZapytanie(q, ZapytanieZakupowych(f, SortowanieZakupowe));
        q.open();
        q.last();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("FiltrujZakupowe()"), blad, true);
    }
}

void TTabFaktury::chkFiltrujZakupClick(QObject*)
{
    Wlacz({ZSprzedawca, ZKontrahent, DateTimePickerZOD, DateTimePickerZDO}, chkFiltrujZakup->isChecked());
    FiltrujZakupowe();
}

// ================================================================= sorting and colours

void TTabFaktury::SortujFaktury(const QString& porzadek)
{
    // The order is stored before the list is read, because FiltrujFaktury takes it from the field
    // and not as a parameter. It then applies to later readings too.
    porzadekFaktur = porzadek;
    FiltrujFaktury();
}

void TTabFaktury::SortujFakturyProforma(const QString& porzadek)
{
    // This list has no filter, so its statement is written here in full. The order is joined to it
    // as text and not bound, so it must be one of the texts of PorzadekTytulu and not something
    // typed by the user.
    Query& q = *m_okno.Engine->Proforma;
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM Faktury_proforma ORDER BY ") + porzadek);
    q.open();
    q.last();
}

namespace {

// The tables of the export, advance and corrective lists are ordered by the column the order names.
void SortujTabele(k7::db::Table& t, const QString& porzadek)
{
    // An index is named by plain columns and not by an expression, so the wrapping is taken off:
    // "lower(nr_f_zal)" loses its first six characters and its last one, and becomes NR_F_ZAL. The
    // closing bracket must be the last character, so an order with a direction after it would be
    // cut in the wrong place.
    QString kolumna = porzadek.trimmed();
    if (kolumna.startsWith(QLatin1String("lower("), Qt::CaseInsensitive))
        kolumna = kolumna.mid(6).chopped(1);
    // The table is closed while its index changes and then opened, so the rows are read in the new
    // order; the last one becomes current, as in the other lists.
    t.close();
    t.setIndexFieldNames(kolumna.toUpper());
    t.open();
    t.last();
}

} // namespace

void TTabFaktury::SortujFakturyExpo(const QString& porzadek)
{
    SortujTabele(*m_okno.Engine->Faktury_expo, porzadek);
}

void TTabFaktury::SortujFakturyZal(const QString& porzadek)
{
    SortujTabele(*m_okno.Engine->Faktury_zal, porzadek);
}

void TTabFaktury::SortujFakturyKoryg(const QString& porzadek)
{
    SortujTabele(*m_okno.Engine->Faktury_koryg, porzadek);
}

namespace {

// Shared by the five lists of documents sorted by a text. The list's number must be the one that
// PorzadekTytulu knows it by, and the method passed must sort that same list, since nothing here
// checks that they belong together.
void KliknietyTytul(TTabFaktury& o, TDBGrid* g, int lista, int kolumna,
                    void (TTabFaktury::*sortuj)(const QString&))
{
    g->setBoldTitleColumn(kolumna);
    // The column is looked up only after its index is known to be within the grid.
    if (kolumna < 0 || kolumna >= g->columnCount())
        return;
    if (const auto porzadek = PorzadekTytulu(lista, g->column(kolumna).title)) {
        try {
            (o.*sortuj)(*porzadek);
        } catch (const std::exception& blad) {
            // The sorting routines of the pro forma, export, advance and corrective lists do not
            // catch their own failures; those are reported here.
            ObslugaWyjatku(&o.m_okno, QStringLiteral("TitleClick()"), blad, true);
        }
    }
}

} // namespace

void TTabFaktury::dbgrdFaktury0TitleClick(int kolumna)
{
    KliknietyTytul(*this, dbgrdFaktury0, 0, kolumna, &TTabFaktury::SortujFaktury);
}

void TTabFaktury::dbgrdFaktury1TitleClick(int kolumna)
{
    KliknietyTytul(*this, dbgrdFaktury1, 1, kolumna, &TTabFaktury::SortujFakturyProforma);
}

void TTabFaktury::dbgrdKalvento2TitleClick(int kolumna)
{
    KliknietyTytul(*this, dbgrdKalvento2, 2, kolumna, &TTabFaktury::SortujFakturyExpo);
}

void TTabFaktury::dbgrdKalvento3TitleClick(int kolumna)
{
    KliknietyTytul(*this, dbgrdKalvento3, 3, kolumna, &TTabFaktury::SortujFakturyZal);
}

void TTabFaktury::dbgrdFaktury4TitleClick(int kolumna)
{
    KliknietyTytul(*this, dbgrdFaktury4, 4, kolumna, &TTabFaktury::SortujFakturyKoryg);
}

void TTabFaktury::dbgrdKalvento6TitleClick(int kolumna)
{
    dbgrdKalvento6->setBoldTitleColumn(kolumna);
    // The order is looked up by the text of the title, so a renamed title needs its new text there
    // too. A title that sorts nothing leaves the sort number as it was, and the list is read again
    // with it.
    if (kolumna >= 0 && kolumna < dbgrdKalvento6->columnCount())
        if (const auto s = SortowanieKPZTytulu(dbgrdKalvento6->column(kolumna).title))
            SortowanieKP = *s;
    FiltrujKP();
}

void TTabFaktury::dbgrdKalvento7TitleClick(int kolumna)
{
    dbgrdKalvento7->setBoldTitleColumn(kolumna);
    if (kolumna >= 0 && kolumna < dbgrdKalvento7->columnCount())
        if (const auto s = SortowanieZakupowychZTytulu(dbgrdKalvento7->column(kolumna).title))
            SortowanieZakupowe = *s;
    FiltrujZakupowe();
}

namespace {

// Black for a paid document, green for an unpaid one not yet due, red for one past its due date.
QColor KolorWiersza(const TDBGrid::RowView& r)
{
    // The mark is 0 for a paid document, so it is tested first and the due date plays no part for
    // such a row. An empty mark converts to 0 as well and gives black.
    if (r.value(QStringLiteral("ZAPLACONA")).toInt() == 0)
        return QColor(Qt::black);
    const QVariant termin = r.value(QStringLiteral("DATA_PL"));
    if (termin.isValid() && QDateTime(termin.toDate(), QTime(0, 0)) < QDateTime::currentDateTime())
        return QColor(Qt::red);
    // A row without a valid due date ends here too and counts as not yet due.
    return QColor(Qt::darkGreen);
}

} // namespace

void TTabFaktury::checkKolor1Click(QObject*)
{
    // The colour is given as each row is drawn: no re-reading of the list is needed.
    if (checkKolor1->isChecked())
        dbgrdFaktury0->setRowColor(KolorWiersza);
    else
        dbgrdFaktury0->setRowColor({});
    // The purchase list is coloured whatever the box says; the box governs the basic list alone.
    dbgrdKalvento7->setRowColor(KolorWiersza);
    dbgrdFaktury0->viewport()->update();
}

// ================================================================= deleting

void TTabFaktury::btnNav05Click(QObject*)
{
    const int i = pgcFaktury->currentIndex();
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const Podzakladka p = Opis(*this, i);
    DataSet* l = p.lista;
    // A document a later one builds on, or whose number went to another, is refused before the question.
    auto odmowa = [&](const RodzinaListy& r, const QList<NazwanyDokument>& dokumenty) {
        // Shows the reason itself and returns true when the deletion is refused, so callers just
        // return. The same check is made again by UsunDokumenty, because another desk may store a
        // document while the question is open.
        const QString tekst = OdmowaUsunieciaZListy(*e.DB, r, dokumenty);
        if (!tekst.isEmpty())
            k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return !tekst.isEmpty();
    };
    // No is the default button, so a hasty Enter deletes nothing. The same function is handed to
    // PrzeliczLicznikFaktur, which asks through it before a counter is lowered.
    auto pytaj = [](const QString& tekst) {
        return k7::messageBox(QStringLiteral("Pytanie"), tekst, k7::MessageIcon::Question,
                              k7::MessageButton::Yes | k7::MessageButton::No,
                              k7::MessageButton::No) == k7::MessageButton::Yes;
    };
    try {
        if (i == 0) {
            // 1.-3.
            dbgrdFaktury0->setCurrentRowSelected(true);
            if (!l->isActive() || l->isEmpty())
                return;
            // The current row has been marked just before, so a deletion without any marked rows
            // still concerns the one the user stands on.
            const QList<k7::db::Bookmark> wybrane = dbgrdFaktury0->selectedBookmarks();
            QList<NazwanyDokument> dokumenty;
            // Read before the rows are gone, because the numbering counter is worked out for this
            // seller at the end. The editor gets the new number only when it is set to the same
            // seller.
            QString sprzedawca;
            // Reads a cell by its row number without moving the list, so no scroll handler runs
            // and the pane is not read again for each marked document.
            const auto pole = [&](int row, const char* nazwa) {
                return l->valueAt(row, l->fieldByName(QString::fromLatin1(nazwa))->index());
            };
            for (const k7::db::Bookmark& b : wybrane) {
                // A mark whose row is no longer in the list gives a negative number and is
                // skipped.
                const int row = l->rowOfBookmark(b);
                if (row < 0)
                    continue;
                // The identity goes along with the number, so that the deletion can tell this
                // document from another one that has meanwhile taken its number.
                dokumenty.append({pole(row, "NR_FAKTURY").toString(), Tozsamosc(pole(row, "ID_DOKUMENTU"))});
                sprzedawca = pole(row, "ID_SPRZEDAWCY").toString();
            }
            if (odmowa(RodzinaPodzakladki(0), dokumenty))
                return;
            if (!pytaj(PytanieUsuniecia(int(wybrane.size()))))
                return;
            // 4.-5.
            const int pozycja = l->recNo();
            UsunDokumenty(*e.DB, RodzinaPodzakladki(0), dokumenty);
            // The marks point at rows that have just been deleted, so they are removed before the
            // list is read again.
            dbgrdFaktury0->clearSelectedRows();
            // 6.
            if (e.Faktury->isActive())
                e.Faktury->refresh();
            l->close();
            l->open();
            // On the last row recNo() equals the number of rows, which the final step uses as its
            // limit. With 10 rows left, a deletion made at row 4 returns to row 4, while one made
            // at row 10 or beyond stays at the end.
            l->last();
            // 7. The counter is derived from what is stored, not from what the list shows.
            if (!sprzedawca.isEmpty())
                if (const auto n = PrzeliczLicznikFaktur(
                        e, sprzedawca, m_okno.Uslugi().edytor->Naglowek().dataWystawienia, pytaj))
                    if (m_okno.Uslugi().edytor->Sprzedawca() == sprzedawca)
                        m_okno.Uslugi().edytor->UstawNumer(numer_faktury(
                            n->licznik, m_okno.Uslugi().edytor->Naglowek().dataWystawienia, n->wzor));
            // 8.
            if (pozycja > 0 && pozycja < l->recNo())
                l->setRecNo(pozycja);
            return;
        }
        // From here on the other sub-tabs are served, and they delete the current row alone, not a
        // set of marked ones.
        if (!l->isActive() || l->isEmpty())
            return;
        const QString numer = Tekst(l, p.kolumna);
        // What the row was read as: the commands act on that document, never on another under its number.
        const std::optional<qint64> tozsamosc = TozsamoscWiersza(*l);
        if (i == 7) {
            if (!pytaj(PytanieUsuniecia(1)))
                return;
            // The receipt and what its document's chain stores go together, or neither does.
            try {
                // The receipt is named by its ID, because the column of this list's description
                // holds the paid document's number. A refusal is shown right here and the list is
                // left as it was.
                UsunWplateKP(*e.DB, {Tekst(l, "ID"), tozsamosc});
            } catch (const OdmowaZapisu& odmowa) {
                k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                               k7::MessageButton::Ok);
                return;
            }
            // The position is taken before the reading. After row 3 of 5 is deleted, 3 is still
            // within the 4 rows left, so the selection goes to the row that followed; after row 5
            // there is no such row and the position is not restored.
            const int pozycja = l->recNo();
            l->refresh();
            if (pozycja > 0 && pozycja <= l->recordCount())
                l->setRecNo(pozycja);
            return;
        }
        if (i == 6) {
            if (!pytaj(PytanieUsuniecia(1)))
                return;
            // In a transaction of its own, naming the note when another workstation holds or changed it.
            const QString nota = Tekst(l, "NR_NOTY");
            try {
                UsunNoteKorygujaca(*e.DB, {nota, tozsamosc});
            } catch (const OdmowaZapisu&) {
                l->refresh(); // the list shows what is stored
                // Passed on to the handler at the end of the routine, which shows the refusal's
                // text; only the new reading of the list is done here.
                throw;
            }
            const int pozycja = l->recNo();
            l->refresh();
            if (pozycja > 0 && pozycja <= l->recordCount())
                l->setRecNo(pozycja);
            return;
        }
        // Asked before the question, so the user is not made to confirm a deletion that would be
        // refused anyway.
        if (odmowa(RodzinaPodzakladki(i), {{numer, tozsamosc}}))
            return;
        if (pytaj(PytanieUsuniecia(1))) {
            UsunDokumenty(*e.DB, RodzinaPodzakladki(i), {{numer, tozsamosc}});
            if (i == 5) {
                // The purchase list is rebuilt by its filter routine, which keeps its conditions
                // and order; the others are closed and opened with the statement or index they
                // have.
                FiltrujZakupowe();
            } else {
                l->close();
                l->open();
            }
        }
        // The pane is filled for the row that is current now. The number is read from the list
        // again, because the one read earlier belongs to the document just deleted. After an
        // answer of No it is the same row, and its lines are simply read again.
        switch (i) {
        case 1:
            FiltrujPozycjeProforma(Tekst(l, p.kolumna));
            break;
        case 2:
            FiltrujPozycjeExpo(Tekst(l, p.kolumna));
            break;
        case 3:
            FiltrujPozycjeZal(Tekst(l, p.kolumna));
            break;
        case 4:
            FiltrujPozycjeKoryg(Tekst(l, p.kolumna));
            break;
        // Sub-tabs 0, 6 and 7 have returned earlier, so what remains here is the purchase list.
        default:
            FiltrujPozycjeZakupowe(Tekst(l, p.kolumna));
            break;
        }
    } catch (const OdmowaZapisu& o) {
        // Another desk stored a later document meanwhile: nothing was deleted.
        k7::messageBox(QStringLiteral("Uwaga"), o.tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    } catch (const std::exception& blad) {
        // Takes failures from all the branches above, including those of reading the lists again
        // after a deletion that has already been made.
        ObslugaWyjatku(&m_okno, QStringLiteral("btnNav05Click()"), blad, true);
    }
}
