// Widgets of the "PKPiR" tab with their design values.

#include "reports/TabRejestry.h"

#include "shell/Kontrolki.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSplitter>
#include <QVBoxLayout>

using namespace kontrolki;

// Creates the tab's widgets, fills the public pointers the handlers use, null until then, and lays
// them out: the printout box on top, below it a splitter with the saved entries over the entry
// form and the events dictionary. No signal is connected here, so setting start values runs none
// of the tab's handlers.
void TTabRejestry::Buduj()
{
    QWidget* tab = this;
    auto* v = ukladZakladki(tab);

    // The book printout: company, period, title page.
    auto [gKs, g] = ramka(QStringLiteral(" Podatkowa Księga przychodów i Rozchodów "), tab);
    cbbPKPiRSprzedawca = lista(gKs);
    cbbPKPiRSprzedawca->setMinimumWidth(180);
    cbbPKPiROkres = lista(gKs,
                          {QStringLiteral("Inne"), QStringLiteral("Dzisiejszy dzień"),
                           QStringLiteral("Bieżący tydzień"), QStringLiteral("Bieżący miesiąc"),
                           QStringLiteral("Bieżący kwartał"), QStringLiteral("Bieżący rok"),
                           QStringLiteral("Poprzedni tydzień"), QStringLiteral("Poprzedni miesiąc"),
                           QStringLiteral("Poprzedni kwartał"), QStringLiteral("Poprzedni rok"), QString()},
                          false);
    // Index 0, "Inne", fits the dates set below: 2000-01-01 to today matches none of the named
    // periods.
    cbbPKPiROkres->setCurrentIndex(0);
    dtpPKPiR1 = poleDaty(gKs);
    dtpPKPiR2 = poleDaty(gKs);
    dtpPKPiR1->setDate(QDate(2000, 1, 1));
    // The book up to today: a fixed end date in the past would leave every later entry out.
    dtpPKPiR2->setDate(QDate::currentDate());
    CheckBox1 = new QCheckBox(QStringLiteral("Strona tytułowa"), gKs);
    // The letter after & is the Alt shortcut. The thirteen buttons built here use thirteen
    // different letters; a repeated one would be ambiguous, and Qt would then click neither
    // button.
    btnPKPiR = przycisk(QStringLiteral("&Wydruk PKPiR"), gKs);
    // Two rows: in one the company, the period and both dates need more room than the tab has, and the
    // period's label and box would lie over the company box.
    dodajPary(g, 0,
              {{QStringLiteral("Sprzedawca"), cbbPKPiRSprzedawca}, {QStringLiteral("Okres"), cbbPKPiROkres}});
    dodajPary(g, 1, {{QStringLiteral("Od kiedy"), dtpPKPiR1}, {QStringLiteral("Do kiedy"), dtpPKPiR2}});
    // Two label and field pairs fill columns 0 to 3 of each row, so column 4 is the first free
    // one. The stretch below goes to columns 1 and 3, the fields, and the labels keep their own
    // width.
    g->addWidget(CheckBox1, 0, 4);
    g->addWidget(btnPKPiR, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(gKs);

    auto* split = new QSplitter(Qt::Vertical, tab);
    // The manual entries of the book.
    auto [gArch, a] = ramka(QStringLiteral(" Archiwalne wpisy PKPiR "), split);
    DBGrid2 = siatka(gArch, QStringLiteral("DBGrid2"));
    // A click on any cell selects the whole entry.
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    a->addWidget(DBGrid2, 0, 0);
    auto* nav = wiersz();
    SpeedButton48 = przycisk(QStringLiteral("&Pierwsza pozycja"), gArch);
    SpeedButton49 = przycisk(QStringLiteral("P&oprzednia pozycja"), gArch);
    SpeedButton50 = przycisk(QStringLiteral("N&astępna pozycja"), gArch);
    SpeedButton51 = przycisk(QStringLiteral("Ostatn&ia pozycja"), gArch);
    SpeedButton53 = przycisk(QStringLiteral("Odśwież &dane"), gArch);
    SpeedButton52 = przycisk(QStringLiteral("&Usuń pozycję"), gArch);
    Button1 = przycisk(QStringLiteral("Wczy&taj"), gArch);
    dodajPrzyciski(nav, {SpeedButton48, SpeedButton49, SpeedButton50, SpeedButton51, SpeedButton53,
                         SpeedButton52, Button1});
    nav->addStretch(1);
    a->addLayout(nav, 1, 0);
    a->setRowStretch(0, 1);

    auto* dolny = new QWidget(split);
    auto* h = new QHBoxLayout(dolny);
    h->setContentsMargins(0, 0, 0, 0);
    // One entry being written.
    auto [gNowy, f] = ramka(QStringLiteral(" Nowy wpis do PKPiR "), dolny);
    Edit4 = pole(gNowy);
    // The limit also cuts text set from code: a number of 28 characters would keep its first 25.
    Edit4->setMaxLength(25);
    ComboBox6 = lista(gNowy);
    ComboBox7 = lista(gNowy);
    Edit5 = pole(gNowy);
    Edit5->setMaxLength(30);
    Edit6 = pole(gNowy);
    DateTimePicker6 = poleDaty(gNowy);
    DateTimePicker6->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    // Month names come out in Polish whatever the system language, for example "5 marca 2024".
    DateTimePicker6->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    ComboBox9 = lista(gNowy);
    // QComboBox has a line edit only while it is editable, so this box must stay one into which
    // the user can type; otherwise lineEdit() is null here.
    ComboBox9->lineEdit()->setMaxLength(50);
    // The choices are texts with their leading zero, and 09 is not among them. Code that compares
    // the chosen value must expect "07", not 7.
    ComboBox10 =
        lista(gNowy,
              {QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"), QStringLiteral("11"),
               QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")},
              false);
    // A combo box selects its first item when it is filled. Index -1 undoes that, so "07" is not
    // taken for a choice the user never made.
    ComboBox10->setCurrentIndex(-1);
    SpeedButton55 = przycisk(QStringLiteral("&Nowa"), gNowy);
    SpeedButton54 = przycisk(QStringLiteral("&Zapisz"), gNowy);
    dodajPary(
        f, 0,
        {{QStringLiteral("Numer wpisu"), Edit4}, {QStringLiteral("Data wystawienia"), DateTimePicker6}});
    dodajPary(f, 1, {{QStringLiteral("Sprzedawca"), ComboBox6}, {QStringLiteral("Kontrahent"), ComboBox7}});
    dodajPary(f, 2, {{QStringLiteral("Numer dokumentu"), Edit5}, {QStringLiteral("Kwota"), Edit6}});
    dodajPary(f, 3,
              {{QStringLiteral("Zdarzenie gospodarcze"), ComboBox9}, {QStringLiteral("Kol."), ComboBox10}});
    auto* przyciski = wiersz();
    dodajPrzyciski(przyciski, {SpeedButton55, SpeedButton54});
    przyciski->addStretch(1);
    // Starts at column 1 and spans three columns, which puts the buttons under the fields and not
    // under the labels.
    f->addLayout(przyciski, 4, 1, 1, 3);
    f->setColumnStretch(1, 2);
    f->setColumnStretch(3, 1);
    // Row 5 holds nothing and takes the spare height, so the form's rows stay together at the top.
    f->setRowStretch(5, 1);
    // Stretch 3 here and 2 for the dictionary: of 1000 pixels to share, the form gets about 600.
    h->addWidget(gNowy, 3);

    // The dictionary of business events and the editor's defaults.
    auto [gZd, z] = ramka(QStringLiteral(" Identyfikatory zdarzeń gospodarczych "), dolny);
    dbgrdZdarzenia = siatka(gZd, QStringLiteral("dbgrdZdarzenia"));
    btn1 = przycisk(QStringLiteral("Dodaj poz&ycję"), gZd);
    btn2 = przycisk(QStringLiteral("U&suń pozycję"), gZd);
    btn3 = przycisk(QStringLiteral("Odśwież z&miany"), gZd);
    ComboBox3 = lista(gZd, {}, false);
    ComboBox5 = lista(gZd, {}, false);
    // The settings keys find them by name.
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    z->addWidget(dbgrdZdarzenia, 0, 0, 1, 2);
    auto* zp = wiersz();
    dodajPrzyciski(zp, {btn1, btn2, btn3});
    zp->addStretch(1);
    z->addLayout(zp, 1, 0, 1, 2);
    z->addWidget(etykieta(QStringLiteral("Domyślne zdarzenie dla faktur"), gZd), 2, 0);
    z->addWidget(ComboBox3, 2, 1);
    z->addWidget(etykieta(QStringLiteral("Domyślne zdarzenie dla faktur zakupowych"), gZd), 3, 0);
    z->addWidget(ComboBox5, 3, 1);
    z->setColumnStretch(1, 1);
    z->setRowStretch(0, 1);
    h->addWidget(gZd, 2);

    // Both parts are already children of the splitter; adding them in this order makes index 0 the
    // saved entries and index 1 the lower part, as the stretch factors below assume.
    split->addWidget(gArch);
    split->addWidget(dolny);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // The printout box was added without a stretch, so the splitter takes the tab's spare height.
    v->addWidget(split, 1);
}
