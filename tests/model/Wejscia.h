#pragma once

// The program's own entry points that the model's adapter drives, in one place: the handlers the windows
// call when a person saves or deletes a document. When a routine is renamed or a path gains a routine of
// its own, this file is the one to re-point.

#include "common/RodzajeDokumentow.h"
#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/PokojKorekt.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Naleznosc.h"
#include "documents/KP.h"
#include "documents/Kasa.h"
#include "documents/PokojNotIKopert.h"
#include "documents/Wydanie.h"
#include "editor/TabWystaw.h"
#include "editor/WbrFktZaliczkowa.h"
#include "import/TMainWindow.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/DataEdit.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataMemo.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RadioGroup.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/QR_Faktura_Zaliczkowa.h"
#include "printouts/RejestrWydrukow.h"
#include "register/TabFaktury.h"
#include "reports/TabRejestry.h"
#include "shell/MainFaktury.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace wejscia {

template <class Tab> Tab& zakladka(QWidget& okno)
{
    auto* tab = okno.findChild<Tab*>();
    if (!tab)
        throw std::logic_error("the window has no such tab");
    return *tab;
}

// One line as a person types it: rate text, quantity, unit price (net or gross by the basis).
struct LiniaWe
{
    QString vat;
    double ilosc = 1;
    double cena = 0;
};

inline QString liczba(double v, int miejsca)
{
    return QString::number(v, 'f', miejsca).replace(QLatin1Char('.'), QLatin1Char(','));
}

// ---- the "Wystaw" tab: a new invoice

// The working lines typed anew (quantity, rate and the unit price of the basis), then added up as the
// editor does when a line is confirmed.
inline void WpiszLinie(TTabWystaw& w, TForm_Engine_FireBird& e, const std::vector<LiniaWe>& linie,
                       bool odBrutto)
{
    e.DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
    int lp = 0;
    for (const LiniaWe& l : linie)
        e.DB2->execSql(
            QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, BRUTTO_JEDN, "
                           "RABAT, RABATPR) VALUES (:LP, :N, :I, :VAT, 'szt.', :NJ, :BJ, 0, 0)"),
            {{QStringLiteral("LP"), ++lp},
             {QStringLiteral("N"), QStringLiteral("Towar %1").arg(lp)},
             {QStringLiteral("I"), l.ilosc},
             {QStringLiteral("VAT"), l.vat},
             {QStringLiteral("NJ"), odBrutto ? QVariant() : QVariant(l.cena)},
             {QStringLiteral("BJ"), odBrutto ? QVariant(l.cena) : QVariant()}});
    e.pozycje->refresh();
    w.Wylicz();
}

// The currency picked from the list as a person picks it (its change takes the rate and its unit from the
// rate table), then the document's rate typed over the table's.
inline void WalutaIKurs(TTabWystaw& w, const QString& waluta, double kurs, const QDate& data)
{
    const int i = w.CB_Waluta->findText(waluta);
    if (i < 0)
        throw std::runtime_error("the currency list has no " + waluta.toStdString());
    w.CB_Waluta->setCurrentIndex(i);
    w.CB_WalutaChange(w.CB_Waluta);
    w.ED_Kurs->setText(liczba(kurs, 4));
    w.data_kursu = data.addDays(-1).toString(Qt::ISODate);
}

// The payment term of `dni` days picked from the editor's list as a person picks it: the editor works the
// due date out from the issue date.
inline QString TekstTerminu(int dni)
{
    return dni == 0 ? QStringLiteral("W dniu wystawienia") : QStringLiteral("%1 dni").arg(dni);
}
inline void TerminPlatnosci(TTabWystaw& w, int dni)
{
    w.CB_TerminPl->setEditText(TekstTerminu(dni));
    w.CB_TerminPlChange(w.CB_TerminPl);
}

// "Nowa" (a new document), then the kind picked from the list as a person picks it.
inline void NowyDokument(TTabWystaw& w, const QString& rodzaj)
{
    w.btnNowaClick(w.btnNowa);
    w.CB_Rodzaj_Tmp->setCurrentIndex(w.CB_Rodzaj_Tmp->findText(rodzaj));
    w.CB_Rodzaj_TmpChange(w.CB_Rodzaj_Tmp);
}

// A new document of the kind `rodzaj` typed into the editor: seller and buyer, number, dates, the payment
// term of `termin` days, the currency and its rate, nothing paid, the lines on the basis asked; "Zapisz". The
// editor stays on the saved document, as its printout needs. True when `tabela` holds one document more.
inline bool WpiszIZapisz(TForm_MainFaktury& o, const QString& rodzaj, const char* tabela,
                         const QString& numer, const QDate& data, bool odBrutto, const QString& waluta,
                         double kurs, const std::vector<LiniaWe>& linie, int termin)
{
    TTabWystaw& w = zakladka<TTabWystaw>(o);
    TForm_Engine_FireBird& e = *o.Engine;
    NowyDokument(w, rodzaj);
    w.CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    w.CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    w.checkProforma->setChecked(false);
    w.checkCzysc->setChecked(false);
    w.ED_NrFaktury->setText(numer);
    w.DateTimePicker1->setDate(data);
    w.DateTimePicker3->setDate(data);
    TerminPlatnosci(w, termin);
    w.CB_FormaPl->setEditText(QStringLiteral("przelewem"));
    WalutaIKurs(w, waluta, kurs, data);
    w.checkLiczOdNetto->setChecked(!odBrutto);
    w.rabat = 0;
    w.ED_Wplacono->setText(QStringLiteral("0"));
    w.ED_Wplacono2->setText(QStringLiteral("0"));
    w.ED_WplaconoChange(w.ED_Wplacono);
    WpiszLinie(w, e, linie, odBrutto);
    const QString ile = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela);
    const int przed = e.DB->selectValue(ile).toInt();
    w.btnZapiszClick(w.btnZapisz);
    return e.DB->selectValue(ile).toInt() > przed;
}

