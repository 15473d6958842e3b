// Widgets of the "Sprzedawcy", "Kontrahenci" and "Towary" tabs with their design values.

#include "reference/TabKartoteki.h"

#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

using namespace kontrolki;

namespace {

using k7::GridColumn;
// Passed as the last argument of a GridColumn for figures that line up on the right edge, centred
// vertically. A column that leaves it out takes the default of GridColumn, so alignment is chosen
// column by column: in DBGrid_Towary, NETTO and VAT ask for it.
const Qt::Alignment Prawo = Qt::AlignRight | Qt::AlignVCenter;

// The reference grids: several rows selectable, the navigation buttons' look shared.
void PrzygotujSiatke(TDBGrid* g)
{
    g->setMultiSelect(true);
    g->setReadOnly(true);
}

// Builds on przycisk, whose argument order differs: there the parent comes second and the hint
// third, here the parent comes last. The minimum width keeps one-glyph and two-glyph captions from
// giving buttons of very different size.
QToolButton* Nawigacja(const QString& znak, const QString& podpowiedz, QWidget* tab)
{
    QToolButton* b = przycisk(znak, tab, podpowiedz);
    b->setMinimumWidth(30);
    return b;
}

// The row every reference list starts with: first, previous, next, last, delete, refresh.
void PrzyciskiListy(QWidget* tab, QHBoxLayout* h, QToolButton*& pierwsza, QToolButton*& poprzednia,
                    QToolButton*& nastepna, QToolButton*& ostatnia, QToolButton*& usun, QToolButton*& odswiez)
{
    // The pointers come in by reference, so these assignments fill the caller's own member fields.
    // The role of a field follows from its position in the call, not from the number in its name;
    // swapping two arguments swaps what the buttons show.
    pierwsza = Nawigacja(QStringLiteral("|◀"), QStringLiteral("Pierwsza pozycja"), tab);
    poprzednia = Nawigacja(QStringLiteral("◀"), QStringLiteral("Poprzednia pozycja"), tab);
    nastepna = Nawigacja(QStringLiteral("▶"), QStringLiteral("Następna pozycja"), tab);
    ostatnia = Nawigacja(QStringLiteral("▶|"), QStringLiteral("Ostatnia pozycja"), tab);
    // The ampersand makes U the Alt shortcut here and O the one below. As this row is on each of
    // the three tabs, a new button there should not claim U or O again.
    usun = przycisk(QStringLiteral("&Usuń pozycję"), tab, QStringLiteral("Usuń pozycję"));
    odswiez = przycisk(QStringLiteral("&Odśwież dane"), tab, QStringLiteral("Odśwież dane"));
    // The braced list copies the pointer values, so the six fields must be assigned before this
    // call. The order in the list is the order passed on for the row.
    dodajPrzyciski(h, {pierwsza, poprzednia, nastepna, ostatnia, usun, odswiez});
}

} // namespace

// Returns a page without a parent, so the caller takes ownership by placing it in a parent widget.
// The controls are made with the page as their parent and the member fields merely point at them:
// destroying the page leaves those fields dangling, and a second call would overwrite them with
// new controls.
QWidget* TTabKartoteki::BudujSprzedawcy()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    DBGrid_Sprzedawcy = siatka(tab, QStringLiteral("DBGrid_Sprzedawcy"));
    PrzygotujSiatke(DBGrid_Sprzedawcy);
    // The first string stays the same between tabs while the second is free text for that tab:
    // NAZWISKO is headed "Nazwisko " here and "Imię i nazwisko" among the contractors. Change the
    // second to reword a heading and leave the first alone.
    DBGrid_Sprzedawcy->setColumns({
        GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 140),
        GridColumn(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko "), 150),
        GridColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma "), 240),
        GridColumn(QStringLiteral("NIP"), QStringLiteral("NIP "), 110),
        GridColumn(QStringLiteral("PESEL"), QStringLiteral("PESEL"), 100),
        GridColumn(QStringLiteral("MIEJSCOWOSC"), QStringLiteral("Miejscowość"), 130),
        GridColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon "), 110),
        GridColumn(QStringLiteral("ID_NUMERACJI"), QStringLiteral("Numeracja faktur"), 110),
    });
    // The stretch factor of 1 gives the grid the spare height, so the button row below keeps its
    // natural size when the window grows.
    v->addWidget(DBGrid_Sprzedawcy, 1);
    auto* h = wiersz();
    // By position, btnNav04 is the "last" button, btnNav06 deletes and btnNav09 refreshes.
    PrzyciskiListy(tab, h, btnNav01, btnNav02, btnNav03, btnNav04, btnNav06, btnNav09);
    // The stretch separates the shared list buttons on the left from the seller buttons, which it
    // pushes to the right edge.
    h->addStretch(1);
    pnDodajSprzedawce = przycisk(QStringLiteral("&Dodaj sprzedawcę"), tab);
    pnEdytujSprzedawce = przycisk(QStringLiteral("&Edytuj Sprzedawcę"), tab);
    btnWczytaj = przycisk(QStringLiteral("&Wczytaj sprzedawcę"), tab);
    btnSzukaj = przycisk(QStringLiteral("&Szukaj"), tab);
    btnZestawienie = przycisk(QStringLiteral("&Zestawienie"), tab);
    dodajPrzyciski(h, {pnDodajSprzedawce, pnEdytujSprzedawce, btnWczytaj, btnSzukaj, btnZestawienie});
    v->addLayout(h);
    return tab;
}

