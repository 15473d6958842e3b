// The reference tabs as a whole: their wiring, their part in the window's stages and what they offer the
// other rooms.

#include "reference/TabKartoteki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "reference/Waluty.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <initializer_list>

namespace {

// First, prior, next and last on a list of the data module (reached when pressed: the module comes later).
void Nawigacja(TTabKartoteki* tab, std::initializer_list<QToolButton*> przyciski,
               k7::db::DataSet* (*lista)(TForm_MainFaktury&))
{
    // The place in the list decides the move: 0 is first, 1 prior, 2 next and 3 last. Callers must
    // keep to that order.
    int i = 0;
    for (QToolButton* b : przyciski) {
        // A copy for each button, captured by value, since i has moved on and is gone by the time
        // the button is pressed.
        const int ruch = i++;
        k7::onClick(b, tab, [tab, lista, ruch] {
            // The list is looked up on each press. The press is ignored while there is no list or
            // it is closed.
            k7::db::DataSet* ds = lista(tab->Okno());
            if (!ds || !ds->isActive())
                return;
            switch (ruch) {
            case 0:
                ds->first();
                break;
            case 1:
                ds->prior();
                break;
            case 2:
                ds->next();
                break;
            default:
                ds->last();
                break;
            }
        });
    }
}

// A menu item's handler, behind the same guard as a button's.
void NaAkcje(QAction* a, TTabKartoteki* tab, void (TTabKartoteki::*h)(QObject*))
{
    // The tab is the context object of the connection, so Qt drops it when the tab is destroyed.
    QObject::connect(a, &QAction::triggered, tab, k7::events::bind(a, tab, h));
}

} // namespace