// Types the header and the lines into the editor as a new document numbered `numer` and presses "Zapisz".
// True when it was stored.
inline bool ZapiszFakture(TForm_MainFaktury& o, const QString& numer, const QDate& data, bool odBrutto,
                          const QString& waluta, double kurs, const std::vector<LiniaWe>& linie, int termin)
{
    return WpiszIZapisz(o, QStringLiteral("faktura VAT"), "FAKTURY", numer, data, odBrutto, waluta, kurs,
                        linie, termin);
}

// A purchase invoice typed into the editor: the kind "faktura zakupowa", the supplier, the supplier's
// number, the payment term of `termin` days, the currency and its rate, the lines on the net basis; "Zapisz".
// True when it was stored.
inline bool ZapiszZakup(TForm_MainFaktury& o, const QString& numer, const QDate& data, const QString& waluta,
                        double kurs, const std::vector<LiniaWe>& linie, int termin)
{
    return WpiszIZapisz(o, QString::fromLatin1(RodzajZakupowa), "ZAKUPOWE", numer, data, false, waluta, kurs,
                        linie, termin);
}

// An advance invoice typed into the editor: the kind "faktura zaliczkowa" picked, and in the dialog that
// asks, a new order (wybor 0: its lines typed), the next advance (1) or the final settlement (2) of the
// chain whose last advance is `poprzednia` (the dialog copies its order in). An advance states the amount
// received in "Wpłacono"; a final settlement keeps what the dialog put there. True when it was stored.
inline bool ZapiszZaliczke(TForm_MainFaktury& o, const QString& numer, const QDate& data, int wybor,
                           const QString& poprzednia, const std::vector<LiniaWe>& linie, double otrzymano,
                           int termin, const QString& waluta = QStringLiteral("PLN"), double kurs = 1)
{
    TTabWystaw& w = zakladka<TTabWystaw>(o);
    TForm_Engine_FireBird& e = *o.Engine;
    w.btnNowaClick(w.btnNowa);
    w.checkProforma->setChecked(false);
    w.checkCzysc->setChecked(false);
    w.CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    w.CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    w.CB_FormaPl->setEditText(QStringLiteral("przelewem"));
    WalutaIKurs(w, waluta, kurs, data);
    w.checkLiczOdNetto->setChecked(true);
    w.rabat = 0;
    bool wybrano = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TfrDlgWbrFktZaliczkowa*>(QApplication::activeModalWidget());
        if (!d)
            return;
        d->rgRodzajFakturyZal->setItemIndex(wybor);
        if (wybor > 0) {
            const auto items = d->lstWybierzFakture->findItems(poprzednia, Qt::MatchExactly);
            if (items.size() == 1) {
                d->lstWybierzFakture->setCurrentItem(items[0]);
                d->lstWybierzFaktureClick(d->lstWybierzFakture);
            }
        }
        d->btnOk->click();
        wybrano = !d->isVisible();
        if (d->isVisible())
            d->reject();
    });
    w.CB_Rodzaj_Tmp->setCurrentIndex(w.CB_Rodzaj_Tmp->findText(QString::fromLatin1(RodzajZaliczkowa)));
    w.CB_Rodzaj_TmpChange(w.CB_Rodzaj_Tmp);
    if (!wybrano)
        return false;
    if (wybor == 0) {
        WpiszLinie(w, e, linie, false);
    }
    WalutaIKurs(w, waluta, kurs, data);
    w.DateTimePicker1->setDate(data);
    w.DateTimePicker3->setDate(data);
    TerminPlatnosci(w, termin);
    w.ED_NrFaktury->setText(numer);
    if (wybor < 2)
        w.ED_Wplacono->setText(liczba(otrzymano, 2));
    w.ED_WplaconoChange(w.ED_Wplacono);
    const int przed = e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL")).toInt();
    w.btnZapiszClick(w.btnZapisz);
    return e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL")).toInt() > przed;
}

// The editor's working lines as they stand (rate, quantity, unit price of the basis).
inline std::vector<LiniaWe> WierszePozycji(TForm_Engine_FireBird& e, bool odBrutto)
{
    std::vector<LiniaWe> l;
    k7::db::Query q(e.DB2);
    q.setSql(QStringLiteral("SELECT VAT, ILOSC, NETTO_JEDN, BRUTTO_JEDN FROM POZYCJE ORDER BY LP"));
    q.open();
    for (; !q.eof(); q.next())
        l.push_back({q.field(0)->asString(), q.field(1)->asFloat(),
                     odBrutto ? q.field(3)->asFloat() : q.field(2)->asFloat()});
    return l;
}

// The register's tab with its sub-tab `podzakladka` shown, as a click on them does.
inline TTabFaktury& PodzakladkaRejestru(TForm_MainFaktury& o, int podzakladka)
{
    TTabFaktury& t = zakladka<TTabFaktury>(o);
    o.PageControl1->setCurrentIndex(1);
    t.pgcFaktury->setCurrentIndex(podzakladka);
    if (o.AktPodzakladka != podzakladka)
        t.pgcFakturyChange(t.pgcFaktury);
    return t;
}

