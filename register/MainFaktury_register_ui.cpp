// Widgets of the "Faktury" tab with their design values.

#include "register/ListyRejestru.h"
#include "register/TabFaktury.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/DataEdit.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

using namespace kontrolki;
using k7::GridColumn;

namespace {

// Builds the invoice screen in one pass: eight document lists on tabs, a grid of invoice lines
// below them, and two rows of action buttons. The small helpers turn compact column tables into
// GridColumn lists and make the data-bound fields; Buduj calls them and stores the widgets in
// members of the tab. It only creates, places, names and presets the controls: no signal is
// connected and no rows are loaded here. The order of the calls matters, because the order in
// which sheets are added fixes the tab indexes, and the naming block at the end needs its widgets
// to exist.
constexpr Qt::Alignment Prawo = Qt::AlignRight | Qt::AlignVCenter;

// The columns of a list: field, title (verbatim, trailing blanks included), right-aligned, width.
QList<GridColumn> Kolumny(std::initializer_list<std::tuple<const char*, const char*, bool, int>> k)
{
    QList<GridColumn> l;
    // The tables give the alignment flag before the width, while GridColumn is handed the width
    // before the alignment. So {"Netto", "Wartość netto", true, 100} becomes field Netto, width
    // 100, alignment Prawo. With false the alignment is an empty set of flags, which leaves the
    // choice to the grid. Titles are decoded as UTF-8 because they hold Polish letters; field
    // names must stay within Latin-1.
    for (const auto& [pole, tytul, prawo, szerokosc] : k)
        l << GridColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul), szerokosc,
                        prawo ? Prawo : Qt::Alignment{});
    return l;
}

// Ten columns shared by the basic, pro-forma and advance lists, which differ in the field that
// holds the document number. The number column has to stay first: the advance list retitles it
// through index 0. A column changed here changes in all three lists.
QList<GridColumn> KolumnyFaktur(const char* numer)
{
    return Kolumny({{numer, "Nr faktury", false, 120},
                    {"Data_wyst", "Data wyst.", false, 90},
                    {"Id_Sprzedawcy", "Sprzedawca", false, 130},
                    {"Id_Kontrahenta", "Kontrahent", false, 130},
                    {"Waluta", "Waluta ", false, 60},
                    {"Netto", "Wartość netto", true, 100},
                    {"WartoscVAT", "Wartość VAT", true, 100},
                    {"Brutto", "Wartość brutto", true, 100},
                    {"Data_pl", "Termin płat.", false, 90},
                    {"Kurs", "Kurs [zł]", true, 70}});
}

// Makes a display-only field. Just the field name is set, so the caller still has to see that the
// widget gets a data source. Read-only blocks typing, and disabling also keeps the field out of
// the focus chain.
k7::DataEdit* PoleDanych(QWidget* parent, const char* pole)
{
    auto* e = new k7::DataEdit(parent);
    e->setDataField(QString::fromLatin1(pole));
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

// Unlike PoleDanych, this leaves the box enabled and writable, so it is the control in the side
// panels that can change the document. The basic and the purchase panel both use it, each with its
// own instance.
k7::DataCheckBox* PoleZaplacona(QWidget* parent)
{
    // Ticked for a paid document (0), clear for an unpaid one (1); a click edits the flag.
    auto* c = new k7::DataCheckBox(QStringLiteral("Zapłacona"), parent);
    c->setDataField(QStringLiteral("Zaplacona"));
    c->setValueChecked(QStringLiteral("0"));
    c->setValueUnchecked(QStringLiteral("1"));
    return c;
}

// The colour goes straight into a style sheet, so "green" gives "color: green;". It has to be a
// colour that Qt style sheets understand; otherwise the label keeps its ordinary text colour.
QLabel* Legenda(const QString& tekst, const char* kolor, QWidget* parent)
{
    auto* l = etykieta(tekst, parent);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kolor)));
    return l;
}

} // namespace