// Connects the controls to their handlers. It needs the built sheets, but not the data module,
// which is touched only inside lambdas that run later. The four summary buttons are left out here;
// they get their handlers in PolaczZestawienia().
void TTabKartoteki::Polacz()
{
    using T = TTabKartoteki;
    // Sprzedawcy
    k7::onClick(pnDodajSprzedawce, this, &T::pnDodajSprzedawceClick);
    k7::onClick(pnEdytujSprzedawce, this, &T::pnEdytujSprzedawceClick);
    k7::onClick(btnWczytaj, this, &T::btnWczytajClick);
    k7::onClick(btnSzukaj, this, &T::btnSzukajClick);
    k7::onClick(btnNav06, this, &T::btnNav06Click);
    k7::onClick(btnNav09, this, &T::btnNav09Click);
    // The cast gives the lambda the exact return type DataSet*; without it the lambda would not
    // convert to the function pointer that Nawigacja() takes.
    Nawigacja(this, {btnNav01, btnNav02, btnNav03, btnNav04},
              [](TForm_MainFaktury& x) { return static_cast<k7::db::DataSet*>(x.Engine->L_Sprzedawcy); });
    // Kontrahenci
    k7::onClick(pnDodajKontrahenta, this, &T::pnDodajKontrahentaClick);
    k7::onClick(pnEdytujKontrahenta, this, &T::pnEdytujKontrahentaClick);
    k7::onClick(pnWczytajKontrahenta, this, &T::pnWczytajKontrahentaClick);
    k7::onClick(pnSzukajKontrahenta, this, &T::pnSzukajKontrahentaClick);
    k7::onClick(btnPrzywroc, this, &T::btnPrzywrocClick);
    k7::onClick(SpeedButton20, this, &T::SpeedButton20Click);
    k7::onClick(SpeedButton19, this, &T::SpeedButton19Click);
    k7::onClick(btnGrupy, this, &T::btnGrupyClick);
    k7::onClick(btnPrzydziel, this, &T::btnPrzydzielClick);
    k7::onClick(btnImport, this, &T::btnImportClick);
    // The order is that of the moves, first to last, and not that of the button numbers.
    Nawigacja(this, {SpeedButton15, SpeedButton17, SpeedButton18, SpeedButton16},
              [](TForm_MainFaktury& x) { return static_cast<k7::db::DataSet*>(x.Engine->L_Kontrahenci); });
    // Every change of the favourite counts, the refills of the box run silenced.
    connect(cbUlubionyKontrahent, &QComboBox::currentTextChanged, this,
            k7::events::bind(cbUlubionyKontrahent, this, &T::cbUlubionyKontrahentChange));
    // Towary
    k7::onClick(pnDodajTowar, this, &T::pnDodajTowarClick);
    k7::onClick(pnEdytujTowary, this, &T::pnEdytujTowaryClick);
    k7::onClick(btnDoFaktury, this, &T::btnDoFakturyClick);
    k7::onClick(pnSzukajTowary, this, &T::pnSzukajTowaryClick);
    k7::onClick(SpeedButton26, this, &T::SpeedButton26Click);
    k7::onClick(SpeedButton21, this, &T::SpeedButton21Click);
    k7::onClick(pnGrupyTowarow, this, &T::pnGrupyTowarowClick);
    k7::onClick(pnPrzydzielGrupyTowarow, this, &T::pnPrzydzielGrupyTowarowClick);
    Nawigacja(this, {SpeedButton22, SpeedButton24, SpeedButton25, SpeedButton23},
              [](TForm_MainFaktury& x) { return static_cast<k7::db::DataSet*>(x.Engine->L_Towary); });
    connect(cbUlubionyTowar, &QComboBox::currentTextChanged, this,
            k7::events::bind(cbUlubionyTowar, this, &T::cbUlubionyTowarChange));
    k7::onToggle(checkKolor, this, [this] { checkKolorClick(checkKolor); });
    // The click handlers stand apart from the toggled connections below, because toggled is also
    // emitted when code changes the box.
    k7::onClick(chkNaglowek, this, &T::chkNaglowekClick);
    k7::onClick(chkNaglowek1, this, &T::chkNaglowek1Click);
    // Loading from the settings enables the edits as the boxes say (no warning then).
    connect(chkNaglowek, &QCheckBox::toggled, edtNaglowek, &QWidget::setEnabled);
    connect(chkNaglowek1, &QCheckBox::toggled, edtNaglowek1, &QWidget::setEnabled);
    // The text-file invoice import of the "Wystaw" tab.
    if (m_okno.Uslugi().edytor)
        m_okno.Uslugi().edytor->PolaczImportTekstowy([this] { varnelClick(nullptr); });

    // Menus.
    NaAkcje(MenuItem1, this, &T::MenuItem1Click);
    NaAkcje(MenuItem2, this, &T::MenuItem2Click);
    NaAkcje(Nowagrupa1, this, &T::Nowagrupa1Click);
    NaAkcje(Zbi1, this, &T::Zbi1Click);
    // The goods menu runs the same methods as the buttons, so a change in a button's handler
    // changes its menu item too.
    NaAkcje(Dodajnowytowar1, this, &T::pnDodajTowarClick);
    NaAkcje(Edytujtowar1, this, &T::pnEdytujTowaryClick);
    NaAkcje(Klonujtowar1, this, &T::Klonujtowar1Click);
    NaAkcje(Wczytajtowar1, this, &T::btnDoFakturyClick);
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself;
    // without it the connection below would never fire. The position is in viewport coordinates,
    // hence the mapping through viewport().
    DBGrid_Towary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid_Towary, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(DBGrid_Towary->viewport()->mapToGlobal(p)); });

    // Grids: titles, keys, double clicks.
    connect(DBGrid_Sprzedawcy, &TDBGrid::titleClicked, this, [this](const QString& pole, const QString&) {
        // The grid reports the field's name while the handler takes a column index, so the name is
        // translated at the moment of the click.
        DBGrid_SprzedawcyTitleClick(DBGrid_Sprzedawcy->columnOfField(pole));
    });
    connect(DBGrid_Kontrahenci, &TDBGrid::titleClicked, this, [this](const QString& pole, const QString&) {
        DBGrid_KontrahenciTitleClick(DBGrid_Kontrahenci->columnOfField(pole));
    });
    // Both goods grids get the same handlers. The title click passes on the grid it came from,
    // captured by value, while the double click asks SiatkaTowarow() for the grid in use.
    for (TDBGrid* g : {DBGrid_Towary, DBGrid_Magazyn}) {
        connect(g, &TDBGrid::titleClicked, this, [this, g](const QString& pole, const QString&) {
            DBGrid_TowaryTitleClick(g, g->columnOfField(pole));
        });
        g->setOnKeyPress([this](QChar& k) { DBGrid_TowaryKeyPress(k); });
        // The modifiers are dropped here, so the handler cannot tell a plain key from one pressed
        // with Shift or Ctrl through its arguments.
        g->setOnKeyDown([this](int& k, Qt::KeyboardModifiers) { DBGrid_TowaryKeyDown(k); });
        connect(g, &TDBGrid::dblClicked, this, [this] { pnEdytujTowaryClick(SiatkaTowarow()); });
    }
    DBGrid_Kontrahenci->setOnKeyPress([this](QChar& k) { DBGrid_KontrahenciKeyPress(k); });
    DBGrid_Kontrahenci->setOnKeyDown([this](int& k, Qt::KeyboardModifiers) { DBGrid_KontrahenciKeyDown(k); });
    DBGrid_Sprzedawcy->setOnKeyPress([this](QChar& k) { DBGrid_SprzedawcyKeyPress(k); });
    DBGrid_Sprzedawcy->setOnKeyDown([this](int& k, Qt::KeyboardModifiers) { DBGrid_SprzedawcyKeyDown(k); });
    connect(DBGrid_Kontrahenci, &TDBGrid::dblClicked, this,
            [this] { pnEdytujKontrahentaClick(DBGrid_Kontrahenci); });
    connect(DBGrid_Sprzedawcy, &TDBGrid::dblClicked, this,
            [this] { pnEdytujSprzedawceClick(DBGrid_Sprzedawcy); });

    // Stock colours: at or below the minimum blue, nothing in stock red.
    DBGrid_Magazyn->setRowColor([this](const TDBGrid::RowView& r) -> QColor {
        // With the box off an invalid QColor is returned, that is, no colour for the row.
        if (!checkKolor->isChecked())
            return {};
        const double magazyn = r.value(QStringLiteral("MAGAZYN")).toDouble();
        const double minimum = r.value(QStringLiteral("MINIMUM")).toDouble();
        // With a minimum of 5, a stock of 8 is black, 5 is blue because equal counts as low, and 0
        // is red. An empty value reads as 0, so a row with neither number is red.
        if (minimum < magazyn)
            return QColor(Qt::black);
        return magazyn > 0 ? QColor(Qt::blue) : QColor(Qt::red);
    });
}