// The same, its list read again and its row of `numer` (in `kolumna`) made the current one.
inline TTabFaktury& WierszRejestru(TForm_MainFaktury& o, int podzakladka, k7::db::DataSet& lista,
                                   const char* kolumna, const QString& numer)
{
    TTabFaktury& t = PodzakladkaRejestru(o, podzakladka);
    if (!lista.isActive())
        lista.open();
    lista.refresh();
    if (!lista.locate(QString::fromLatin1(kolumna), numer))
        throw std::runtime_error("the list has no " + numer.toStdString());
    return t;
}

// A stored document taken from its list (sub-tab `podzakladka`, its data set and key column) into the
// editor ("Wczytaj fakturę"). The editor's unsaved work, if it asks about it, is not kept. Answered by
// default, not queued: an answer no box takes would be left for the next action's question.
inline TTabWystaw& WczytajDoEdytora(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, int podzakladka,
                                    k7::db::DataSet& lista, const char* kolumna, const QString& numer)
{
    TTabWystaw& w = zakladka<TTabWystaw>(o);
    TTabFaktury& t = WierszRejestru(o, podzakladka, lista, kolumna, numer);
    boxes.setDefaultAnswer(k7::MessageButton::No);
    t.btnWczytajFaktureClick(t.btnWczytajFakture);
    boxes.setDefaultAnswer(k7::MessageButton::Ok);
    if (w.ED_NrFaktury->text() != numer)
        throw std::runtime_error("the editor did not load " + numer.toStdString());
    w.checkCzysc->setChecked(false); // the editor stays on the saved document, as its printout needs
    return w;
}

// A stored invoice taken from the register's list into the editor ("Wczytaj fakturę"), its dates moved
// to `data`, its lines typed anew when they differ from the stored ones, its remarks set to `uwagi`, and
// saved over the stored one (the questions answered "Tak"). True when the database holds the remarks.
inline bool ZapiszFakturePonownie(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes,
                                  const QString& numer, const QDate& data, const std::vector<LiniaWe>& linie,
                                  const QString& uwagi)
{
    TForm_Engine_FireBird& e = *o.Engine;
    TTabWystaw& w = WczytajDoEdytora(o, boxes, 0, *e.L_Faktury, "NR_FAKTURY", numer);
    const auto teraz = WierszePozycji(e, !w.checkLiczOdNetto->isChecked());
    bool inne = teraz.size() != linie.size();
    for (std::size_t i = 0; !inne && i < linie.size(); ++i)
        inne = teraz[i].vat != linie[i].vat || std::abs(teraz[i].ilosc - linie[i].ilosc) > 1e-9 ||
               std::abs(teraz[i].cena - linie[i].cena) > 0.00001;
    if (inne)
        WpiszLinie(w, e, linie, !w.checkLiczOdNetto->isChecked());
    // The issue date typed over: its editing done, the editor counts the due date from it by the term.
    w.DateTimePicker1->setDate(data);
    w.DateTimePicker3->setDate(data);
    w.CB_TerminPlChange(w.DateTimePicker1);
    w.ED_Uwagi->setText(uwagi);
    boxes.setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    boxes.setDefaultAnswer(k7::MessageButton::Ok);
    const bool zapisana = e.DB->selectValue(QStringLiteral("SELECT UWAGI FROM FAKTURY WHERE NR_FAKTURY = :N"),
                                            {{QStringLiteral("N"), numer}})
                              .toString() == uwagi;
    if (!zapisana && w.NiezapisaneZmiany()) {
        // The refused work is dropped, as a person does before the next document.
        boxes.setDefaultAnswer(k7::MessageButton::No);
        w.btnNowaClick(w.btnNowa);
        boxes.setDefaultAnswer(k7::MessageButton::Ok);
    }
    return zapisana;
}

// A stored advance taken from the advance invoices' list into the editor, its amount received, currency
// and rate typed (over a lock too, as the fields would take it), its remarks set to `uwagi`, and saved over
// the stored one (the questions answered "Tak"). True when the database holds the remarks.
inline bool ZapiszZaliczkePonownie(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes,
                                   const QString& numer, double otrzymano, const QString& waluta, double kurs,
                                   const QString& uwagi)
{
    TForm_Engine_FireBird& e = *o.Engine;
    TTabWystaw& w = WczytajDoEdytora(o, boxes, 3, *e.Faktury_zal, "NR_F_ZAL", numer);
    if (w.CB_Waluta->currentText() != waluta) {
        const int i = w.CB_Waluta->findText(waluta);
        if (i < 0)
            throw std::runtime_error("the currency list has no " + waluta.toStdString());
        w.CB_Waluta->setCurrentIndex(i);
        w.CB_WalutaChange(w.CB_Waluta);
    }
    w.ED_Kurs->setText(liczba(kurs, 4));
    w.ED_KursExit(w.ED_Kurs);
    w.ED_Wplacono->setText(liczba(otrzymano, 2));
    w.ED_WplaconoChange(w.ED_Wplacono);
    w.ED_Uwagi->setText(uwagi);
    boxes.setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    boxes.setDefaultAnswer(k7::MessageButton::Ok);
    const bool zapisana =
        e.DB->selectValue(QStringLiteral("SELECT UWAGI FROM FAKTURY_ZAL WHERE NR_F_ZAL = :N"),
                          {{QStringLiteral("N"), numer}})
            .toString() == uwagi;
    if (!zapisana && w.NiezapisaneZmiany()) {
        boxes.setDefaultAnswer(k7::MessageButton::No);
        w.btnNowaClick(w.btnNowa);
        boxes.setDefaultAnswer(k7::MessageButton::Ok);
    }
    return zapisana;
}