// Follows the same pattern as BudujSprzedawcy, with the same rule that the caller must adopt the
// returned page. It differs in having two button rows and a popup menu.
QWidget* TTabKartoteki::BudujKontrahenci()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    DBGrid_Kontrahenci = siatka(tab, QStringLiteral("DBGrid_Kontrahenci"));
    PrzygotujSiatke(DBGrid_Kontrahenci);
    DBGrid_Kontrahenci->setColumns({
        GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 140),
        GridColumn(QStringLiteral("NAZWISKO"), QStringLiteral("Imię i nazwisko"), 150),
        GridColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma "), 260),
        GridColumn(QStringLiteral("NIP"), QStringLiteral("NIP "), 110),
        GridColumn(QStringLiteral("MIEJSCOWOSC"), QStringLiteral("Miejscowość"), 130),
        GridColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon "), 110),
        GridColumn(QStringLiteral("RABAT"), QStringLiteral("RABAT"), 60),
    });
    v->addWidget(DBGrid_Kontrahenci, 1);
    auto* h = wiersz();
    // The numbers do not run in display order: SpeedButton16 is "last", SpeedButton20 deletes and
    // SpeedButton19 refreshes. Sorting these arguments by number would give the buttons the wrong
    // roles.
    PrzyciskiListy(tab, h, SpeedButton15, SpeedButton17, SpeedButton18, SpeedButton16, SpeedButton20,
                   SpeedButton19);
    btnPrzywroc = przycisk(QStringLiteral("&Pokaż usuniętych"), tab);
    dodajPrzyciski(h, {btnPrzywroc});
    // What follows the stretch, the label and the favourite's list, sits at the right edge;
    // btnPrzywroc stays on the left beside the list buttons.
    h->addStretch(1);
    h->addWidget(etykieta(QStringLiteral("Ulubiony kontrahent"), tab));
    cbUlubionyKontrahent = lista(tab);
    // Reserves room for about 16 characters, since the list has no entries yet at this point and
    // would otherwise ask for very little width.
    cbUlubionyKontrahent->setMinimumContentsLength(16);
    h->addWidget(cbUlubionyKontrahent);
    v->addLayout(h);
    auto* h2 = wiersz();
    pnDodajKontrahenta = przycisk(QStringLiteral("&Dodaj kontrahenta"), tab);
    pnEdytujKontrahenta = przycisk(QStringLiteral("&Edytuj kontrahenta"), tab);
    pnWczytajKontrahenta = przycisk(QStringLiteral("&Wczytaj kontrahenta"), tab);
    pnSzukajKontrahenta = przycisk(QStringLiteral("&Szukaj"), tab);
    btnGrupy = przycisk(QStringLiteral("&Grupy"), tab);
    // R is the shortcut because P already belongs to "&Pokaż usuniętych" on this tab. In the same
    // way the debtors' report below uses K, as Z is taken by "&Zestawienie".
    btnPrzydziel = przycisk(QStringLiteral("P&rzydziel grupy"), tab);
    btnImport = przycisk(QStringLiteral("&Import"), tab);
    pnZestawienieKontrahentow = przycisk(QStringLiteral("&Zestawienie"), tab);
    btnDluznicy = przycisk(QStringLiteral("Zestawienie dłużni&ków"), tab);
    dodajPrzyciski(h2, {pnDodajKontrahenta, pnEdytujKontrahenta, pnWczytajKontrahenta, pnSzukajKontrahenta,
                        btnGrupy, btnPrzydziel, btnImport});
    // Splits the second row: record and group actions on the left, the two reports on the right.
    h2->addStretch(1);
    dodajPrzyciski(h2, {pnZestawienieKontrahentow, btnDluznicy});
    v->addLayout(h2);

    // The page owns the menu, and the menu owns the actions that addAction creates, so nothing
    // here needs deleting by hand.
    PopupMenu_GrupyKontrahentow = new QMenu(tab);
    MenuItem1 = PopupMenu_GrupyKontrahentow->addAction(QStringLiteral("Nowa grupa"));
    // addAction sets no object name, so it is given by hand; lookups by name, such as findChild,
    // depend on it.
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu_GrupyKontrahentow->addAction(QStringLiteral("Wszystkie grupy"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    return tab;
}

// Builds two grids for the same place in the layout, one of them hidden, plus the controls that go
// with the stock view. The returned page has no parent, as with the other two builders.
QWidget* TTabKartoteki::BudujTowary()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    DBGrid_Towary = siatka(tab, QStringLiteral("DBGrid_Towary"));
    DBGrid_Magazyn = siatka(tab, QStringLiteral("DBGrid_Magazyn"));
    PrzygotujSiatke(DBGrid_Towary);
    PrzygotujSiatke(DBGrid_Magazyn);
    DBGrid_Towary->setColumns({
        GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 130),
        GridColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa (rodzaj) towaru lub usługi"), 260),
        GridColumn(QStringLiteral("JM"), QStringLiteral("Miara"), 60),
        GridColumn(QStringLiteral("NETTO"), QStringLiteral("Netto "), 90, Prawo),
        GridColumn(QStringLiteral("VAT"), QStringLiteral("VAT [%]"), 60, Prawo),
        GridColumn(QStringLiteral("BRUTTO"), QStringLiteral("Brutto"), 90),
        GridColumn(QStringLiteral("KLASA"), QStringLiteral("KLASA"), 70),
        GridColumn(QStringLiteral("PKWIU"), QStringLiteral("PKWIU"), 90),
        GridColumn(QStringLiteral("OPIS"), QStringLiteral("OPIS"), 160),
    });
    DBGrid_Magazyn->setColumns({
        GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 130),
        GridColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa (rodzaj) towaru lub usługi"), 240),
        GridColumn(QStringLiteral("MAGAZYN"), QStringLiteral("Magazyn "), 80, Prawo),
        GridColumn(QStringLiteral("MINIMUM"), QStringLiteral("MINIMUM"), 80),
        GridColumn(QStringLiteral("JM"), QStringLiteral("Miara"), 60),
        GridColumn(QStringLiteral("NETTO"), QStringLiteral("Netto "), 90, Prawo),
        GridColumn(QStringLiteral("KLASA"), QStringLiteral("Klasa "), 70),
        GridColumn(QStringLiteral("VAT"), QStringLiteral("VAT [%]"), 60, Prawo),
        GridColumn(QStringLiteral("PKWIU"), QStringLiteral("PKWiU "), 90),
        GridColumn(QStringLiteral("OPIS"), QStringLiteral("Opis "), 160),
    });
    // A hidden widget takes no room in a layout, so DBGrid_Towary gets the whole area. Both grids
    // have stretch 1: if both were visible they would share the height, so code that shows one
    // should hide the other.
    DBGrid_Magazyn->setVisible(false);
    v->addWidget(DBGrid_Towary, 1);
    v->addWidget(DBGrid_Magazyn, 1);

    auto* h = wiersz();
    // Here SpeedButton23 is "last", SpeedButton26 deletes and SpeedButton21 refreshes.
    PrzyciskiListy(tab, h, SpeedButton22, SpeedButton24, SpeedButton25, SpeedButton23, SpeedButton26,
                   SpeedButton21);
    checkKolor = new QCheckBox(QStringLiteral("Pokaż stan magazynu"), tab);
    checkKolor->setObjectName(QStringLiteral("checkKolor"));
    // Starts hidden together with DBGrid_Magazyn and the two stock labels below, so the tab opens
    // as a plain goods list.
    checkKolor->setVisible(false);
    h->addSpacing(8);
    h->addWidget(checkKolor);
    lbMin = etykieta(QStringLiteral("Ilość towaru jest poniżej minimum"), tab);
    lbMin->setStyleSheet(QStringLiteral("color: blue"));
    lbNull = etykieta(QStringLiteral("Brak towaru w magazynie"), tab);
    lbNull->setStyleSheet(QStringLiteral("color: red"));
    // Hidden before being added to the row; addWidget does not show a widget that was hidden
    // explicitly.
    lbMin->setVisible(false);
    lbNull->setVisible(false);
    h->addWidget(lbMin);
    h->addWidget(lbNull);
    h->addStretch(1);
    h->addWidget(etykieta(QStringLiteral("Ulubiony towar"), tab));
    cbUlubionyTowar = lista(tab);
    cbUlubionyTowar->setMinimumContentsLength(16);
    cbUlubionyTowar->setToolTip(
        QStringLiteral("Wybrany pozycja zostanie ustawiona jako domyślna\npodczas tworzenia nowych faktur."));
    h->addWidget(cbUlubionyTowar);
    v->addLayout(h);

    auto* h2 = wiersz();
    pnDodajTowar = przycisk(QStringLiteral("&Dodaj nowy towar"), tab);
    pnEdytujTowary = przycisk(QStringLiteral("&Edytuj towar"), tab);
    btnDoFaktury = przycisk(QStringLiteral("&Wczytaj do faktury"), tab);
    pnSzukajTowary = przycisk(QStringLiteral("&Szukaj"), tab);
    pnGrupyTowarow = przycisk(QStringLiteral("&Grupy"), tab);
    pnPrzydzielGrupyTowarow = przycisk(QStringLiteral("P&rzydziel grupy"), tab);
    pnZestawienieTowarow = przycisk(QStringLiteral("&Zestawienie"), tab);
    dodajPrzyciski(h2, {pnDodajTowar, pnEdytujTowary, btnDoFaktury, pnSzukajTowary, pnGrupyTowarow,
                        pnPrzydzielGrupyTowarow});
    h2->addStretch(1);
    dodajPrzyciski(h2, {pnZestawienieTowarow});
    v->addLayout(h2);

    auto* n = wiersz();
    chkNaglowek = new QCheckBox(QStringLiteral("Alternatywny nagłówek kolumny \"PKWiU\""), tab);
    chkNaglowek->setObjectName(QStringLiteral("chkNaglowek"));
    edtNaglowek = pole(tab, QStringLiteral("PKWiU"));
    edtNaglowek->setObjectName(QStringLiteral("edtNaglowek"));
    // Disabled to match the check box, which starts unticked. A QCheckBox does not enable another
    // widget by itself, so the state of the pair has to be kept in step by a handler; the same
    // goes for edtNaglowek1.
    edtNaglowek->setEnabled(false);
    chkNaglowek1 = new QCheckBox(QStringLiteral("Alternatywny nagłówek kolumny \"Miara\""), tab);
    chkNaglowek1->setObjectName(QStringLiteral("chkNaglowek1"));
    edtNaglowek1 = pole(tab, QStringLiteral("Miara"));
    edtNaglowek1->setObjectName(QStringLiteral("edtNaglowek1"));
    edtNaglowek1->setEnabled(false);
    n->addWidget(chkNaglowek);
    // Both edit fields have stretch 1 and share the spare width equally, which is why this row
    // needs no addStretch.
    n->addWidget(edtNaglowek, 1);
    n->addSpacing(12);
    n->addWidget(chkNaglowek1);
    n->addWidget(edtNaglowek1, 1);
    v->addLayout(n);

    PopupMenu3 = new QMenu(tab);
    // These actions are objects separate from the buttons with the same captions, so each needs
    // its own connection and its own enabling or disabling.
    Dodajnowytowar1 = PopupMenu3->addAction(QStringLiteral("&Dodaj nowy towar"));
    Dodajnowytowar1->setObjectName(QStringLiteral("Dodajnowytowar1"));
    Edytujtowar1 = PopupMenu3->addAction(QStringLiteral("&Edytuj towar"));
    Edytujtowar1->setObjectName(QStringLiteral("Edytujtowar1"));
    // Cloning has no button on this tab; this action is its one entry among the controls built
    // here.
    Klonujtowar1 = PopupMenu3->addAction(QStringLiteral("Klonuj towar"));
    Klonujtowar1->setObjectName(QStringLiteral("Klonujtowar1"));
    Wczytajtowar1 = PopupMenu3->addAction(QStringLiteral("Wczytaj towar do faktury"));
    Wczytajtowar1->setObjectName(QStringLiteral("Wczytajtowar1"));
    // Same two captions as the contractors' group menu, but separate actions, so the two tabs can
    // react differently.
    PopupMenu_GrupyTowarow = new QMenu(tab);
    Nowagrupa1 = PopupMenu_GrupyTowarow->addAction(QStringLiteral("Nowa grupa"));
    Nowagrupa1->setObjectName(QStringLiteral("Nowagrupa1"));
    Zbi1 = PopupMenu_GrupyTowarow->addAction(QStringLiteral("Wszystkie grupy"));
    Zbi1->setObjectName(QStringLiteral("Zbi1"));
    return tab;
}