// Prepares a sheet each time it is entered: the favourites box is refilled where there is one, the
// focus goes to the grid and dialog_szukania is set. The case numbers are page indexes of
// PageControl1 and have to follow any change of the page order.
void TTabKartoteki::Aktywuj(int zakladka)
{
    switch (zakladka) {
    case 4: {
        WypelnijUlubione(cbUlubionyTowar, &IEdytorDokumentu::WczytajTowary, m_ulubionyTowar);
        const bool magazyn = m_okno.Uslugi().ustawienia->Ustawienia().wersjaMagazynowa;
        // The setting is read on every entry, so a change of it takes effect when the tab is next
        // opened. Visibility is set before the focus test below, which depends on it.
        DBGrid_Magazyn->setVisible(magazyn);
        DBGrid_Towary->setVisible(!magazyn);
        checkKolor->setVisible(magazyn);
        TDBGrid* siatka = magazyn ? DBGrid_Magazyn : DBGrid_Towary;
        // isVisible() is false also when a parent is hidden, so the focus is not asked for on a
        // sheet that is not on the screen.
        if (siatka->isVisible() && siatka->isEnabled())
            siatka->setFocus();
        m_okno.dialog_szukania = true;
        // Entering the tab does not toggle the box, so its handler is called by hand to bring the
        // sheet in line with the box's state.
        checkKolorClick(checkKolor);
        break;
    }
    case 3:
        WypelnijUlubione(cbUlubionyKontrahent, &IEdytorDokumentu::WczytajKontrahentow, m_ulubionyKontrahent);
        if (DBGrid_Kontrahenci->isVisible() && DBGrid_Kontrahenci->isEnabled())
            DBGrid_Kontrahenci->setFocus();
        m_okno.dialog_szukania = true;
        break;
    case 2:
        if (DBGrid_Sprzedawcy->isVisible() && DBGrid_Sprzedawcy->isEnabled())
            DBGrid_Sprzedawcy->setFocus();
        m_okno.dialog_szukania = true;
        break;
    default:
        break;
    }
}