// The goods issue of a stored invoice ("Spec. towarowa" on the basic list): the dialog offers the lines
// not issued yet, ticked; those not at `lp` are unticked and the packing list is printed (to a printer
// that takes the job). False when the dialog ended otherwise.
inline bool WydajTowar(TForm_MainFaktury& o, const QString& numer, const QList<int>& lp)
{
    TForm_Engine_FireBird& e = *o.Engine;
    WierszRejestru(o, 0, *e.L_Faktury, "NR_FAKTURY", numer);
    if (e.Faktury->fieldByName(QStringLiteral("NR_FAKTURY"))->asString().trimmed() != numer)
        throw std::runtime_error("the invoices table does not stand on " + numer.toStdString());
    TForm_Wydanie d(o, &o);
    d.show();
    for (int r = 0; r < d.DBCtrlGrid1->rowCount(); ++r)
        if (!lp.contains(d.DBCtrlGrid1->item(r, 0)->text().toInt()))
            d.DBCtrlGrid1->item(r, 3)->setCheckState(Qt::Unchecked);
    k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
    d.btnDrukuj->click();
    k7::report::Report::setJobHook(nullptr);
    return d.result() == QDialog::Accepted;
}

// ---- the corrective invoice editor

inline PokojKorekt& pokojKorekt(TForm_MainFaktury& o)
{
    auto* p = dynamic_cast<PokojKorekt*>(o.Uslugi().korekty);
    if (!p)
        throw std::logic_error("no corrections room");
    return *p;
}

// The working lines of the editor made equal to `linie`: rows edited in place, the rest deleted or
// appended, each posted through the editor's line arithmetic.
inline void UstawLinieKorekty(TForm_Faktury_Koryg& k, const std::vector<LiniaWe>& linie)
{
    k7::db::Query& q = *k.L_poz_kor;
    const bool brutto = k.liczOdBrutto();
    q.first();
    std::size_t i = 0;
    while (!q.eof() && i < linie.size()) {
        q.edit();
        q.fieldByName(QStringLiteral("VAT"))->setAsString(linie[i].vat);
        q.fieldByName(QStringLiteral("ILOSC"))->setAsFloat(linie[i].ilosc);
        q.fieldByName(QString::fromLatin1(brutto ? "BRUTTO_JEDN" : "NETTO_JEDN"))->setAsFloat(linie[i].cena);
        q.post();
        q.next();
        ++i;
    }
    while (!q.isEmpty() && q.recordCount() > int(linie.size())) {
        q.last();
        q.remove();
    }
    for (; i < linie.size(); ++i) {
        q.append();
        q.fieldByName(QStringLiteral("LP"))->setAsInteger(int(i) + 1);
        q.fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Towar %1").arg(i + 1));
        q.fieldByName(QStringLiteral("JM"))->setAsString(QStringLiteral("szt."));
        q.fieldByName(QStringLiteral("VAT"))->setAsString(linie[i].vat);
        q.fieldByName(QStringLiteral("ILOSC"))->setAsFloat(linie[i].ilosc);
        q.fieldByName(QString::fromLatin1(brutto ? "BRUTTO_JEDN" : "NETTO_JEDN"))->setAsFloat(linie[i].cena);
        q.post();
    }
}

// A new correction of the stored invoice: started from the register, lines set, saved. The stored number
// when it was stored, else nothing.
inline std::optional<QString> NowaKorekta(TForm_MainFaktury& o, const QString& faktura, const QDate& data,
                                          const std::vector<LiniaWe>& linie, bool zaliczkowa = false)
{
    TForm_Faktury_Koryg& k = pokojKorekt(o).FormaKorekty();
    if (!(zaliczkowa ? k.NowaFakturaKorygZal(faktura) : k.NowaFakturaKoryg(faktura)))
        return std::nullopt;
    k.CB_Data1->setDate(data);
    k.ED_Przyczyna->setText(zaliczkowa ? QStringLiteral("Zmiana zamówienia") : QStringLiteral("Zmiana ceny"));
    UstawLinieKorekty(k, linie);
    const bool zapisana = k.btnZapiszClick(k.btnZapisz);
    if (k.isVisible())
        k.close();
    if (!zapisana)
        return std::nullopt;
    return k.numerZapisany();
}

// A new correction of a stored advance invoice's order, started from the advance invoices' list (refused:
// the boxes say why).
inline std::optional<QString> NowaKorektaZaliczki(TForm_MainFaktury& o, const QString& zaliczka,
                                                  const QDate& data, const std::vector<LiniaWe>& linie)
{
    return NowaKorekta(o, zaliczka, data, linie, true);
}

// A stored correction opened from the corrections list, its lines and date changed, saved again. True
// when the save stored it.
inline bool ZapiszKorektePonownie(TForm_MainFaktury& o, const QString& numer, const QDate& data,
                                  const std::vector<LiniaWe>& linie)
{
    TForm_Engine_FireBird& e = *o.Engine;
    e.Faktury_koryg->refresh();
    if (!e.Faktury_koryg->locate(QStringLiteral("NR_F_KORYG"), numer))
        throw std::runtime_error("the corrections table has no " + numer.toStdString());
    PokojKorekt& pokoj = pokojKorekt(o);
    pokoj.OtworzZapisanaKorekte();
    TForm_Faktury_Koryg& k = pokoj.FormaKorekty();
    if (k.numerZapisany() != numer)
        throw std::runtime_error("the editor did not load " + numer.toStdString());
    k.CB_Data1->setDate(data);
    UstawLinieKorekty(k, linie);
    const bool zapisana = k.btnZapiszClick(k.btnZapisz);
    if (k.isVisible())
        k.close();
    return zapisana;
}

