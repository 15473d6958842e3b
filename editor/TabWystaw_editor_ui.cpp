// Widgets of the "Wystaw" tab with their design values; behaviour is attached in PolaczZdarzeniaEdytora.

#include "common/RodzajeDokumentow.h"
#include "editor/TabWystaw.h"
#include "shell/Kontrolki.h"

#include "platform/widgets/SpinButton.h"

#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

using namespace kontrolki;

// Creates the widgets of the tab, stores them in the fields that the other methods read, and
// stacks them in v from top to bottom: header boxes, goods row, lock notice, line grid, totals
// with print form, remarks, buttons. It has to run before anything touches those fields, for
// example PokazNumer, which reads checkProforma and DateTimePicker1. The order of creation matters
// as well as the layout: unless other code sets a tab order, Qt moves the keyboard focus in the
// order in which the widgets were constructed.
void TTabWystaw::BudujWystaw()
{
    // The tab itself or one of its group boxes is passed as parent to the widgets below, so Qt
    // deletes them together with the tab and no explicit delete is needed.
    QWidget* tab = this;
    auto* v = ukladZakladki(tab, 4);

    // ---- header: document, parties, payment
    auto* top = new QHBoxLayout;
    top->setSpacing(4);

    // The helper gives back the box together with its grid. Widgets take the box as parent, and
    // the grid places them by row, column, row span and column span.
    auto [gDok, fDok] = ramkaZwarta(QStringLiteral("Dokument"), tab);
    ED_NrFaktury = pole(gDok);
    // Two lists hold the document kind: this one in storage order, hidden and placed in no layout,
    // and CB_Rodzaj_Tmp in display order, which the user sees. PokazNumer and ZmienNumer pass the
    // texts of both to RodzinaDlaOperacji, so the two must be kept in step.
    CB_Rodzaj = lista(tab, RodzajeWKolejnosciZapisu(), false);
    CB_Rodzaj->setVisible(false);
    CB_Rodzaj_Tmp = lista(gDok, RodzajeWKolejnosciWidocznej(), false, QStringLiteral("faktura VAT"));
    checkProforma = new QCheckBox(QStringLiteral("pro-forma"), gDok);
    checkDuplikat = new QCheckBox(QStringLiteral("duplikat"), gDok);
    ED_MiejscWyst = pole(gDok, QStringLiteral("Kraków"));
    // This is the issue date, and the proposed number is built from it; DateTimePicker3, two rows
    // of code apart in the grid, is the sale date.
    DateTimePicker1 = poleDaty(gDok);
    DateTimePicker3 = poleDaty(gDok);
    // The check box doubles as the caption of the sale date beside it, which is why row 5 has no
    // separate label.
    chkDataSprzedazy = new QCheckBox(QStringLiteral("Data sprzedaży"), gDok);
    chkDataSprzedazy->setChecked(true);
    checkMs = new QCheckBox(QStringLiteral("Miesiąc sprzedaży"), gDok);
    fDok->addWidget(etykieta(QStringLiteral("Numer faktury"), gDok), 0, 0);
    fDok->addWidget(ED_NrFaktury, 0, 1, 1, 2);
    fDok->addWidget(etykieta(QStringLiteral(" Rodzaj faktury "), gDok), 1, 0);
    fDok->addWidget(CB_Rodzaj_Tmp, 1, 1, 1, 2);
    auto* opcje = wiersz();
    opcje->addWidget(checkProforma);
    opcje->addWidget(checkDuplikat);
    opcje->addStretch(1);
    fDok->addLayout(opcje, 2, 1, 1, 2);
    fDok->addWidget(etykieta(QStringLiteral("Miejsce wystawienia"), gDok), 3, 0);
    fDok->addWidget(ED_MiejscWyst, 3, 1, 1, 2);
    fDok->addWidget(etykieta(QStringLiteral("Data wystawienia"), gDok), 4, 0);
    fDok->addWidget(DateTimePicker1, 4, 1);
    fDok->addWidget(chkDataSprzedazy, 5, 0);
    fDok->addWidget(DateTimePicker3, 5, 1);
    fDok->addWidget(checkMs, 6, 1, 1, 2);
    fDok->setColumnStretch(1, 1);
    // The three header boxes share the width by the stretch factors 3, 4 and 4: of 1100 free
    // pixels this one gets about 300 and the others about 400 each, as far as their minimum sizes
    // allow.
    top->addWidget(gDok, 3);

    auto [gStr, fStr] = ramkaZwarta(QStringLiteral("Strony"), tab);
    // The text chosen here selects the numbering: UstawNumeracje looks up the seller by it and
    // then follows that seller's ID_NUMERACJI.
    CB_Sprzedawcy = lista(gStr);
    // Starts without entries and is filled by WczytajGrupyKontrahentow. Its text narrows what
    // WczytajKontrahentow offers, and an empty text counts as all groups.
    CB_Grupy_K = lista(gStr, {}, false);
    CB_Kontrahenci = lista(gStr);
    ED_ImieNazwS = pole(gStr);
    ED_ImieNazwK = pole(gStr);
    checkPominNazw = new QCheckBox(QStringLiteral("Pomiń nazwisko"), gStr);
    checkPominNazw->setToolTip(QStringLiteral("Po zaznaczeniu tej opcji napis \"Osoba upoważniona do odbioru "
                                              "faktury\" nie będzie drukowany na fakturze"));
    lblSprzedawcy = etykieta(QStringLiteral("Sprzedawca"), gStr);
    lblKontrahenci = etykieta(QStringLiteral("Kontrahent"), gStr);
    fStr->addWidget(lblSprzedawcy, 0, 0);
    fStr->addWidget(CB_Sprzedawcy, 0, 1);
    fStr->addWidget(etykieta(QStringLiteral("Gr. kontrahentów"), gStr), 1, 0);
    fStr->addWidget(CB_Grupy_K, 1, 1);
    fStr->addWidget(lblKontrahenci, 2, 0);
    fStr->addWidget(CB_Kontrahenci, 2, 1);
    // The persons' long labels stand above their boxes.
    fStr->addWidget(etykieta(QStringLiteral("Imię i nazwisko sprzedawcy"), gStr), 3, 0, 1, 2);
    fStr->addWidget(ED_ImieNazwS, 4, 0, 1, 2);
    auto* osobaK = wiersz();
    osobaK->addWidget(etykieta(QStringLiteral("Imię i nazwisko kontrahenta"), gStr));
    // The stretch pushes the check box to the right edge, so it shares the row with the caption of
    // the name it concerns.
    osobaK->addStretch(1);
    osobaK->addWidget(checkPominNazw);
    fStr->addLayout(osobaK, 5, 0, 1, 2);
    fStr->addWidget(ED_ImieNazwK, 6, 0, 1, 2);
    fStr->setColumnStretch(1, 1);
    top->addWidget(gStr, 4);

    auto [gPl, fPl] = ramkaZwarta(QStringLiteral("Płatność"), tab);
    CB_FormaPl =
        lista(gPl,
              {QStringLiteral("przelewem"), QStringLiteral("akredytywą"), QStringLiteral("czekiem"),
               QStringLiteral("gotówką"), QStringLiteral("kartą kredytową"),
               QStringLiteral("kartą płatniczą"), QStringLiteral("wekslem"), QStringLiteral("za pobraniem"),
               QStringLiteral("zapłacono przelewem"), QStringLiteral("zapłacono gotówką"),
               QStringLiteral("przekaz pocztowy"), QStringLiteral("kompensata")},
              true, QStringLiteral("gotówką"));
    CB_TerminPl =
        lista(gPl,
              {QStringLiteral("Dzisiaj"), QStringLiteral("W dniu wystawienia"), QStringLiteral("7 dni"),
               QStringLiteral("14 dni"), QStringLiteral("21 dni"), QStringLiteral("30 dni"),
               QStringLiteral("45 dni"), QStringLiteral("60 dni"), QStringLiteral("90 dni"),
               QStringLiteral("Zgodnie z umową"), QStringLiteral("W dniu dostawy"), QStringLiteral("Inne")},
              true, QStringLiteral("Zgodnie z umową"));
    DateTimePicker2 = poleDaty(gPl);
    // The due date starts disabled, so it cannot be typed until other code enables it.
    DateTimePicker2->setEnabled(false);
    ED_Zamowienie = pole(gPl);
    CB_Waluta = lista(gPl, {}, false);
    CB_Waluta->setMinimumContentsLength(4);
    // The first item added to an empty combo box becomes the current one, so the tab opens with
    // PLN, which goes with the rate of 1 set below.
    CB_Waluta->addItem(QStringLiteral("PLN"));
    ED_Kurs = pole(gPl, QStringLiteral("1"));
    // The cap wins over the stretch given to this field in the currency row: it grows to 70 pixels
    // and no further.
    ED_Kurs->setMaximumWidth(70);
    Label11 = etykieta(QStringLiteral("01-01-2011"), gPl);
    checkDrukujKurs = new QCheckBox(QStringLiteral("Drukuj kurs waluty"), gPl);
    btnKursy = new QPushButton(QStringLiteral("Pobierz kursy walut"), gPl);
    lblZamowienie = etykieta(QStringLiteral("Zamówienie"), gPl);
    fPl->addWidget(etykieta(QStringLiteral("Forma płatności"), gPl), 0, 0);
    fPl->addWidget(CB_FormaPl, 0, 1);
    fPl->addWidget(etykieta(QStringLiteral("Termin płatności"), gPl), 1, 0);
    fPl->addWidget(CB_TerminPl, 1, 1);
    // The alignment keeps the date box at its own size; without it the box would be stretched over
    // the whole column.
    fPl->addWidget(DateTimePicker2, 2, 1, Qt::AlignLeft);
    fPl->addWidget(lblZamowienie, 3, 0);
    fPl->addWidget(ED_Zamowienie, 3, 1);
    fPl->addWidget(etykieta(QStringLiteral("Symbol"), gPl), 4, 0);
    auto* waluta = wiersz();
    waluta->addWidget(CB_Waluta);
    waluta->addWidget(etykieta(QStringLiteral("Kurs"), gPl));
    waluta->addWidget(ED_Kurs, 1);
    fPl->addLayout(waluta, 4, 1);
    fPl->addWidget(Label11, 5, 0);
    fPl->addWidget(checkDrukujKurs, 5, 1);
    fPl->addWidget(btnKursy, 6, 0, 1, 2);
    fPl->setColumnStretch(1, 1);
    top->addWidget(gPl, 4);
    // The row layout was created without a parent; adding it here hands its ownership to v.
    v->addLayout(top);

    // ---- goods and the working lines
    auto* towary = wiersz();
    CB_Grupy_T = lista(tab, {}, false);
    CB_Towary = lista(tab);
    // Reserves room for about 18 characters, so that long item names do not collapse in a narrow
    // window; the stretch in the row below adds what width is left.
    CB_Towary->setMinimumContentsLength(18);
    // Alt+A presses this button. The letter must stay different from N, Z, O, D and F of the
    // buttons at the bottom, because Qt does not click a button whose shortcut is ambiguous but
    // merely moves the focus.
    btnDodajTowar = new QPushButton(QStringLiteral("Dod&aj towar do listy"), tab);
    btnDodajPoz = przycisk(QStringLiteral("+"), tab, QStringLiteral("Dodaj pozycję"));
    btnUsunPoz = przycisk(QStringLiteral("−"), tab, QStringLiteral("Usuń pozycję"));
    btnPotwierdzPoz = przycisk(QStringLiteral("✓"), tab, QStringLiteral("Potwierdź zmianę"));
    checkLiczOdNetto = new QCheckBox(QStringLiteral("Licz od netto"), tab);
    checkLiczOdNetto->setChecked(true);
    towary->addWidget(etykieta(QStringLiteral("Gr. towarów"), tab));
    towary->addWidget(CB_Grupy_T);
    towary->addWidget(etykieta(QStringLiteral("Towary i usługi"), tab));
    towary->addWidget(CB_Towary, 1);
    towary->addWidget(btnDodajTowar);
    towary->addSpacing(8);
    towary->addWidget(btnDodajPoz);
    towary->addWidget(btnUsunPoz);
    towary->addWidget(btnPotwierdzPoz);
    towary->addSpacing(8);
    towary->addWidget(checkLiczOdNetto);
    v->addLayout(towary);

    // Why the stored document's lines, amounts or number are locked (UstawBlokade); hidden otherwise.
    lblBlokada = etykietaBlokady(tab);
    // A hidden widget takes no room in a Qt layout, so the grid moves up when nothing is locked.
    v->addWidget(lblBlokada);

    DBGrid_Pozycje = siatka(tab, QStringLiteral("DBGrid_Pozycje"));
    DBGrid_Pozycje->setToolTip(
        QStringLiteral("Kliknij prawym przyciskiem aby włączyć/wyłączyć widoczność kolumn"));
    DBGrid_Pozycje->setMinimumHeight(90);
    // No other item added to v here has a stretch factor, so extra window height goes to the
    // document lines; the minimum of 90 pixels keeps them visible in a low window.
    v->addWidget(DBGrid_Pozycje, 1);

    // ---- totals, payment state, remarks
    auto* dol = new QHBoxLayout;
    dol->setSpacing(6);
    auto [gSum, fSum] = ramka(QStringLiteral("Podsumowanie"), tab, 3);
    ED_Netto = pole(gSum, QStringLiteral("0"), true);
    ED_VAT = pole(gSum, QStringLiteral("0"), true);
    ED_Brutto = pole(gSum, QStringLiteral("0"), true);
    for (auto* e : {ED_Netto, ED_VAT, ED_Brutto})
        e->setAlignment(Qt::AlignRight);
    ED_Slownie = pole(gSum, {}, true);
    chkSlownie = new QCheckBox(QStringLiteral("Słownie"), gSum);
    chkSlownie->setChecked(true);
    ED_Wplacono = pole(gSum);
    ED_Pozostalo = pole(gSum, {}, true);
    ED_Wplacono->setAlignment(Qt::AlignRight);
    ED_Pozostalo->setAlignment(Qt::AlignRight);
    // Hidden and disabled at the start, so ED_Wplacono fills the shared cell alone. Once shown,
    // the two split it evenly, since both have stretch 1.
    ED_Wplacono2 = pole(gSum, QStringLiteral("0"));
    ED_Wplacono2->setVisible(false);
    ED_Wplacono2->setEnabled(false);
    checkWplacono = new QCheckBox(QStringLiteral("Drukuj  Wpłacono/Pozostało"), gSum);
    Label23 = etykieta(QStringLiteral("Pozostało"), gSum);
    // Row 0 holds three pairs of caption and field in columns 0-1, 2-3 and 4-5. The rows below
    // follow the same scheme: ED_Slownie starts in column 1 and spans 5, and the stretch goes to
    // the field columns 1, 3 and 5.
    dodajPary(fSum, 0,
              {{QStringLiteral("Wartość netto"), ED_Netto},
               {QStringLiteral("Kwota VAT"), ED_VAT},
               {QStringLiteral("Wartość brutto"), ED_Brutto}});
    fSum->addWidget(chkSlownie, 1, 0);
    fSum->addWidget(ED_Slownie, 1, 1, 1, 5);
    fSum->addWidget(etykieta(QStringLiteral("Wpłacono"), gSum), 2, 0);
    // What earlier advances of the chain paid stands before this document's payment, not over the
    // print box beside them.
    auto* wplaty = new QHBoxLayout;
    wplaty->setContentsMargins(0, 0, 0, 0);
    wplaty->addWidget(ED_Wplacono2, 1);
    wplaty->addWidget(ED_Wplacono, 1);
    fSum->addLayout(wplaty, 2, 1);
    fSum->addWidget(Label23, 2, 2);
    fSum->addWidget(ED_Pozostalo, 2, 3);
    fSum->addWidget(checkWplacono, 2, 4, 1, 2);
    fSum->setColumnStretch(1, 1);
    fSum->setColumnStretch(3, 1);
    fSum->setColumnStretch(5, 1);
    dol->addWidget(gSum, 5);

    auto [gWyd, fWyd] = ramka(QStringLiteral("Forma wydruku"), tab, 1);
    // These four are radio buttons despite their names. Qt makes them exclude one another because
    // they share the parent gWyd; one moved to another parent would leave the group.
    checkOrgKopia = new QRadioButton(QStringLiteral("Oryginał i kopia"), gWyd);
    checkOrgKopia2 = new QRadioButton(QStringLiteral("Oryginał\\kopia"), gWyd);
    checkBezNapisu = new QRadioButton(QStringLiteral("Bez napisu (1x)"), gWyd);
    checkOrgKopiaX = new QRadioButton(QStringLiteral("Oryginał +               kopię"), gWyd);
    // Sets the starting choice; without it no print form would be selected until the user clicked
    // one.
    checkOrgKopia->setChecked(true);
    // The copy count sits in the blank gap of the caption, between "+" and "kopię".
    ComboBox8 = listaKopii(checkOrgKopiaX);
    // A width of one character keeps the list narrow enough for the gap.
    ComboBox8->setMinimumContentsLength(1);
    fWyd->addWidget(checkOrgKopia, 0, 0, 1, 2);
    fWyd->addWidget(checkOrgKopia2, 1, 0, 1, 2);
    fWyd->addWidget(checkBezNapisu, 2, 0, 1, 2);
    fWyd->addWidget(checkOrgKopiaX, 3, 0, 1, 2);
    dol->addWidget(gWyd, 2);
    v->addLayout(dol);

    auto* uwagi = new QGridLayout;
    uwagi->setHorizontalSpacing(6);
    uwagi->setVerticalSpacing(3);
    ED_Uwagi = pole(tab);
    lbPodpowiedz = new QListWidget(tab);
    // The hint list is put into no layout here, so code that shows it must also give it a position
    // and size.
    lbPodpowiedz->setVisible(false);
    ED_Tekst = pole(tab, QStringLiteral("Dziękujemy"));
    Zdarzenie = lista(tab, {}, false);
    // The entries are texts with a leading zero: a search by text finds "07" but not "7".
    Kolumna = lista(tab, {"07", "08", "10", "11", "12", "13", "14"}, false);
    Kolumna->setMinimumContentsLength(3);
    uwagi->addWidget(etykieta(QStringLiteral("Uwagi"), tab), 0, 0);
    uwagi->addWidget(ED_Uwagi, 0, 1);
    uwagi->addWidget(etykieta(QStringLiteral("Zdarzenie gospodarcze"), tab), 0, 2);
    uwagi->addWidget(Zdarzenie, 0, 3);
    uwagi->addWidget(etykieta(QStringLiteral("Kol."), tab), 0, 4);
    uwagi->addWidget(Kolumna, 0, 5);
    uwagi->addWidget(etykieta(QStringLiteral("Dodatkowy tekst"), tab), 1, 0);
    uwagi->addWidget(ED_Tekst, 1, 1);
    uwagi->setColumnStretch(1, 3);
    uwagi->setColumnStretch(3, 2);

    checkCzysc = new QCheckBox(QStringLiteral("Czyść po zapisie/wydruku"), tab);
    checkCzysc->setChecked(true);
    // Spans columns 2 to 5, that is, the width of the event and column lists above it.
    uwagi->addWidget(checkCzysc, 1, 2, 1, 4);
    v->addLayout(uwagi);

    // ---- editor buttons
    auto* przyciski = wiersz();
    // Alt + the underlined letter; Ctrl+S, Ctrl+N and Ctrl+P as well (PolaczZdarzeniaEdytora).
    btnNowa = przycisk(QStringLiteral("&Nowa"), tab, QStringLiteral("Nowa faktura"));
    btnZapisz = przycisk(QStringLiteral("&Zapisz"), tab, QStringLiteral("Zapisz fakturę"));
    btnPodglad = przycisk(QStringLiteral("P&odgląd"), tab);
    btnDrukujSmall = przycisk(QStringLiteral("&Druk"), tab, QStringLiteral("Drukowanie faktury"));
    sbtnDrukujPDF = przycisk(QStringLiteral("PD&F"), tab, QStringLiteral("Drukowanie faktury do pliku pdf"));
    btnFakturySzcz = przycisk(QStringLiteral("Dokument invoice"), tab);
    varnel = przycisk(QStringLiteral("e-varnel"), tab);
    varnel->setVisible(false);
    // These five get one minimum size and stand in the order of this list; changing the list
    // reorders the buttons on screen.
    for (auto* b : {btnNowa, btnZapisz, btnPodglad, btnDrukujSmall, sbtnDrukujPDF}) {
        b->setMinimumSize(80, 28);
        przyciski->addWidget(b);
    }
    // Separates the five main buttons on the left from the two on the right. While varnel is
    // hidden it leaves no gap there.
    przyciski->addStretch(1);
    btnFakturySzcz->setMinimumHeight(28);
    varnel->setMinimumHeight(28);
    przyciski->addWidget(varnel);
    przyciski->addWidget(btnFakturySzcz);
    v->addLayout(przyciski);
}