// Needs m_okno.Engine to exist already. Both goods grids get the same source, so they share one
// current row and one order of rows.
void TTabKartoteki::PoUtworzeniuModulu()
{
    DBGrid_Sprzedawcy->setDataSource(m_okno.Engine->DS_LSprzedawcy);
    DBGrid_Kontrahenci->setDataSource(m_okno.Engine->DS_LKontrahenci);
    DBGrid_Towary->setDataSource(m_okno.Engine->DS_LTowary);
    DBGrid_Magazyn->setDataSource(m_okno.Engine->DS_LTowary);
}

// The heading edits are enabled as their boxes came from the settings file.
void TTabKartoteki::PoWczytaniuUstawien()
{
    // toggled is emitted only when a box really changes. A box loaded with the state it already
    // had sends nothing, so both edits are set here outright.
    edtNaglowek->setEnabled(chkNaglowek->isChecked());
    edtNaglowek1->setEnabled(chkNaglowek1->isChecked());
}

// Attaches the scroll handlers to the lists of the data module. Unlike the connections in
// Polacz(), these callbacks hold a bare this with no context object, so they must not be called
// once the tab is gone.
void TTabKartoteki::PoPokazaniu()
{
    m_okno.Engine->L_Sprzedawcy->setAfterScroll([this](k7::db::DataSet& ds) { LSprzedawcyAfterScroll(&ds); });
    m_okno.Engine->L_Kontrahenci->setAfterScroll(
        [this](k7::db::DataSet& ds) { LKontrahenciAfterScroll(&ds); });
    m_okno.Engine->L_Towary->setAfterScroll([this](k7::db::DataSet& ds) { LTowaryAfterScroll(&ds); });
}

// Runs the title handlers for column 0 of each list, as if the user had clicked there, so the
// lists start in the same way as after a click.
void TTabKartoteki::PoPolaczeniu()
{
    DBGrid_TowaryTitleClick(SiatkaTowarow(), 0);
    DBGrid_KontrahenciTitleClick(0);
    DBGrid_SprzedawcyTitleClick(0);
}

// ================================================================= what the other rooms ask

void TTabKartoteki::EdytujSprzedawce()
{
    // Null stands for a call from another room; the same holds for the calls below.
    pnEdytujSprzedawceClick(nullptr);
}

void TTabKartoteki::EdytujKontrahenta()
{
    pnEdytujKontrahentaClick(nullptr);
}

void TTabKartoteki::EdytujTowar()
{
    pnEdytujTowaryClick(nullptr);
}

void TTabKartoteki::SzukajKontrahenta()
{
    pnSzukajKontrahentaClick(nullptr);
}

void TTabKartoteki::SzukajTowaru()
{
    pnSzukajTowaryClick(nullptr);
}

void TTabKartoteki::KursyWalut()
{
    // The dialog reloads the currency list through WczytajWaluty when it closes.
    if (!Dlg_Waluty)
        Dlg_Waluty = new TDlg_Waluty(&m_okno);
    // exec() returns only when the dialog is closed. The object is kept for the next call; the
    // window is its parent, and if the window deletes it, the QPointer turns null.
    Dlg_Waluty->exec();
}

NaglowkiKolumnTowarow TTabKartoteki::NaglowkiKolumn() const
{
    // The values are matched by position, each flag before its text. The texts are given even when
    // their box is unticked, so the caller has to look at the flag first.
    return {chkNaglowek->isChecked(), edtNaglowek->text(), chkNaglowek1->isChecked(), edtNaglowek1->text()};
}

// Ties four buttons to handlers supplied from outside, so the tab need not know how the summaries
// are made. The sheets have to be built before this call.
void TTabKartoteki::PolaczZestawienia(ZestawieniaKartotek z)
{
    k7::onClick(pnZestawienieKontrahentow, this, z.kontrahenci);
    k7::onClick(btnDluznicy, this, z.dluznicy);
    k7::onClick(btnZestawienie, this, z.sprzedawcy);
    k7::onClick(pnZestawienieTowarow, this, z.towary);
}