// ---- the correction note window "Nota korygująca"

// A row of the notes list ("Noty Korygujące") as its grid shows it.
struct WierszNoty
{
    QString numer, faktura, trescPo;
};

// The notes list turned to and read again ("Odśwież"), its rows as the grid shows them.
inline std::vector<WierszNoty> ListaNot(TForm_MainFaktury& o)
{
    TTabFaktury& t = PodzakladkaRejestru(o, 6);
    t.SpeedButton33->click();
    const k7::DataGrid& g = *t.dbgrdKalvento5;
    const QAbstractItemModel& m = *g.model();
    const int numer = g.columnOfField(QStringLiteral("Nr_noty")),
              faktura = g.columnOfField(QStringLiteral("Nr_faktury")),
              po = g.columnOfField(QStringLiteral("TrescPo"));
    if (numer < 0 || faktura < 0 || po < 0)
        throw std::logic_error("the notes list shows no number, invoice or text");
    std::vector<WierszNoty> w;
    for (int r = 0; r < m.rowCount(); ++r)
        w.push_back({m.index(r, numer).data().toString().trimmed(),
                     m.index(r, faktura).data().toString().trimmed(), m.index(r, po).data().toString()});
    return w;
}

// What a note's typing showed: the number the window proposed and the notes list's rows at each reading
// while it was open.
struct PrzebiegNoty
{
    QString proponowany;
    std::vector<std::vector<WierszNoty>> odczyty;
};

// A new correction note of the stored invoice, started by the basic list's "Nota korygująca" on its row:
// the text as it reads typed, the notes list turned to and read again, the text as it should read typed,
// the list turned away from and back to, `wTymCzasie` (what the desk does while the window stays open), then
// "Zapisz". The stored number when it was stored; a note not stored is dropped as a person closes the window
// without saving.
inline std::optional<QString> NowaNota(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes,
                                       const QString& faktura, const QString& przed, const QString& po,
                                       PrzebiegNoty& p, const std::function<void()>& wTymCzasie = {})
{
    TForm_Engine_FireBird& e = *o.Engine;
    TTabFaktury& t = WierszRejestru(o, 0, *e.L_Faktury, "NR_FAKTURY", faktura);
    if (e.Faktury->fieldByName(QStringLiteral("NR_FAKTURY"))->asString().trimmed() != faktura)
        throw std::runtime_error("the invoices table does not stand on " + faktura.toStdString());
    t.btnNota->click();
    TForm_Nota& n = pokojKorekt(o).FormaNoty();
    if (!n.isVisible())
        return std::nullopt;
    if (n.DB_Nr_faktury->text().trimmed() != faktura)
        throw std::runtime_error("the note window is not on " + faktura.toStdString());
    p.proponowany = n.edt_Nr_noty->text();
    n.DBMemo2->setPlainText(przed);
    p.odczyty.push_back(ListaNot(o));
    n.DBMemo1->setPlainText(po);
    PodzakladkaRejestru(o, 0);
    p.odczyty.push_back(ListaNot(o));
    if (wTymCzasie)
        wTymCzasie();
    if (!n.btnZapiszClick()) {
        boxes.setDefaultAnswer(k7::MessageButton::No);
        n.close();
        boxes.setDefaultAnswer(k7::MessageButton::Ok);
        return std::nullopt;
    }
    return n.numer_noty;
}

// ---- the register's lists: deletions by the list's "Usuń" with the question answered "Tak"

// Presses the list's "Usuń": a question (a box offering "Tak") is answered "Tak", a box that only tells (a
// refusal, shown before any question) is closed. Answered by the kind of box, not queued: a refused
// deletion asks nothing, and a queued answer would be left for the next action's boxes.
inline void NacisnijUsun(TTabFaktury& t, k7::ScriptedMessageService& boxes)
{
    boxes.setDefaultAnswer(k7::MessageButton::Yes);
    try {
        t.btnNav05Click(nullptr);
    } catch (...) {
        boxes.setDefaultAnswer(k7::MessageButton::Ok);
        throw;
    }
    boxes.setDefaultAnswer(k7::MessageButton::Ok);
}

inline void UsunZListy(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, int podzakladka,
                       k7::db::DataSet& lista, const char* kolumna, const QString& numer)
{
    TTabFaktury& t = WierszRejestru(o, podzakladka, lista, kolumna, numer);
    if (podzakladka == 0)
        t.dbgrdFaktury0->clearSelectedRows();
    NacisnijUsun(t, boxes);
}

inline void UsunZaliczke(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, const QString& numer)
{
    UsunZListy(o, boxes, 3, *o.Engine->Faktury_zal, "NR_F_ZAL", numer);
}
inline void UsunFakture(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, const QString& numer)
{
    UsunZListy(o, boxes, 0, *o.Engine->L_Faktury, "NR_FAKTURY", numer);
}
inline void UsunKorekte(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, const QString& numer)
{
    UsunZListy(o, boxes, 4, *o.Engine->Faktury_koryg, "NR_F_KORYG", numer);
}
// The receipts' list locates by the invoice paid; the receipt is found among that invoice's.
inline void UsunKP(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, const QString& numer)
{
    TTabFaktury& t = WierszRejestru(o, 7, *o.Engine->Q_KP, "ID", numer);
    NacisnijUsun(t, boxes);
}