// Creates the whole content of the tab and fills the member pointers, so it has to run before any
// code that touches those members. It is meant for a single call: a second one would build another
// set of widgets and overwrite the pointers to the first.
void TTabFaktury::Buduj()
{
    QWidget* tab = this;
    // This outer layout takes three things in order: the splitter with the lists and the line
    // grid, then the two rows of buttons.
    auto* v = ukladZakladki(tab, 4);

    pgcFaktury = new QTabWidget(tab);
    pgcFaktury->setObjectName(QStringLiteral("pgcFaktury"));
    // Eight lists: in a narrow window the tab bar scrolls.
    pgcFaktury->setUsesScrollButtons(true);
    // Adds one sheet and writes its page and grid into the members passed by reference. The page
    // starts without a parent and addTab takes it over. The grid is a child of the page but is not
    // yet in the layout, so each caller must add it to the returned layout, directly or inside a
    // row. Each call appends a tab, so the first gets index 0 and the eighth index 7; moving a
    // block renumbers the tabs.
    auto arkusz = [&](const QString& caption, QWidget*& sheet, TDBGrid*& grid, const char* gridName) {
        sheet = new QWidget;
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(2, 2, 2, 2);
        l->setSpacing(3);
        grid = siatka(sheet, QString::fromLatin1(gridName));
        pgcFaktury->addTab(sheet, caption);
        return l;
    };

    // ---- 0: basic invoices, with their filter above and their panel beside the list
    {
        auto* l = arkusz(QStringLiteral("Faktury Podstawowe"), tsFaktury0, dbgrdFaktury0, "dbgrdFaktury0");
        // The frame is made as a child of the sheet, so this must come after arkusz has set
        // tsFaktury0. The binding yields the frame and the grid layout inside it; controls get the
        // frame as parent and their place through the layout.
        auto [box, g] = ramka(QString(), tsFaktury0, 3);
        GroupBox11 = box;
        chkFiltruj = new QCheckBox(QStringLiteral("Filtruj"), box);
        Label53 = etykieta(QStringLiteral("Okres"), box);
        cbbOkres = lista(box, PozycjeOkresu(), false);
        CB_OdKiedy = poleDaty(box);
        CB_OdKiedy->setDate(QDate(2000, 1, 1));
        CB_DoKiedy = poleDaty(box);
        // The period opens wide, from 1 January 2000 up to tomorrow. The upper end is worked out
        // once, while the tab is built: on 31 December it becomes 1 January, and it does not move
        // on by itself if the program runs past midnight.
        CB_DoKiedy->setDate(QDate::currentDate().addDays(1));
        chkSprzed = new QCheckBox(QStringLiteral("według daty sprzedaży"), box);
        chkSprzed->setToolTip(QStringLiteral("domyślnie według daty wystawienia"));
        checkPrzelew = new QCheckBox(QStringLiteral("tylko faktury przelewowe"), box);
        checkNieZaplac = new QCheckBox(QStringLiteral("niezapłacone"), box);
        checkpoterm = new QCheckBox(QStringLiteral("termin minął!"), box);
        checkSprzed = new QCheckBox(QStringLiteral("według sprzedawcy"), box);
        CB_Sprzed = lista(box);
        checkKontr = new QCheckBox(QStringLiteral("według kontrahenta"), box);
        CB_Kontr = lista(box);
        checkRodzaj = new QCheckBox(QStringLiteral("według rodzaju"), box);
        ComboBox4 = lista(box, PozycjeFiltraRodzaju(), true, QStringLiteral("wszystkie"));
        // One row layout each: a shared grid added the widest caption of every column together and, at
        // the window's opening size, cut the check boxes' captions short.
        auto rzad = [&](int r, std::initializer_list<QWidget*> kontrolki) {
            auto* h = wiersz();
            // Combo boxes get stretch factor 1 and other controls 0, so the spare width goes to
            // the lists with long names. The period combo is excepted and keeps its natural width.
            // The trailing stretch also counts as 1, so a row with two stretching combos divides
            // the spare width in about three parts, the last of them empty.
            for (QWidget* k : kontrolki)
                h->addWidget(k, qobject_cast<QComboBox*>(k) && k != cbbOkres ? 1 : 0);
            h->addStretch(1);
            g->addLayout(h, r, 0);
        };
        rzad(0, {chkFiltruj, Label53, cbbOkres, etykieta(QStringLiteral("Od kiedy"), box), CB_OdKiedy,
                 etykieta(QStringLiteral("Do kiedy"), box), CB_DoKiedy, chkSprzed});
        rzad(1, {checkSprzed, CB_Sprzed, checkKontr, CB_Kontr});
        rzad(2, {checkPrzelew, checkNieZaplac, checkpoterm, checkRodzaj, ComboBox4});
        l->addWidget(box);

        // The list takes the spare width of this row and the panel stays at its right, capped at
        // 240 pixels. The row itself is added with stretch 1, so the filter frame above keeps its
        // natural height.
        auto* h = wiersz();
        h->addWidget(dbgrdFaktury0, 1);
        auto [panel, p] = ramka(QString(), tsFaktury0, 3);
        GroupBox12 = panel;
        DB_Termin = PoleDanych(panel, "Data_pl");
        DB_Zaplacona = PoleZaplacona(panel);
        // The amounts paid and left are plain edits without a data field, unlike DB_Termin above.
        // They do not follow the selected row on their own; their text has to be set by code.
        edtWplacono = pole(panel, {}, true);
        edtWplacono->setEnabled(false);
        edtWplacono->setAlignment(Qt::AlignRight);
        edtPozostalo = pole(panel, {}, true);
        edtPozostalo->setEnabled(false);
        edtPozostalo->setAlignment(Qt::AlignRight);
        chkKP = new QCheckBox(QStringLiteral("uwzględniaj wpłaty KP"), panel);
        checkKolor1 = new QCheckBox(QStringLiteral("Koloruj niezapłacone"), panel);
        checkKolor1->setToolTip(
            QStringLiteral("Czarny - Zapłacone w terminie\nZielony - Niezapłacone, termin "
                           "nie minął\nCzerwony - Niezapłacone, termin minął"));
        p->addWidget(etykieta(QStringLiteral("Termin płatności"), panel), 0, 0);
        p->addWidget(DB_Termin, 0, 1);
        p->addWidget(DB_Zaplacona, 1, 0, 1, 2);
        p->addWidget(etykieta(QStringLiteral("Wpłacono"), panel), 2, 0);
        p->addWidget(edtWplacono, 2, 1);
        p->addWidget(etykieta(QStringLiteral("Pozostało"), panel), 3, 0);
        p->addWidget(edtPozostalo, 3, 1);
        lblDoZwrotu = etykieta(QStringLiteral("Do zwrotu"), panel);
        edtDoZwrotu = pole(panel, {}, true);
        edtDoZwrotuZl = pole(panel, {}, true);
        // Both refund fields get the same look, and comparing the pointer picks the matching
        // object name. A third field added to this loop would need its own branch, or it would be
        // named edtDoZwrotuZl too.
        for (QLineEdit* e : {edtDoZwrotu, edtDoZwrotuZl}) {
            e->setEnabled(false);
            e->setAlignment(Qt::AlignRight);
            e->setObjectName(e == edtDoZwrotu ? QStringLiteral("edtDoZwrotu")
                                              : QStringLiteral("edtDoZwrotuZl"));
        }
        p->addWidget(lblDoZwrotu, 4, 0);
        p->addWidget(edtDoZwrotu, 4, 1);
        p->addWidget(edtDoZwrotuZl, 5, 1);
        // The refund rows start hidden, and hidden widgets take no room in the grid layout. Show
        // and hide the three together, since the second field has no label of its own. The casts
        // are needed because the braced list must have one element type, and QLabel and QLineEdit
        // differ.
        for (QWidget* w : {static_cast<QWidget*>(lblDoZwrotu), static_cast<QWidget*>(edtDoZwrotu),
                           static_cast<QWidget*>(edtDoZwrotuZl)})
            w->setVisible(false);
        p->addWidget(chkKP, 6, 0, 1, 2);
        p->addWidget(checkKolor1, 7, 0, 1, 2);
        SpeedButton45 = przycisk(QStringLiteral("|<"), panel, QStringLiteral("Pierwsza pozycja"));
        SpeedButton42 = przycisk(QStringLiteral("<"), panel, QStringLiteral("Poprzednia pozycja"));
        SpeedButton43 = przycisk(QStringLiteral(">"), panel, QStringLiteral("Następna pozycja"));
        SpeedButton44 = przycisk(QStringLiteral(">|"), panel, QStringLiteral("Ostatnia pozycja"));
        SpeedButton46 = przycisk(QStringLiteral("Odśwież"), panel, QStringLiteral("Odśwież dane"));
        SpeedButton41 = przycisk(QStringLiteral("Usuń"), panel, QStringLiteral("Usuń pozycję"));
        auto* nav = wiersz();
        // The button numbers do not follow their places: first is 45, previous 42, next 43 and
        // last 44. Go by this order, not by the numbers, when connecting them.
        for (QToolButton* b : {SpeedButton45, SpeedButton42, SpeedButton43, SpeedButton44})
            nav->addWidget(b);
        p->addLayout(nav, 8, 0, 1, 2);
        auto* nav2 = wiersz();
        nav2->addWidget(SpeedButton46);
        nav2->addWidget(SpeedButton41);
        p->addLayout(nav2, 9, 0, 1, 2);
        btnWczytajKopie = przycisk(QStringLiteral("Kopiuj fakturę"), panel);
        p->addWidget(btnWczytajKopie, 10, 0, 1, 2);
        btnKasa = przycisk(QStringLiteral("Kasa / KP"), panel);
        btnWydanie = przycisk(QStringLiteral("Spec. towarowa"), panel);
        Panel7 = przycisk(QStringLiteral("Nota księgowa"), panel);
        // Expanding horizontally lets these buttons fill their grid cells, so the two in row 11
        // line up with the wide one in row 12 instead of each taking the width of its caption.
        for (QToolButton* b : {btnKasa, btnWydanie, Panel7})
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        p->addWidget(btnKasa, 11, 0);
        p->addWidget(btnWydanie, 11, 1);
        p->addWidget(Panel7, 12, 0, 1, 2);
        // The menu is a child of the tab and is destroyed with it. Here it is only filled and its
        // two actions are kept; it is not attached to a button.
        pop_nt = new QMenu(this);
        nowa1 = pop_nt->addAction(QStringLiteral("nowa"));
        archiwum3 = pop_nt->addAction(QStringLiteral("archiwum"));
        btnDrukujFaktury = przycisk(QStringLiteral("Drukuj faktury"), panel);
        btnDrukujKoperty = przycisk(QStringLiteral("Drukuj koperty"), panel);
        p->addWidget(btnDrukujFaktury, 13, 0, 1, 2);
        p->addWidget(btnDrukujKoperty, 14, 0, 1, 2);
        // Row 15 is the first one below the last button and takes all spare height, which keeps
        // the rows above packed at the top. A new row at the bottom of the panel means moving this
        // stretch down.
        p->setRowStretch(15, 1);
        panel->setMaximumWidth(240);
        h->addWidget(panel);
        l->addLayout(h, 1);
        dbgrdFaktury0->setColumns(KolumnyFaktur("Nr_faktury"));
        // Buduj turns on multiple selection for this grid alone, so code working on the basic list
        // must expect several selected rows, while for the other lists nothing here asks for that.
        dbgrdFaktury0->setMultiSelect(true);
        // With this policy Qt shows no menu by itself but emits customContextMenuRequested.
        // PopupMenu1, built at the end of this method, appears only when a handler of that signal
        // opens it.
        dbgrdFaktury0->setContextMenuPolicy(Qt::CustomContextMenu);
    }

    // ---- 1..4
    arkusz(QStringLiteral("Faktury Pro-Forma"), tsFaktury1, dbgrdFaktury1, "dbgrdFaktury1")
        ->addWidget(dbgrdFaktury1, 1);
    dbgrdFaktury1->setColumns(KolumnyFaktur("Nr_f_proforma"));
    // The grid pointer passed to addWidget is the one arkusz has just stored. This relies on
    // C++17, where the expression before the arrow is evaluated before the arguments; under older
    // rules the argument could be read before it was set.
    arkusz(QStringLiteral("Faktury Eksportowe"), tsKalvento2, dbgrdKalvento2, "dbgrdKalvento2")
        ->addWidget(dbgrdKalvento2, 1);
    // Export invoices have their own table because they add the recipient, the weight and the
    // terms, and lack the payment date and exchange rate of KolumnyFaktur.
    dbgrdKalvento2->setColumns(Kolumny({{"nr_f_expo", "Numer faktury invo.", false, 130},
                                        {"data_wyst", "Data", false, 95},
                                        {"id_sprzedawcy", "Sprzedawca", false, 150},
                                        {"id_kontrahenta", "Kontrahent", false, 150},
                                        {"id_odbiorcy", "Odbiorca", false, 150},
                                        {"netto", "Wartość netto", true, 110},
                                        {"wartoscvat", "Wartość VAT", true, 110},
                                        {"brutto", "Wartość brutto", true, 110},
                                        {"waluta", "Waluta", false, 70},
                                        {"waga", "Waga", false, 110},
                                        {"warunki", "Warunki", false, 220}}));
    {
        // What is paid and due on the final settlement picked; an advance documents money received.
        auto* l = arkusz(QStringLiteral("Faktury Zaliczkowe"), tsKalvento3, dbgrdKalvento3, "dbgrdKalvento3");
        auto* h = wiersz();
        h->addWidget(dbgrdKalvento3, 1);
        // A smaller panel than on the basic sheet: two amounts, with no payment date and no paid
        // box. Both edits have no data field, so code has to fill them.
        auto [panel, p] = ramka(QString(), tsKalvento3, 3);
        edtWplaconoZal = pole(panel, {}, true);
        edtPozostaloZal = pole(panel, {}, true);
        for (QLineEdit* e : {edtWplaconoZal, edtPozostaloZal}) {
            e->setEnabled(false);
            e->setAlignment(Qt::AlignRight);
        }
        p->addWidget(etykieta(QStringLiteral("Wpłacono"), panel), 0, 0);
        p->addWidget(edtWplaconoZal, 0, 1);
        p->addWidget(etykieta(QStringLiteral("Pozostało"), panel), 1, 0);
        p->addWidget(edtPozostaloZal, 1, 1);
        p->setRowStretch(2, 1);
        panel->setMaximumWidth(240);
        h->addWidget(panel);
        l->addLayout(h, 1);
    }
    {
        // The list is a copy, so the new title affects this grid alone. Index 0 is the number
        // column: field NR_F_ZAL keeps its width of 120 but is headed "Numer Faktury" instead of
        // "Nr faktury".
        QList<GridColumn> k = KolumnyFaktur("NR_F_ZAL");
        k[0].title = QStringLiteral("Numer Faktury");
        dbgrdKalvento3->setColumns(k);
    }
    {
        auto* l =
            arkusz(QStringLiteral("Faktury Korygujące"), FakturyKorygujce, dbgrdFaktury4, "dbgrdFaktury4");
        l->addWidget(dbgrdFaktury4, 1);
        CheckBox_Uwzgledniaj =
            new QCheckBox(QStringLiteral("Uwzględniaj w rejestrze i zestawieniu"), FakturyKorygujce);
        // Corrections are sales documents of their period: counted unless the user unticks the box.
        CheckBox_Uwzgledniaj->setChecked(true);
        l->addWidget(CheckBox_Uwzgledniaj);
        // Two document numbers appear in this list: nr_f_koryg is the number of the correction and
        // nr_faktury that of the invoice. Take care which of them is read when a row is used as a
        // key.
        dbgrdFaktury4->setColumns(Kolumny({{"nr_f_koryg", "Nr faktury koryg.", false, 130},
                                           {"data_wyst", "Data wyst.", false, 95},
                                           {"netto", "Netto ", true, 110},
                                           {"wartoscvat", "Wartość VAT ", true, 110},
                                           {"brutto", "Brutto ", true, 110},
                                           {"nr_faktury", "Nr faktury", false, 130},
                                           {"przycz_kor", "Przyczyna korekty", false, 220}}));
    }

    // ---- 5: purchase invoices, with their filter and panel
    {
        auto* l = arkusz(QStringLiteral("Faktury Zakupowe"), TabSheet9, dbgrdKalvento7, "dbgrdKalvento7");
        auto [box, g] = ramka(QString(), TabSheet9, 3);
        GroupBox14 = box;
        chkFiltrujZakup = new QCheckBox(QStringLiteral("Filtruj faktury"), box);
        DateTimePickerZOD = poleDaty(box);
        // Same wide default as the basic filter, 1 January 2000 to tomorrow, also computed once
        // while the tab is built.
        DateTimePickerZOD->setDate(QDate(2000, 1, 1));
        DateTimePickerZDO = poleDaty(box);
        DateTimePickerZDO->setDate(QDate::currentDate().addDays(1));
        ZSprzedawca = lista(box);
        ZKontrahent = lista(box);
        g->addWidget(chkFiltrujZakup, 0, 0);
        g->addWidget(etykieta(QStringLiteral("Od"), box), 0, 1);
        g->addWidget(DateTimePickerZOD, 0, 2);
        g->addWidget(etykieta(QStringLiteral("Do"), box), 0, 3);
        g->addWidget(DateTimePickerZDO, 0, 4);
        g->addWidget(etykieta(QStringLiteral("Sprzedawca"), box), 0, 5);
        g->addWidget(ZSprzedawca, 0, 6);
        g->addWidget(etykieta(QStringLiteral("Kontrahent"), box), 0, 7);
        g->addWidget(ZKontrahent, 0, 8);
        // The whole filter sits in one row of nine columns. Columns 6 and 8 hold the two name
        // lists and share the spare width equally; captions, dates and the check box keep their
        // natural size. Inserting a control shifts these indexes.
        g->setColumnStretch(6, 1);
        g->setColumnStretch(8, 1);
        l->addWidget(box);
        auto* h = wiersz();
        h->addWidget(dbgrdKalvento7, 1);
        auto [panel, p] = ramka(QString(), TabSheet9, 3);
        GroupBox15 = panel;
        DBEdit1 = PoleDanych(panel, "Data_pl");
        DBCheckBox1 = PoleZaplacona(panel);
        // Despite their names these two are plain edits with no data field, like edtWplacono and
        // edtPozostalo on the basic sheet. Only DBEdit1 and DBCheckBox1 in this panel are bound to
        // fields.
        DBEdit2 = pole(panel, {}, true);
        DBEdit3 = pole(panel, {}, true);
        for (QLineEdit* e : {DBEdit2, DBEdit3}) {
            e->setEnabled(false);
            e->setAlignment(Qt::AlignRight);
        }
        p->addWidget(etykieta(QStringLiteral("Termin płatności"), panel), 0, 0);
        p->addWidget(DBEdit1, 0, 1);
        p->addWidget(DBCheckBox1, 1, 0, 1, 2);
        p->addWidget(etykieta(QStringLiteral("Wpłacono"), panel), 2, 0);
        p->addWidget(DBEdit2, 2, 1);
        p->addWidget(etykieta(QStringLiteral("Pozostało"), panel), 3, 0);
        p->addWidget(DBEdit3, 3, 1);
        // These labels give the same colour key as the tooltip of checkKolor1: black for paid in
        // time, green for unpaid but not yet due, red for unpaid and overdue. Change both places
        // together.
        p->addWidget(Legenda(QStringLiteral("Zapłacona w terminie"), "black", panel), 4, 0, 1, 2);
        p->addWidget(Legenda(QStringLiteral("Niezapłacona, termin nie minął"), "green", panel), 5, 0, 1, 2);
        p->addWidget(Legenda(QStringLiteral("Niezapłacona, termin minął"), "red", panel), 6, 0, 1, 2);
        p->setRowStretch(7, 1);
        panel->setMaximumWidth(240);
        h->addWidget(panel);
        l->addLayout(h, 1);
        // The headings of the two parties are the reverse of those in the other lists:
        // ID_SPRZEDAWCY is shown as "Kontrahent" and ID_KONTRAHENTA as "Sprzedawca". Go by the
        // field name, not the heading, when reading a row.
        dbgrdKalvento7->setColumns(Kolumny({{"NR_FAKTURY", "Numer Faktury", false, 130},
                                            {"DATA_WYST", "Data wyst.", false, 95},
                                            {"ZAMOWIENIE", "Numer dokumentu", false, 130},
                                            {"ID_SPRZEDAWCY", "Kontrahent", false, 150},
                                            {"ID_KONTRAHENTA", "Sprzedawca", false, 150},
                                            {"NETTO", "Wartość netto", true, 110},
                                            {"WARTOSCVAT", "Wartość VAT", true, 110},
                                            {"BRUTTO", "Wartość brutto", true, 110},
                                            {"DATA_PL", "Termin płat.", false, 95},
                                            {"WALUTA", "Waluta ", false, 70},
                                            {"KURS", "Kurs [zł]", true, 70}}));
    }

    // ---- 6, 7
    arkusz(QStringLiteral("Noty Korygujące"), TabSheet7, dbgrdKalvento5, "dbgrdKalvento5")
        ->addWidget(dbgrdKalvento5, 1);
    // Correction notes carry text instead of amounts: the wording before and after the correction
    // stand side by side, so no column is right-aligned.
    dbgrdKalvento5->setColumns(Kolumny({{"Nr_noty", "Numer noty", false, 130},
                                        {"Data_wyst", "Data", false, 95},
                                        {"Nr_faktury", "Nr faktury", false, 130},
                                        {"TrescPrzed", "Treść korygowana", false, 220},
                                        {"TrescPo", "Treść prawidłowa", false, 220}}));
    {
        auto* l = arkusz(QStringLiteral("Wpłaty KP"), TabSheet8, dbgrdKalvento6, "dbgrdKalvento6");
        auto [box, g] = ramka(QString(), TabSheet8, 3);
        GroupBox20 = box;
        chkFiltry1 = new QCheckBox(QStringLiteral("Filtry"), box);
        Filtr1 = pole(box);
        RadioGroup1 = new TRadioGroup(
            QStringLiteral(" Kwota "),
            {QStringLiteral("Mniejsza"), QStringLiteral("Równa"), QStringLiteral("Większa")}, box, 3);
        // Indexes count from 0, so 2 is "Większa". Together with the "0" in Edit2 the preset
        // condition reads "amount greater than 0". Reordering the captions changes what this index
        // selects.
        RadioGroup1->setItemIndex(2);
        Edit2 = pole(box, QStringLiteral("0"));
        Edit2->setMaximumWidth(100);
        Edit2->setAlignment(Qt::AlignRight);
        DateTimePicker4 = poleDaty(box);
        DateTimePicker4->setDate(QDate(2000, 1, 1));
        DateTimePicker5 = poleDaty(box);
        DateTimePicker5->setDate(QDate::currentDate().addDays(1));
        g->addWidget(chkFiltry1, 0, 0);
        g->addWidget(etykieta(QStringLiteral("Szukany numer faktury"), box), 0, 1);
        g->addWidget(Filtr1, 0, 2);
        g->addWidget(RadioGroup1, 0, 3, 2, 1);
        g->addWidget(Edit2, 0, 4);
        g->addWidget(etykieta(QStringLiteral("Od kiedy"), box), 1, 1);
        // The two dates share a row of their own inside column 2, below the invoice number field.
        // That column takes the spare width, and the stretch at the end of the row keeps the dates
        // at their natural size on the left.
        auto* daty = wiersz();
        daty->addWidget(DateTimePicker4);
        daty->addWidget(etykieta(QStringLiteral("Do kiedy"), box));
        daty->addWidget(DateTimePicker5);
        daty->addStretch(1);
        g->addLayout(daty, 1, 2);
        g->setColumnStretch(2, 1);
        l->addWidget(box);
        l->addWidget(dbgrdKalvento6, 1);
        QList<GridColumn> k = Kolumny({{"ID", "Numer KP", false, 130},
                                       {"faktura", "Numer Faktury", false, 130},
                                       {"kwota", "Kwota", true, 110},
                                       {"data", "Data", false, 95},
                                       {"miejsce", "Miejsce wystawienia", false, 220}});
        dbgrdKalvento6->setColumns(k);
    }

    // ---- the line pane under the lists
    DBGrid1 = siatka(tab, QStringLiteral("DBGrid1"));
    // This grid stands outside the tab widget, so it stays visible whichever list is open, and one
    // set of columns has to serve the lines of every kind of document shown in it.
    DBGrid1->setColumns(Kolumny({{"Lp", "Lp.", true, 40},
                                 {"Nazwa", "Nazwa (rodzaj) towaru lub usługi", false, 330},
                                 {"PKWiU", "PKWiU ", false, 80},
                                 {"Ilosc", "Ilość/Zakres", true, 90},
                                 {"jm", "Miara", false, 70},
                                 {"Netto_jedn", "Jedn. Netto", true, 110},
                                 {"Netto", "Netto ", true, 110},
                                 {"VAT", " VAT [%]", true, 70},
                                 {"KwotaVAT", "Kwota VAT", true, 110},
                                 {"Brutto", "Brutto ", true, 110}}));
    // Adding the panes moves them from the tab into the splitter. The stretch factors go by index,
    // so the lists must be added first to get the 3 and the line grid second to get the 1. Without
    // the ban on collapsing, the user could drag either pane down to nothing.
    auto* podzial = new QSplitter(Qt::Vertical, tab);
    podzial->addWidget(pgcFaktury);
    podzial->addWidget(DBGrid1);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);
    podzial->setChildrenCollapsible(false);
    // The splitter alone has a stretch factor here, so it takes the extra height of the window and
    // the button rows below keep theirs.
    v->addWidget(podzial, 1);

    // ---- navigation of the other lists, then the actions on the selected document
    wierszNawigacji = new QWidget(tab);
    {
        // The buttons sit in a widget of their own rather than in a bare layout, so the whole
        // group can be hidden or disabled with one call. The basic list has a separate set in its
        // side panel.
        auto* h = wiersz(wierszNawigacji);
        SpeedButton29 = przycisk(QStringLiteral("|<"), wierszNawigacji, QStringLiteral("Pierwsza pozycja"));
        SpeedButton30 = przycisk(QStringLiteral("<"), wierszNawigacji, QStringLiteral("Poprzednia pozycja"));
        SpeedButton31 = przycisk(QStringLiteral(">"), wierszNawigacji, QStringLiteral("Następna pozycja"));
        SpeedButton32 = przycisk(QStringLiteral(">|"), wierszNawigacji, QStringLiteral("Ostatnia pozycja"));
        SpeedButton33 = przycisk(QStringLiteral("Odśwież"), wierszNawigacji, QStringLiteral("Odśwież dane"));
        btnNav05 = przycisk(QStringLiteral("Usuń pozycję"), wierszNawigacji);
        dodajPrzyciski(h,
                       {SpeedButton29, SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton33, btnNav05});
        h->addStretch(1);
    }
    // Alt + the underlined letter presses the document actions.
    auto* dol = wiersz();
    dol->addWidget(wierszNawigacji);
    // The letters taken are W, J, P, D, F, N, K, S, Z, R, Y and E, each used once. Keep them
    // distinct when adding or renaming a button: with two equal letters Qt treats the shortcut as
    // ambiguous and does not simply press one of them.
    btnWczytajFakture = przycisk(QStringLiteral("&Wczytaj"), tab);
    Panel5 = przycisk(QStringLiteral("Zapisz &jako..."), tab);
    SpeedButton27 = przycisk(QStringLiteral("&Podgląd"), tab, QStringLiteral("Podgląd faktury"));
    SpeedButton28 = przycisk(QStringLiteral("&Druk"), tab, QStringLiteral("Drukowanie faktury"));
    SpeedButton7 = przycisk(QStringLiteral("PD&F"), tab, QStringLiteral("Drukowanie faktury"));
    btnNota = przycisk(QStringLiteral("&Nota korygująca"), tab);
    btnKorekta = przycisk(QStringLiteral("Faktura &korygująca"), tab);
    btnZnajdzF = przycisk(QStringLiteral("&Szukaj"), tab);
    Panel6 = przycisk(QStringLiteral("&Zestawienie"), tab);
    btnRejestr = przycisk(QStringLiteral("&Rejestr faktur"), tab);
    btnWykresy = przycisk(QStringLiteral("W&ykresy"), tab);
    btnWezwanie = przycisk(QStringLiteral("W&ezwanie do zapłaty"), tab);
    // Two rows: in one they need a wider window than most screens give, and a narrower one squashed them.
    dodajPrzyciski(dol, {btnWczytajFakture, Panel5, SpeedButton27, SpeedButton28, SpeedButton7, btnZnajdzF});
    dol->addStretch(1);
    v->addLayout(dol);
    // The buttons are placed in the order of this list, not in the order they were created above:
    // the invoice correction comes before the correcting note.
    auto* dol2 = wiersz();
    dodajPrzyciski(dol2, {btnKorekta, btnNota, Panel6, btnRejestr, btnWykresy, btnWezwanie});
    checkUsun = new QCheckBox(QStringLiteral("usuń pozycje z archiwum po zapisie faktury"), tab);
    dol2->addWidget(checkUsun);
    dol2->addStretch(1);
    v->addLayout(dol2);

    // The settings file finds these by their names.
    CB_Kontr->setObjectName(QStringLiteral("CB_Kontr"));
    // These strings are keys, not captions. Renaming one breaks the link to a value already saved
    // under the old name, and a new control that should be remembered needs a unique name here.
    // The block comes after all the widgets in it have been created, since every line uses a
    // member pointer.
    CB_OdKiedy->setObjectName(QStringLiteral("CB_OdKiedy"));
    CB_Sprzed->setObjectName(QStringLiteral("CB_Sprzed"));
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    DateTimePicker4->setObjectName(QStringLiteral("DateTimePicker4"));
    DateTimePickerZOD->setObjectName(QStringLiteral("DateTimePickerZOD"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Filtr1->setObjectName(QStringLiteral("Filtr1"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    ZKontrahent->setObjectName(QStringLiteral("ZKontrahent"));
    ZSprzedawca->setObjectName(QStringLiteral("ZSprzedawca"));
    cbbOkres->setObjectName(QStringLiteral("cbbOkres"));
    CB_DoKiedy->setObjectName(QStringLiteral("CB_DoKiedy"));
    CheckBox_Uwzgledniaj->setObjectName(QStringLiteral("CheckBox_Uwzgledniaj"));
    checkKolor1->setObjectName(QStringLiteral("checkKolor1"));
    checkKontr->setObjectName(QStringLiteral("checkKontr"));
    checkNieZaplac->setObjectName(QStringLiteral("checkNieZaplac"));
    checkPrzelew->setObjectName(QStringLiteral("checkPrzelew"));
    checkRodzaj->setObjectName(QStringLiteral("checkRodzaj"));
    checkSprzed->setObjectName(QStringLiteral("checkSprzed"));
    checkUsun->setObjectName(QStringLiteral("checkUsun"));
    checkpoterm->setObjectName(QStringLiteral("checkpoterm"));
    chkFiltruj->setObjectName(QStringLiteral("chkFiltruj"));
    chkFiltrujZakup->setObjectName(QStringLiteral("chkFiltrujZakup"));
    chkFiltry1->setObjectName(QStringLiteral("chkFiltry1"));
    chkKP->setObjectName(QStringLiteral("chkKP"));
    chkSprzed->setObjectName(QStringLiteral("chkSprzed"));

    // The basic list's menu and the kinds of "Zapisz jako...", each item kept for its handler.
    PopupMenu1 = new QMenu(this);
    // Each action is kept in a member so that its handler can be connected later. The menu belongs
    // to the tab, which also destroys the actions, so nothing else may delete them.
    Wczytaj1 = PopupMenu1->addAction(QStringLiteral("Wczytaj"));
    Kopiujfakture1 = PopupMenu1->addAction(QStringLiteral("Kopiuj fakturę"));
    Podgld1 = PopupMenu1->addAction(QStringLiteral("Podgląd"));
    Drukuj1 = PopupMenu1->addAction(QStringLiteral("Drukuj"));
    DrukujPDF1 = PopupMenu1->addAction(QStringLiteral("Drukuj PDF"));
    Kopiujdanedobuforapamici1 = PopupMenu1->addAction(QStringLiteral("Kopiuj dane do bufora pamięci"));
    // Created empty: no action is added in this method, so the items have to be put in before the
    // menu is opened.
    PopupZapisz = new QMenu(this);
}
