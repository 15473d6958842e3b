// The "Faktury" tab: its wiring, the room's stages and what the other rooms ask of the lists.

#include "register/TabFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "register/ListyRejestru.h"
#include "register/StrzezZdarzenia.h"
#include "shell/MainFaktury.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

TTabFaktury::TTabFaktury(TForm_MainFaktury& okno, QWidget* parent) : QWidget(parent), m_okno(okno)
{
    DS_pozycje = new k7::db::DataSource(this);
    Buduj();
}

// ================================================================= what the other rooms ask

void TTabFaktury::OdswiezListy()
{
    SpeedButton33->click();
    // A list read again in place keeps its row: the pane follows what the save changed all the same.
    PokazNaleznosc();
}

int TTabFaktury::PokazanaLista() const
{
    return pgcFaktury->currentIndex();
}

void TTabFaktury::PokazListeBezZdarzen(int lista)
{
    const QSignalBlocker b(pgcFaktury);
    pgcFaktury->setCurrentIndex(lista);
}

void TTabFaktury::UstawKoniecOkresow(const QDate& dzien)
{
    CB_DoKiedy->setDate(dzien);
    DateTimePicker5->setDate(dzien);
    DateTimePickerZDO->setDate(dzien);
}

bool TTabFaktury::UwzgledniajKorekty() const
{
    return CheckBox_Uwzgledniaj->isChecked();
}

FiltrListyFaktur TTabFaktury::Filtr() const
{
    FiltrListyFaktur f;
    f.odKiedy = CB_OdKiedy->date();
    f.doKiedy = CB_DoKiedy->date();
    f.niezaplacone = checkNieZaplac->isChecked();
    f.poTerminie = checkpoterm->isChecked();
    f.przelew = checkPrzelew->isChecked();
    f.rodzaj = checkRodzaj->isChecked();
    f.tekstRodzaju = ComboBox4->currentText();
    f.sprzedawca = checkSprzed->isChecked();
    f.identSprzedawcy = CB_Sprzed->currentText();
    f.kontrahent = checkKontr->isChecked();
    f.identKontrahenta = CB_Kontr->currentText();
    f.wgDatySprzedazy = chkSprzed->isChecked();
    f.wplatyKP = chkKP->isChecked();
    return f;
}

QDate TTabFaktury::OkresKPOd() const
{
    return DateTimePicker4->date();
}

QDate TTabFaktury::OkresKPDo() const
{
    return DateTimePicker5->date();
}

int TTabFaktury::LiczbaZaznaczonychFaktur() const
{
    return dbgrdFaktury0->selectedCount();
}

QList<k7::db::Bookmark> TTabFaktury::ZaznaczoneFaktury() const
{
    return dbgrdFaktury0->selectedBookmarks();
}

QStringList TTabFaktury::NumeryZaznaczonychFaktur(int ile) const
{
    // In the rows' order, at most `ile` of them.
    QStringList numery;
    k7::db::DataSet* ds = dbgrdFaktury0->dataSet();
    if (!ds || !ds->isActive())
        return numery;
    const QList<k7::db::Bookmark> zaznaczone = dbgrdFaktury0->selectedBookmarks();
    for (int i = 0; i < ile && i < zaznaczone.size(); ++i) {
        ds->gotoBookmark(zaznaczone[i]);
        numery << ds->fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    }
    return numery;
}

void TTabFaktury::NaPrzycisk(PrzyciskListy przycisk, std::function<void()> obsluga)
{
    QToolButton* b = przycisk == PrzyciskListy::Rejestr       ? btnRejestr
                     : przycisk == PrzyciskListy::Zestawienie ? Panel6
                                                              : btnWykresy;
    k7::onClick(b, this, std::move(obsluga));
}

// ================================================================= wiring