// The paid mark ticked (or unticked) by hand on the register's pane ("Zapłacona") of the invoice, and the
// row posted as moving to another row posts it. True when the database then holds the invoice as asked.
inline bool ZaznaczZaplacona(TForm_MainFaktury& o, const QString& numer, bool zaplacona = true)
{
    TForm_Engine_FireBird& e = *o.Engine;
    TTabFaktury& t = WierszRejestru(o, 0, *e.L_Faktury, "NR_FAKTURY", numer);
    if (t.DB_Zaplacona->isChecked() == zaplacona)
        return false;
    t.DB_Zaplacona->click();
    if (e.L_Faktury->state() != k7::db::DataSetState::Browse)
        e.L_Faktury->post();
    return (e.DB->selectValue(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = :N"),
                              {{QStringLiteral("N"), numer}})
                .toInt() == 0) == zaplacona;
}

// ---- the cash dialog "Kasa"

inline QString tekstElementu(const k7::report::Document& d, const char* element);

// What a cash receipt's printout states: its number, what it is for, the amount.
struct WydrukKP
{
    QString numer, zaCo, kwota;
};

// A receipt of `kwota` for the invoice, under the number `numer` (a number stored already is replaced
// after the dialog's question, answered "Tak"). True when the dialog stored it; its printout then, as the
// dialog's "Podgląd" lays it out, into `wydruk`.
inline bool ZapiszKP(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, const QString& numer,
                     const QString& faktura, double kwota, const QDate& data, WydrukKP* wydruk = nullptr)
{
    TForm_Engine_FireBird& e = *o.Engine;
    if (!e.L_Faktury->isActive())
        e.L_Faktury->open();
    e.L_Faktury->refresh();
    if (!e.L_Faktury->locate(QStringLiteral("NR_FAKTURY"), faktura))
        throw std::runtime_error("the invoice list has no " + faktura.toStdString());
    auto& pokoj = dynamic_cast<PokojNotIKopert&>(*o.Uslugi().dokumenty);
    TDlg_Kasa d(o, pokoj.WydrukKP(), &o);
    d.PrzygotujKP();
    d.ED_Numer->setText(numer);
    d.CB_DataWyst->setDate(data);
    d.ED_Wplata->setText(liczba(kwota, 2));
    d.ED_WplataChange();
    d.ED_WplataExit();
    const bool jest = e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM KP WHERE ID = :ID"),
                                        {{QStringLiteral("ID"), numer}})
                          .toInt() > 0;
    if (jest)
        boxes.answer(k7::MessageButton::Yes);
    const qsizetype przed = boxes.texts().size();
    d.btnZapiszClick();
    // A receipt replaced is there before and after: its refusal is told by the box that says nothing was
    // stored.
    bool odmowa = false;
    for (const QString& t : boxes.texts().mid(przed))
        odmowa = odmowa || t.contains(QStringLiteral("Nie zapisano")) ||
                 t.contains(QStringLiteral("Nie zastąpiono"));
    const bool zapisany =
        !odmowa &&
        e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM KP WHERE ID = :ID AND FAKTURA = :F"),
                          {{QStringLiteral("ID"), numer}, {QStringLiteral("F"), faktura}})
                .toInt() > 0;
    if (zapisany && wydruk) {
        k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
        d.btnPodgladClick();
        k7::report::Report::setPreviewHook(nullptr);
        const k7::report::Document& w = pokoj.WydrukKP().QuickRep1.document();
        *wydruk = {tekstElementu(w, "QRLabel29"), tekstElementu(w, "QRLabel15"),
                   tekstElementu(w, "QRLabel16")};
    }
    return zapisany;
}

// ---- printouts: previews laid out into their page model (the preview window itself is not shown)

// The invoice the editor holds (the one just saved), previewed as its "Podgląd" does.
inline const k7::report::Document& WydrukFaktury(TForm_MainFaktury& o)
{
    // "Drukuj kurs waluty": a foreign currency's invoice then states its net and gross in złoty too.
    zakladka<TTabWystaw>(o).checkDrukujKurs->setChecked(true);
    k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    DrukujDokumentEdytora(o, 0);
    k7::report::Report::setPreviewHook(nullptr);
    return TRejestrWydrukow::Okna(o).FakturaVat().QuickRep1.document();
}

// The advance invoice or final settlement the editor holds (the one just saved), previewed as its
// "Podgląd" does.
inline const k7::report::Document& WydrukZaliczki(TForm_MainFaktury& o)
{
    k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    DrukujDokumentEdytora(o, 0);
    k7::report::Report::setPreviewHook(nullptr);
    return TRejestrWydrukow::Okna(o).FakturaZaliczkowa().QuickRep1.document();
}

// A stored correction previewed from the corrections' list.
inline const k7::report::Document& WydrukKorekty(TForm_MainFaktury& o, const QString& numer)
{
    k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    pokojKorekt(o).DrukujZapisanaKorekte(numer, false);
    k7::report::Report::setPreviewHook(nullptr);
    return pokojKorekt(o).WydrukKorekty().QuickRep1.document();
}

// What a printout states of a document's rates and its amount due, read from its page model.
struct StawkaWydruku
{
    QString stawka, netto, vat, brutto;
};
struct Wydruk
{
    std::vector<StawkaWydruku> stawki; // the rate table, row by row
    QString netto, vat, brutto;        // its totals
    QString doZaplaty;                 // an invoice's "Do zapłaty"
    QString bylo, jest;                // a correction's "Do zapłaty było" / "jest"
    QString vatPln;                    // an invoice in a foreign currency: its tax in złoty (empty: none)
    QString nettoPln, bruttoPln;       // and its net and gross in złoty (the rate printed)
};

inline QString tekstElementu(const k7::report::Document& d, const char* element)
{
    for (const k7::report::Page& p : d.pages)
        if (const k7::report::PageItem* i = p.item(QString::fromLatin1(element)))
            return i->text;
    return QString();
}

// The rows of a rate table: the items of the four elements, taken row by row in the order placed.
inline std::vector<StawkaWydruku> wierszeStawek(const k7::report::Document& d, const char* stawka,
                                                const char* netto, const char* vat, const char* brutto)
{
    std::vector<StawkaWydruku> w;
    for (const k7::report::Page& p : d.pages) {
        const auto s = p.itemsOf(QString::fromLatin1(stawka)), n = p.itemsOf(QString::fromLatin1(netto)),
                   v = p.itemsOf(QString::fromLatin1(vat)), b = p.itemsOf(QString::fromLatin1(brutto));
        for (std::size_t i = 0; i < s.size() && i < n.size() && i < v.size() && i < b.size(); ++i)
            w.push_back({s[i]->text, n[i]->text, v[i]->text, b[i]->text});
    }
    return w;
}

inline Wydruk CzytajWydrukFaktury(const k7::report::Document& d)
{
    Wydruk w;
    w.stawki = wierszeStawek(d, "QRDBText2", "QRDBText1", "QRDBText3", "QRDBText4");
    w.netto = tekstElementu(d, "QRLabel8");
    w.vat = tekstElementu(d, "QRLabel9");
    w.brutto = tekstElementu(d, "QRLabel10");
    w.doZaplaty = tekstElementu(d, "QRLabel20");
    w.vatPln = tekstElementu(d, "VATzKursem");
    w.nettoPln = tekstElementu(d, "nettozKursem");
    w.bruttoPln = tekstElementu(d, "qrlblBruttoZkursem");
    return w;
}

// An advance's printout: the rows of the money received per rate (a final settlement's: what it settles
// per rate) and their totals.
inline Wydruk CzytajWydrukZaliczki(const k7::report::Document& d)
{
    Wydruk w;
    w.stawki = wierszeStawek(d, "QRDBText22", "QRDBText21", "QRDBText24", "QRDBText25");
    w.netto = tekstElementu(d, "qrlblNettoRozliczenie");
    w.vat = tekstElementu(d, "qrlblKwotaVatRozliczenie");
    w.brutto = tekstElementu(d, "qrlblBruttoRozliczenie");
    return w;
}

inline Wydruk CzytajWydrukKorekty(const k7::report::Document& d)
{
    Wydruk w;
    w.stawki = wierszeStawek(d, "QRDBTextStawka", "QRDBTextNettoStawki", "QRDBTextVatStawki",
                             "QRDBTextBruttoStawki");
    w.netto = tekstElementu(d, "QRLabel3");
    w.vat = tekstElementu(d, "QRLabel6");
    w.brutto = tekstElementu(d, "QRLabel7");
    w.bylo = tekstElementu(d, "qrlblDoZaplatyBylo");
    w.jest = tekstElementu(d, "qrlblDoZaplatyJest");
    return w;
}

// The debtors' list ("Lista dłużników" of the registers' tab) as its preview lays it out: per contractor,
// how many documents past their payment date owe something, their net and what is still due, in złoty.
struct Dluznik
{
    QString ident, ilosc, netto, pozostalo;
};
inline std::vector<Dluznik> ListaDluznikow(TForm_MainFaktury& o)
{
    k7::report::Document d;
    k7::report::Report::setPreviewHook([&d](k7::report::PreviewWindow& w) { d = w.report().document(); });
    zakladka<TTabRejestry>(o).btnDluznicyClick(nullptr);
    k7::report::Report::setPreviewHook(nullptr);
    std::vector<Dluznik> l;
    for (const k7::report::Page& p : d.pages) {
        const auto i = p.itemsOf(QStringLiteral("QRDBText1")), n = p.itemsOf(QStringLiteral("QRDBText3")),
                   s = p.itemsOf(QStringLiteral("QRDBText4")), z = p.itemsOf(QStringLiteral("QRDBText5"));
        for (std::size_t k = 0; k < i.size(); ++k)
            l.push_back({i[k]->text, k < n.size() ? n[k]->text : QString(),
                         k < s.size() ? s[k]->text : QString(), k < z.size() ? z[k]->text : QString()});
    }
    return l;
}