namespace {

// The paid mark ticked on a list's pane (the sales invoices', the purchases') is stored at once by its
// command, in a transaction of its own that waits for another workstation no longer than the lock timeout.
// The command names the document by the row's number and identity, so a number given to another document
// meanwhile is never marked in its place. The list is never posted: the row takes what the command stored.
// Refused (the document held, changed, deleted or replaced there meanwhile), the box names the document and
// the pane shows the mark as it was.
using ZapisZnacznika = QVariantMap (*)(k7::db::Connection&, const NazwanyDokument&, const QVariant&,
                                       const QString&);

void ZnacznikZPanelu(k7::db::Connection& db, k7::db::DataSet& l, ZapisZnacznika zapisz, const QString& czego)
{
    if (l.state() != k7::db::DataSetState::Edit)
        return;
    const QString numer = l.fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    const std::optional<qint64> tozsamosc = TozsamoscWiersza(l);
    const QVariant zaplacona = l.fieldByName(QStringLiteral("ZAPLACONA"))->value();
    l.cancel();
    try {
        const QVariantMap zapisane = zapisz(
            db, {numer, tozsamosc}, zaplacona,
            QStringLiteral("Znacznik zapłaty %1 %2 nie został zmieniony; odśwież listę i spróbuj ponownie.")
                .arg(czego, numer));
        if (!l.takeStoredValues(l.currentRow(), zapisane)) {
            l.refresh();
            l.locate(QStringLiteral("NR_FAKTURY"), numer);
        }
    } catch (const OdmowaZapisu& odmowa) {
        k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                       k7::MessageButton::Ok);
    }
}

} // namespace