// The invoice summary ("Zestawienie" under the invoice list) of March 2024 with corrections and cash
// receipts counted, all documents or only the unpaid ones, as its preview lays it out: per row its number
// and its net, VAT, gross and amount to pay in złoty.
struct WierszZestawienia
{
    QString numer, netto, vat, brutto, doZaplaty;
};
inline std::vector<WierszZestawienia> Zestawienie(TForm_MainFaktury& o, bool niezaplacone)
{
    TTabFaktury& t = PodzakladkaRejestru(o, 0);
    t.CB_OdKiedy->setDate(QDate(2024, 3, 1));
    t.CB_DoKiedy->setDate(QDate(2024, 3, 31));
    t.checkNieZaplac->setChecked(niezaplacone);
    for (QCheckBox* c :
         {t.checkpoterm, t.checkPrzelew, t.checkRodzaj, t.checkSprzed, t.checkKontr, t.chkSprzed})
        c->setChecked(false);
    t.chkKP->setChecked(true);
    t.CheckBox_Uwzgledniaj->setChecked(true);
    k7::report::Document d;
    k7::report::Report::setPreviewHook([&d](k7::report::PreviewWindow& w) { d = w.report().document(); });
    zakladka<TTabRejestry>(o).Panel6Click(nullptr);
    k7::report::Report::setPreviewHook(nullptr);
    std::vector<WierszZestawienia> l;
    for (const k7::report::Page& p : d.pages) {
        const auto n = p.itemsOf(QStringLiteral("QRDBText3")), a = p.itemsOf(QStringLiteral("QRLabel21")),
                   b = p.itemsOf(QStringLiteral("QRLabel20")), c = p.itemsOf(QStringLiteral("QRLabel19")),
                   z = p.itemsOf(QStringLiteral("QRLabel17"));
        for (std::size_t k = 0; k < n.size() && k < a.size() && k < b.size() && k < c.size() && k < z.size();
             ++k)
            l.push_back({n[k]->text, a[k]->text, b[k]->text, c[k]->text, z[k]->text});
    }
    return l;
}

// ---- what the program states

// What is still due on every document that can be owed, as the lists read it: the view's amount after
// the cash receipts, and the due date the debtors' list counts from, by document number.
inline QString ZapytanieNaleznosci()
{
    return QStringLiteral("SELECT NR_DOKUMENTU, POZOSTALO_KP, DATA_PL FROM V_NALEZNOSCI");
}
struct WierszNaleznosci
{
    double pozostalo = 0;
    QDate termin;
};
inline std::map<QString, WierszNaleznosci> Pozostalo(k7::db::Query& q)
{
    std::map<QString, WierszNaleznosci> m;
    for (; !q.eof(); q.next())
        m[q.field(0)->asString()] = {q.field(1)->asFloat(), q.field(2)->asDate()};
    q.close();
    return m;
}

// What the register's pane shows of a document once its row (an invoice's, or a final settlement's on the
// advances' list) is the current one, receipts counted: "Pozostało", "Wpłacono", "Do zwrotu" (empty when
// hidden; its złoty line too) and the due date ("Termin płatności"; the list's column on the advances' tab,
// whose pane has none), each as its field's text.
struct Panel
{
    QString pozostalo, wplacono, doZwrotu, doZwrotuZl, termin;
};
inline Panel PanelRejestru(TForm_MainFaktury& o, const QString& numer, bool koncowa)
{
    TForm_Engine_FireBird& e = *o.Engine;
    TTabFaktury& t = PodzakladkaRejestru(o, koncowa ? 3 : 0);
    t.chkKP->setChecked(true);
    k7::db::DataSet& l = koncowa ? static_cast<k7::db::DataSet&>(*e.Faktury_zal) : *e.L_Faktury;
    if (!l.isActive())
        l.open();
    l.refresh();
    if (!l.locate(QString::fromLatin1(koncowa ? "NR_F_ZAL" : "NR_FAKTURY"), numer))
        throw std::runtime_error("the list has no " + numer.toStdString());
    // Moving onto the row shows it; the row may be the current one already.
    if (koncowa) {
        t.faktury_zalAfterScroll(&l);
        return {t.edtPozostaloZal->text(),
                t.edtWplaconoZal->text(),
                {},
                {},
                l.fieldByName(QStringLiteral("DATA_PL"))->displayText()};
    }
    t.LFakturyAfterScroll(&l);
    return {t.edtPozostalo->text(), t.edtWplacono->text(),
            t.edtDoZwrotu->isHidden() ? QString() : t.edtDoZwrotu->text(),
            t.edtDoZwrotuZl->isHidden() ? QString() : t.edtDoZwrotuZl->text(), t.DB_Termin->text()};
}

// What the purchases' sub-tab of the register shows once the purchase's row is the current one: "Pozostało",
// "Wpłacono" and "Termin płatności", each as its field's text.
inline Panel PanelZakupu(TForm_MainFaktury& o, const QString& numer)
{
    TTabFaktury& t = PodzakladkaRejestru(o, 5);
    k7::db::DataSet& l = *o.Engine->Q_Zakupowe;
    if (!l.isActive())
        l.open();
    l.refresh();
    if (!l.locate(QStringLiteral("NR_FAKTURY"), numer))
        throw std::runtime_error("the purchase list has no " + numer.toStdString());
    // Moving onto the row shows it; the row may be the current one already.
    t.ZakupoweAfterScroll(&l);
    return {t.DBEdit3->text(), t.DBEdit2->text(), {}, {}, t.DBEdit1->text()};
}

// ---- archives: the program's "Export danych", the import program's restore

// The toolbar's "Export danych": the save dialog answered with `archiwum`, the database put into it.
inline void EksportujDane(TForm_MainFaktury& o, k7::ScriptedMessageService& boxes, const QString& archiwum)
{
    boxes.answerPath(archiwum);
    o.btnArch->click();
}

// The import program's start window over the program folder, "Przywróć dane z Kalvento 7": the archive
// chosen, the question whether to replace the data answered Yes. True when the window ended its work (the
// database was replaced).
inline bool PrzywrocArchiwum(k7::ScriptedMessageService& boxes, const QString& archiwum)
{
    boxes.answerPath(archiwum);
    boxes.answer(k7::MessageButton::Yes);
    TMainWindow okno({});
    okno.Panel4Click(okno.Panel4);
    return okno.Zakonczony;
}

} // namespace wejscia