void TTabFaktury::Polacz()
{
    using M = TTabFaktury;
    M* w = this;
    QObject* nadawca = &m_okno; // failures are reported as the window's, as they always were
    auto strzez = [nadawca](const char* origin, auto f) { return Strzez(nadawca, origin, f); };

    QObject::connect(pgcFaktury, &QTabWidget::currentChanged, w,
                     strzez("pgcFakturyChange()", [w] { w->pgcFakturyChange(w->pgcFaktury); }));
    k7::onClick(checkKolor1, w, &M::checkKolor1Click);
    TForm_Engine_FireBird* e = m_okno.Engine;
    // What is paid and due follows the mark as stored (or as it stays after a refusal) at once.
    k7::onClick(DB_Zaplacona, w, strzez("DB_ZaplaconaClick()", [e, w] {
                    ZnacznikZPanelu(*e->DB, *e->L_Faktury, ZapiszZnacznikZaplaty, QStringLiteral("faktury"));
                    w->PokazNaleznosc();
                }));
    k7::onClick(DBCheckBox1, w, strzez("DBCheckBox1Click()", [e, w] {
                    ZnacznikZPanelu(*e->DB, *e->Q_Zakupowe, ZapiszZnacznikZaplatyZakupu,
                                    QStringLiteral("faktury zakupowej"));
                    w->PokazNaleznoscZakupu();
                }));
    k7::onClick(chkKP, w, [w] { w->PokazNaleznosc(); });

    // Filters: every control applies its filter at once.
    k7::onClick(chkFiltruj, w, strzez("chkFiltrujClick()", [w] { w->chkFiltrujClick(w->chkFiltruj); }));
    k7::onChange(cbbOkres, w, strzez("cbbOkresChange()", [w] { w->cbbOkresChange(w->cbbOkres); }));
    for (QCheckBox* c :
         {checkNieZaplac, checkpoterm, chkSprzed, checkPrzelew, checkRodzaj, checkSprzed, checkKontr})
        k7::onClick(c, w, strzez("FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));
    for (QComboBox* c : {CB_Sprzed, CB_Kontr, ComboBox4})
        k7::onChange(c, w, strzez("FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));
    for (QDateEdit* d : {CB_OdKiedy, CB_DoKiedy})
        QObject::connect(d, &QDateEdit::dateChanged, w,
                         strzez("FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));

    k7::onClick(chkFiltry1, w, strzez("chkFiltry1Click()", [w] { w->chkFiltry1Click(w->chkFiltry1); }));
    QObject::connect(RadioGroup1, &TRadioGroup::clicked, w, strzez("FiltrujKP()", [w] { w->FiltrujKP(); }));
    for (QDateEdit* d : {DateTimePicker4, DateTimePicker5})
        QObject::connect(d, &QDateEdit::dateChanged, w, strzez("FiltrujKP()", [w] { w->FiltrujKP(); }));
    k7::onChange(Filtr1, w, strzez("FiltrujKP()", [w] { w->FiltrujKP(); }));
    QObject::connect(Edit2, &QLineEdit::editingFinished, w,
                     strzez("Edit2Exit()", [w] { w->Edit2Exit(w->Edit2); }));

    k7::onClick(chkFiltrujZakup, w,
                strzez("chkFiltrujZakupClick()", [w] { w->chkFiltrujZakupClick(w->chkFiltrujZakup); }));
    for (QDateEdit* d : {DateTimePickerZOD, DateTimePickerZDO})
        QObject::connect(d, &QDateEdit::dateChanged, w,
                         strzez("FiltrujZakupowe()", [w] { w->FiltrujZakupowe(); }));
    for (QComboBox* c : {ZSprzedawca, ZKontrahent})
        k7::onChange(c, w, strzez("FiltrujZakupowe()", [w] { w->FiltrujZakupowe(); }));

    // Navigation, refresh, delete: the bottom row and the basic list's own row.
    auto nav = [&](QToolButton* a, QToolButton* b, void (M::*h)(QObject*), const char* origin) {
        for (QToolButton* x : {a, b})
            k7::onClick(x, w, strzez(origin, [w, x, h] { (w->*h)(x); }));
    };
    nav(SpeedButton29, SpeedButton45, &M::SpeedButton29Click, "SpeedButton29Click()");
    nav(SpeedButton30, SpeedButton42, &M::SpeedButton30Click, "SpeedButton30Click()");
    nav(SpeedButton31, SpeedButton43, &M::SpeedButton31Click, "SpeedButton31Click()");
    nav(SpeedButton32, SpeedButton44, &M::SpeedButton32Click, "SpeedButton32Click()");
    nav(SpeedButton33, SpeedButton46, &M::SpeedButton33Click, "SpeedButton33Click()");
    nav(btnNav05, SpeedButton41, &M::btnNav05Click, "btnNav05Click()");

    auto wczytaj = [w] { w->btnWczytajFaktureClick(w->btnWczytajFakture); };
    auto kopiuj = [w] { w->btnWczytajKopieClick(w->btnWczytajKopie); };
    k7::onClick(btnWczytajFakture, w, wczytaj);
    k7::onClick(btnWczytajKopie, w, kopiuj);
    k7::onClick(Panel5, w, &M::Panel5Click);
    k7::onClick(btnZnajdzF, w, strzez("btnZnajdzFClick()", [w] { w->btnZnajdzFClick(w->btnZnajdzF); }));

    // "Zapisz jako...": the kinds in their order, -1 the export invoice.
    PopupZapisz->clear();
    const std::pair<const char*, int> rodzaje[] = {
        {"faktura VAT", 0}, {"VAT MP", 1}, {"VAT marża", 2},          {"VAT wew.", 3},
        {"rachunek", 4},    {"VAT RR", 5}, {"faktura exportowa", -1}, {"faktura zaliczkowa", 6}};
    for (const auto& [tekst, rodzaj] : rodzaje) {
        const int r = rodzaj;
        QObject::connect(PopupZapisz->addAction(QString::fromUtf8(tekst)), &QAction::triggered, w,
                         strzez("ZapiszJako()", [w, r] { w->ZapiszJako(r); }));
    }
    // The basic list's menu: its load and copy items (printing is the printouts'; the clipboard line is
    // wired with the actions).
    QObject::connect(Wczytaj1, &QAction::triggered, w, wczytaj);
    QObject::connect(Kopiujfakture1, &QAction::triggered, w, kopiuj);
    PolaczAkcjeRejestru();
    PolaczWydrukiListy();

    QObject::connect(dbgrdFaktury0, &QWidget::customContextMenuRequested, w, [w](const QPoint& p) {
        w->PopupMenu1->popup(w->dbgrdFaktury0->viewport()->mapToGlobal(p));
    });

    // Title clicks, double-click, Enter and Delete.
    struct Siatka
    {
        TDBGrid* g;
        void (M::*tytul)(int);
        bool wczytuje;
    };
    const Siatka siatki[] = {
        {dbgrdFaktury0, &M::dbgrdFaktury0TitleClick, true},
        {dbgrdFaktury1, &M::dbgrdFaktury1TitleClick, true},
        {dbgrdKalvento2, &M::dbgrdKalvento2TitleClick, true},
        {dbgrdKalvento3, &M::dbgrdKalvento3TitleClick, true},
        {dbgrdFaktury4, &M::dbgrdFaktury4TitleClick, true},
        {dbgrdKalvento7, &M::dbgrdKalvento7TitleClick, true},
        {dbgrdKalvento5, nullptr, true},
        {dbgrdKalvento6, &M::dbgrdKalvento6TitleClick, false},
    };
    for (const Siatka& s : siatki) {
        TDBGrid* g = s.g;
        if (s.tytul) {
            auto h = s.tytul;
            QObject::connect(
                g, &TDBGrid::titleClicked, w, [w, g, h, nadawca](const QString&, const QString& tytul) {
                    for (int i = 0; i < g->columnCount(); ++i)
                        if (g->column(i).title == tytul) {
                            try {
                                (w->*h)(i);
                            } catch (const std::exception& blad) {
                                ObslugaWyjatku(nadawca, QStringLiteral("TitleClick()"), blad, true);
                            }
                            return;
                        }
                });
        }
        if (s.wczytuje) {
            QObject::connect(g, &TDBGrid::dblClicked, w, wczytaj);
            g->setOnKeyPress([wczytaj](QChar& c) {
                if (c.unicode() == 13) {
                    c = QChar();
                    wczytaj();
                }
            });
        }
        g->setOnKeyDown([w](int& key, Qt::KeyboardModifiers) {
            if (key == 46) {
                key = 0;
                w->btnNav05Click(w->btnNav05);
            }
        });
    }
}

// ================================================================= the room's stages

void TTabFaktury::Aktywuj()
{
    m_okno.ZmianaZakladki = false;
    try {
        pgcFakturyChange(pgcFaktury);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("pgcFakturyChange()"), blad, true);
    }
    m_okno.ZmianaZakladki = true;
    m_okno.dialog_szukania = true;
}

void TTabFaktury::PoUtworzeniuModulu()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    porzadekFaktur = QString::fromLatin1(PorzadekDatyINumeru);
    // The FAKTURY table follows the list, which mostly stands on recent invoices: read newest first, the
    // table finds them among its first rows instead of reading every invoice.
    e.Faktury->setIndexFieldNames(QStringLiteral("DATA_WYST DESC"));
    dbgrdFaktury0->setDataSource(e.DS_LFaktury);
    DBGrid1->setDataSource(DS_pozycje);
    // The basic list, the purchases (beside a pane that states money) and the receipts show their amounts
    // with two decimals.
    for (k7::db::DataSet* lista : std::initializer_list<k7::db::DataSet*>{e.L_Faktury, e.Q_Zakupowe})
        for (const char* pole : {"NETTO", "WARTOSCVAT", "BRUTTO"})
            if (k7::db::Field* f = lista->findField(QString::fromLatin1(pole)))
                f->setDisplayFormat(QStringLiteral("#0.00"));
    e.Q_KP->fieldByName(QStringLiteral("KWOTA"))->setDisplayFormat(QStringLiteral("#0.00"));
}

void TTabFaktury::PoWczytaniuUstawien()
{
    checkKolor1Click(checkKolor1);
}

void TTabFaktury::PoPokazaniu()
{
    TTabFaktury* w = this;
    m_okno.Engine->Faktury->setAfterScroll([w](k7::db::DataSet& ds) { w->fakturyAfterScroll(&ds); });
    m_okno.Engine->L_Faktury->setAfterScroll([w](k7::db::DataSet& ds) { w->LFakturyAfterScroll(&ds); });
}

void TTabFaktury::PoPolaczeniu()
{
    // The lists start sorted: the basic one by issue date and number, the others by number.
    dbgrdFaktury0TitleClick(1);
    dbgrdFaktury1TitleClick(0);
    dbgrdKalvento2TitleClick(0);
    dbgrdKalvento3TitleClick(0);
    dbgrdFaktury4TitleClick(0);
}
