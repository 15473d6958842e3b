// Widgets of the main window: the frame, the seven tabs and their controls, with their design values.
// Behaviour is attached in PolaczZdarzenia and in the subsystems' files.

#include "shell/MainFaktury.h"

#include "editor/RodzajeDokumentow.h"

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

namespace {

QLabel* etykieta(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

QDateEdit* poleDaty(QWidget* parent)
{
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QComboBox* lista(QWidget* parent, const QStringList& items = {}, bool editable = true, const QString& text = {})
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(6);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (editable)
        c->setEditText(text);
    else if (!text.isEmpty())
        c->setCurrentIndex(c->findText(text));
    return c;
}

QToolButton* przycisk(const QString& text, QWidget* parent, const QString& hint = {})
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

QLineEdit* pole(QWidget* parent, const QString& text = {}, bool readOnly = false)
{
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(readOnly);
    return e;
}

TDBGrid* siatka(QWidget* parent)
{
    auto* g = new TDBGrid(parent);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QHBoxLayout* wiersz(QWidget* parent = nullptr)
{
    auto* h = new QHBoxLayout(parent);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    return h;
}

} // namespace

QStringList TForm_MainFaktury::RodzajeDokumentow()
{
    return RodzajeWKolejnosciZapisu();
}

QStringList TForm_MainFaktury::RodzajeDokumentowWidoczne()
{
    return RodzajeWKolejnosciWidocznej();
}

void TForm_MainFaktury::BudujOkno()
{
    setObjectName(QStringLiteral("Form_MainFaktury"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    auto* main = new QHBoxLayout(central);
    main->setContentsMargins(0, 0, 4, 0);
    main->setSpacing(4);

    // ---- toolbar down the left side
    Panel4 = new QFrame(central);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(95);
    Panel4->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(Panel4);
    bar->setContentsMargins(4, 6, 4, 6);
    bar->setSpacing(3);
    auto pasek = [&](const QString& text, const QString& hint = {}) {
        auto* b = przycisk(text, Panel4, hint);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(30);
        bar->addWidget(b);
        return b;
    };
    Image1 = new QLabel(QStringLiteral("Kalvento 7"), Panel4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip(QStringLiteral("nasza strona w internecie"));
    QFont logo = Image1->font();
    logo.setBold(true);
    logo.setPointSizeF(logo.pointSizeF() + 2);
    Image1->setFont(logo);
    bar->addWidget(Image1);
    bar->addSpacing(6);
    SpeedButton5 = pasek(QStringLiteral("Połącz / Rozłącz"), QStringLiteral("Połącz z bazą danych"));
    SpeedButton5->setText(QStringLiteral("Połącz /\nRozłącz"));
    SpeedButton5->setMinimumHeight(40);
    SpeedButton6 = pasek(QStringLiteral("Drukuj koperty"));
    btnArch = pasek(QStringLiteral("Export danych"), QStringLiteral("Exportuj dane do archiwum"));
    btnDeArch = pasek(QStringLiteral("Import danych"), QStringLiteral("Importuj archiwalne dane"));
    bar->addSpacing(8);
    SpeedButton10 = pasek(QStringLiteral("Pomoc"));
    SpeedButton11 = pasek(QStringLiteral("Info"));
    SpeedButton12 = pasek(QStringLiteral("Terminarz"));
    SpeedButton13 = pasek(QStringLiteral("Kalkulacje"));
    bar->addSpacing(8);
    SpeedButton59 = pasek(QStringLiteral("Wstecz"));
    SpeedButton60 = pasek(QStringLiteral("Dalej"));
    SpeedButton59->setArrowType(Qt::LeftArrow);
    SpeedButton60->setArrowType(Qt::RightArrow);
    for (auto* b : {SpeedButton59, SpeedButton60})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addStretch(1);
    btnweb = pasek(QStringLiteral("e-faktury"));
    btnfacebook = pasek(QStringLiteral("Facebook"), QStringLiteral("Facebook"));
    bar->addSpacing(8);
    SpeedButton14 = pasek(QStringLiteral("Wyjście"));
    main->addWidget(Panel4);

    // ---- headline and the page control
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 4, 0, 0);
    right->setSpacing(2);
    auto* naglowki = wiersz();
    auto naglowek = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, central);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 4);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(40, 70, 120);"));
        l->setVisible(false);
        naglowki->addWidget(l);
        return l;
    };
    txtWystaw = naglowek(QStringLiteral("Wystaw"), "txtWystaw");
    txtFaktury = naglowek(QStringLiteral("Faktury"), "txtFaktury");
    txtSprzedawcy = naglowek(QStringLiteral("Sprzedawcy"), "txtSprzedawcy");
    txtKontrahenci = naglowek(QStringLiteral("Kontrahenci"), "txtKontrahenci");
    txtTowary = naglowek(QStringLiteral("Towary"), "txtTowary");
    txtPKWiU = naglowek(QStringLiteral("PKPiR"), "txtPKWiU");
    txtAdministracja = naglowek(QStringLiteral("Administracja"), "txtAdministracja");
    naglowki->addStretch(1);
    txtWystaw->setVisible(true);
    right->addLayout(naglowki);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(false);
    TabSheet1 = BudujWystaw();
    TabSheet2 = BudujFaktury();
    TabSheet3 = BudujSprzedawcy();
    TabSheet4 = BudujKontrahenci();
    TabSheet5 = BudujTowary();
    TabSheet10 = BudujPKPiR();
    TabSheet6 = BudujAdministracja();
    PageControl1->addTab(TabSheet1, QStringLiteral("Wystaw"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Faktury"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Sprzedawcy"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Kontrahenci"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Towary"));
    PageControl1->addTab(TabSheet10, QStringLiteral("PKPiR"));
    PageControl1->addTab(TabSheet6, QStringLiteral("Administracja"));
    right->addWidget(PageControl1, 1);
    main->addLayout(right, 1);

    // ---- status bar: four panels 170, 350, 150 (centred) and 10 pixels wide
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    const int szerokosci[] = {170, 350, 150, 10};
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(StatusBar);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(szerokosci[i]);
        if (i == 2)
            p->setAlignment(Qt::AlignCenter);
        StatusBar->addWidget(p, i == 1 ? 1 : 0);
        StatusBarPanels << p;
    }
    setStatusBar(StatusBar);

    // ---- components without a place on a tab
    Popup_Pozycje = new QMenu(this);
    PopupMenu1 = new QMenu(this);
    for (const char* t : {"Wczytaj", "Kopiuj fakturę", "Podgląd", "Drukuj", "Drukuj PDF",
                          "Kopiuj dane do bufora pamięci"})
        PopupMenu1->addAction(QString::fromUtf8(t));
    PopupZapisz = new QMenu(this);
    for (const char* t : {"faktura VAT", "VAT MP", "VAT marża", "VAT wew.", "rachunek", "VAT RR",
                          "faktura zaliczkowa", "Invoice"})
        PopupZapisz->addAction(QString::fromUtf8(t));
    PopupGrupy = new QMenu(this);
    edtPoprzedniaFktZal = new QLineEdit(this);
    edtPoprzedniaFktZal->setVisible(false);
}

QWidget* TForm_MainFaktury::BudujWystaw()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    // ---- header: document, parties, payment
    auto* top = new QHBoxLayout;
    top->setSpacing(4);

    auto* gDok = new QGroupBox(QStringLiteral("Dokument"), tab);
    auto* fDok = new QGridLayout(gDok);
    fDok->setContentsMargins(4, 4, 4, 4);
    fDok->setHorizontalSpacing(4);
    fDok->setVerticalSpacing(3);
    ED_NrFaktury = pole(gDok);
    CB_Rodzaj = lista(tab, RodzajeDokumentow(), false);
    CB_Rodzaj->setVisible(false);
    CB_Rodzaj_Tmp = lista(gDok, RodzajeDokumentowWidoczne(), false, QStringLiteral("faktura VAT"));
    checkProforma = new QCheckBox(QStringLiteral("pro-forma"), gDok);
    checkDuplikat = new QCheckBox(QStringLiteral("duplikat"), gDok);
    ED_MiejscWyst = pole(gDok, QStringLiteral("Kraków"));
    DateTimePicker1 = poleDaty(gDok);
    DateTimePicker3 = poleDaty(gDok);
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
    top->addWidget(gDok, 3);

    auto* gStr = new QGroupBox(QStringLiteral("Strony"), tab);
    auto* fStr = new QGridLayout(gStr);
    fStr->setContentsMargins(4, 4, 4, 4);
    fStr->setHorizontalSpacing(4);
    fStr->setVerticalSpacing(3);
    CB_Sprzedawcy = lista(gStr);
    CB_Grupy_K = lista(gStr, {}, false);
    CB_Kontrahenci = lista(gStr);
    ED_ImieNazwS = pole(gStr);
    ED_ImieNazwK = pole(gStr);
    checkPominNazw = new QCheckBox(QStringLiteral("Pomiń nazwisko"), gStr);
    checkPominNazw->setToolTip(QStringLiteral(
        "Po zaznaczeniu tej opcji napis \"Osoba upoważniona do odbioru faktury\" nie będzie drukowany na fakturze"));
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
    osobaK->addStretch(1);
    osobaK->addWidget(checkPominNazw);
    fStr->addLayout(osobaK, 5, 0, 1, 2);
    fStr->addWidget(ED_ImieNazwK, 6, 0, 1, 2);
    fStr->setColumnStretch(1, 1);
    top->addWidget(gStr, 4);

    auto* gPl = new QGroupBox(QStringLiteral("Płatność"), tab);
    auto* fPl = new QGridLayout(gPl);
    fPl->setContentsMargins(4, 4, 4, 4);
    fPl->setHorizontalSpacing(4);
    fPl->setVerticalSpacing(3);
    CB_FormaPl = lista(gPl,
                       {QStringLiteral("przelewem"), QStringLiteral("akredytywą"), QStringLiteral("czekiem"),
                        QStringLiteral("gotówką"), QStringLiteral("kartą kredytową"),
                        QStringLiteral("kartą płatniczą"), QStringLiteral("wekslem"),
                        QStringLiteral("za pobraniem"), QStringLiteral("zapłacono przelewem"),
                        QStringLiteral("zapłacono gotówką"), QStringLiteral("przekaz pocztowy"),
                        QStringLiteral("kompensata")},
                       true, QStringLiteral("gotówką"));
    CB_TerminPl = lista(gPl,
                        {QStringLiteral("Dzisiaj"), QStringLiteral("W dniu wystawienia"), QStringLiteral("7 dni"),
                         QStringLiteral("14 dni"), QStringLiteral("21 dni"), QStringLiteral("30 dni"),
                         QStringLiteral("45 dni"), QStringLiteral("60 dni"), QStringLiteral("90 dni"),
                         QStringLiteral("Zgodnie z umową"), QStringLiteral("W dniu dostawy"),
                         QStringLiteral("Inne")},
                        true, QStringLiteral("Zgodnie z umową"));
    DateTimePicker2 = poleDaty(gPl);
    DateTimePicker2->setEnabled(false);
    ED_Zamowienie = pole(gPl);
    CB_Waluta = lista(gPl, {}, false);
    CB_Waluta->setMinimumContentsLength(4);
    CB_Waluta->addItem(QStringLiteral("PLN"));
    ED_Kurs = pole(gPl, QStringLiteral("1"));
    ED_Kurs->setMaximumWidth(70);
    Label11 = etykieta(QStringLiteral("01-01-2011"), gPl);
    checkDrukujKurs = new QCheckBox(QStringLiteral("Drukuj kurs waluty"), gPl);
    btnKursy = new QPushButton(QStringLiteral("Pobierz kursy walut"), gPl);
    lblZamowienie = etykieta(QStringLiteral("Zamówienie"), gPl);
    fPl->addWidget(etykieta(QStringLiteral("Forma płatności"), gPl), 0, 0);
    fPl->addWidget(CB_FormaPl, 0, 1);
    fPl->addWidget(etykieta(QStringLiteral("Termin płatności"), gPl), 1, 0);
    fPl->addWidget(CB_TerminPl, 1, 1);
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
    v->addLayout(top);

    // ---- goods and the working lines
    auto* towary = wiersz();
    CB_Grupy_T = lista(tab, {}, false);
    CB_Towary = lista(tab);
    CB_Towary->setMinimumContentsLength(18);
    btnDodajTowar = new QPushButton(QStringLiteral("Dodaj towar do listy"), tab);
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

    DBGrid_Pozycje = siatka(tab);
    DBGrid_Pozycje->setObjectName(QStringLiteral("DBGrid_Pozycje"));
    DBGrid_Pozycje->setToolTip(
        QStringLiteral("Kliknij prawym przyciskiem aby włączyć/wyłączyć widoczność kolumn"));
    DBGrid_Pozycje->setMinimumHeight(90);
    v->addWidget(DBGrid_Pozycje, 1);

    // ---- totals, payment state, remarks
    auto* dol = new QHBoxLayout;
    dol->setSpacing(6);
    auto* gSum = new QGroupBox(QStringLiteral("Podsumowanie"), tab);
    auto* fSum = new QGridLayout(gSum);
    fSum->setContentsMargins(6, 4, 6, 4);
    fSum->setVerticalSpacing(3);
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
    ED_Wplacono2 = pole(gSum, QStringLiteral("0"));
    ED_Wplacono2->setVisible(false);
    ED_Wplacono2->setEnabled(false);
    checkWplacono = new QCheckBox(QStringLiteral("Drukuj  Wpłacono/Pozostało"), gSum);
    Label23 = etykieta(QStringLiteral("Pozostało"), gSum);
    fSum->addWidget(etykieta(QStringLiteral("Wartość netto"), gSum), 0, 0);
    fSum->addWidget(ED_Netto, 0, 1);
    fSum->addWidget(etykieta(QStringLiteral("Kwota VAT"), gSum), 0, 2);
    fSum->addWidget(ED_VAT, 0, 3);
    fSum->addWidget(etykieta(QStringLiteral("Wartość brutto"), gSum), 0, 4);
    fSum->addWidget(ED_Brutto, 0, 5);
    fSum->addWidget(chkSlownie, 1, 0);
    fSum->addWidget(ED_Slownie, 1, 1, 1, 5);
    fSum->addWidget(etykieta(QStringLiteral("Wpłacono"), gSum), 2, 0);
    fSum->addWidget(ED_Wplacono, 2, 1);
    fSum->addWidget(Label23, 2, 2);
    fSum->addWidget(ED_Pozostalo, 2, 3);
    fSum->addWidget(ED_Wplacono2, 2, 4);
    fSum->addWidget(checkWplacono, 2, 4, 1, 2);
    fSum->setColumnStretch(1, 1);
    fSum->setColumnStretch(3, 1);
    fSum->setColumnStretch(5, 1);
    dol->addWidget(gSum, 5);

    auto* gWyd = new QGroupBox(QStringLiteral("Forma wydruku"), tab);
    auto* fWyd = new QGridLayout(gWyd);
    fWyd->setContentsMargins(6, 4, 6, 4);
    fWyd->setVerticalSpacing(1);
    checkOrgKopia = new QRadioButton(QStringLiteral("Oryginał i kopia"), gWyd);
    checkOrgKopia2 = new QRadioButton(QStringLiteral("Oryginał\\kopia"), gWyd);
    checkBezNapisu = new QRadioButton(QStringLiteral("Bez napisu (1x)"), gWyd);
    checkOrgKopiaX = new QRadioButton(QStringLiteral("Oryginał +               kopię"), gWyd);
    checkOrgKopia->setChecked(true);
    // The copy count sits in the blank gap of the caption, between "+" and "kopię".
    ComboBox8 = lista(checkOrgKopiaX, {"2", "3", "4", "5", "6"}, false, QStringLiteral("2"));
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
    lbPodpowiedz->setVisible(false);
    ED_Tekst = pole(tab, QStringLiteral("Dziękujemy"));
    Zdarzenie = lista(tab, {}, false);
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
    uwagi->addWidget(checkCzysc, 1, 2, 1, 4);
    v->addLayout(uwagi);

    // ---- editor buttons
    auto* przyciski = wiersz();
    btnNowa = przycisk(QStringLiteral("Nowa"), tab, QStringLiteral("Nowa faktura"));
    btnZapisz = przycisk(QStringLiteral("Zapisz"), tab, QStringLiteral("Zapisz fakturę"));
    btnPodglad = przycisk(QStringLiteral("Podgląd"), tab);
    btnDrukujSmall = przycisk(QStringLiteral("Druk"), tab, QStringLiteral("Drukowanie faktury"));
    sbtnDrukujPDF = przycisk(QStringLiteral("PDF"), tab, QStringLiteral("Drukowanie faktury do pliku pdf"));
    btnFakturySzcz = przycisk(QStringLiteral("Dokument invoice"), tab);
    varnel = przycisk(QStringLiteral("e-varnel"), tab);
    varnel->setVisible(false);
    for (auto* b : {btnNowa, btnZapisz, btnPodglad, btnDrukujSmall, sbtnDrukujPDF}) {
        b->setMinimumSize(80, 28);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    btnFakturySzcz->setMinimumHeight(28);
    varnel->setMinimumHeight(28);
    przyciski->addWidget(varnel);
    przyciski->addWidget(btnFakturySzcz);
    v->addLayout(przyciski);
    return tab;
}

QWidget* TForm_MainFaktury::BudujFaktury()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    // ---- period and filters of the lists
    auto* gOkres = new QGroupBox(QStringLiteral("Okres i filtry"), tab);
    auto* g = new QGridLayout(gOkres);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(3);
    CB_OdKiedy = poleDaty(gOkres);
    CB_OdKiedy->setDate(QDate(2000, 1, 1));
    CB_DoKiedy = poleDaty(gOkres);
    CB_DoKiedy->setDate(QDate::currentDate().addDays(1));
    cbbOkres = lista(gOkres,
                     {QStringLiteral("dowolny"), QStringLiteral("bieżący miesiąc"),
                      QStringLiteral("poprzedni miesiąc"), QStringLiteral("bieżący kwartał"),
                      QStringLiteral("bieżący rok"), QStringLiteral("poprzedni rok")},
                     false);
    chkFiltruj = new QCheckBox(QStringLiteral("Filtruj"), gOkres);
    checkPrzelew = new QCheckBox(QStringLiteral("tylko faktury przelewowe"), gOkres);
    checkRodzaj = new QCheckBox(QStringLiteral("według rodzaju"), gOkres);
    ComboBox4 = lista(gOkres, QStringList{QStringLiteral("wszystkie")} + RodzajeDokumentow(), false);
    checkSprzed = new QCheckBox(QStringLiteral("według sprzedawcy"), gOkres);
    CB_Sprzed = lista(gOkres);
    checkKontr = new QCheckBox(QStringLiteral("według kontrahenta"), gOkres);
    CB_Kontr = lista(gOkres);
    checkNieZaplac = new QCheckBox(QStringLiteral("niezapłacone"), gOkres);
    checkpoterm = new QCheckBox(QStringLiteral("termin minął!"), gOkres);
    chkSprzed = new QCheckBox(QStringLiteral("według daty sprzedaży"), gOkres);
    chkKP = new QCheckBox(QStringLiteral("uwzględniaj wpłaty KP"), gOkres);
    checkKolor1 = new QCheckBox(QStringLiteral("Koloruj niezapłacone"), gOkres);
    edtPozostalo = pole(gOkres, {}, true);
    edtPozostalo->setAlignment(Qt::AlignRight);
    g->addWidget(etykieta(QStringLiteral("Od"), gOkres), 0, 0);
    g->addWidget(CB_OdKiedy, 0, 1);
    g->addWidget(etykieta(QStringLiteral("Do"), gOkres), 0, 2);
    g->addWidget(CB_DoKiedy, 0, 3);
    g->addWidget(etykieta(QStringLiteral("Okres"), gOkres), 0, 4);
    g->addWidget(cbbOkres, 0, 5);
    g->addWidget(chkFiltruj, 0, 6);
    g->addWidget(checkKolor1, 0, 7);
    g->addWidget(checkRodzaj, 1, 0, 1, 2);
    g->addWidget(ComboBox4, 1, 2, 1, 2);
    g->addWidget(checkSprzed, 1, 4);
    g->addWidget(CB_Sprzed, 1, 5);
    g->addWidget(checkKontr, 1, 6);
    g->addWidget(CB_Kontr, 1, 7);
    g->addWidget(checkNieZaplac, 2, 0, 1, 2);
    g->addWidget(checkpoterm, 2, 2, 1, 2);
    g->addWidget(chkSprzed, 2, 4, 1, 2);
    g->addWidget(checkPrzelew, 2, 6);
    g->addWidget(chkKP, 2, 7);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    v->addWidget(gOkres);

    // ---- the eight lists
    pgcFaktury = new QTabWidget(tab);
    pgcFaktury->setObjectName(QStringLiteral("pgcFaktury"));
    // Eight lists: in a narrow window the tab bar scrolls.
    pgcFaktury->setUsesScrollButtons(true);
    auto lista_ = [&](const QString& caption, QWidget*& sheet, TDBGrid*& grid, const char* gridName) {
        sheet = new QWidget;
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(2, 2, 2, 2);
        l->setSpacing(3);
        grid = siatka(sheet);
        grid->setObjectName(QString::fromLatin1(gridName));
        l->addWidget(grid, 1);
        pgcFaktury->addTab(sheet, caption);
        return l;
    };
    lista_(QStringLiteral("Faktury Podstawowe"), tsFaktury0, dbgrdFaktury0, "dbgrdFaktury0");
    lista_(QStringLiteral("Faktury Pro-Forma"), tsFaktury1, dbgrdFaktury1, "dbgrdFaktury1");
    lista_(QStringLiteral("Faktury Eksportowe"), tsKalvento2, dbgrdKalvento2, "dbgrdKalvento2");
    lista_(QStringLiteral("Faktury Zaliczkowe"), tsKalvento3, dbgrdKalvento3, "dbgrdKalvento3");
    auto* lKor = lista_(QStringLiteral("Faktury Korygujące"), FakturyKorygujce, dbgrdFaktury4, "dbgrdFaktury4");
    CheckBox_Uwzgledniaj = new QCheckBox(QStringLiteral("Uwzględniaj w rejestrze i zestawieniu"), FakturyKorygujce);
    lKor->addWidget(CheckBox_Uwzgledniaj);
    auto* lZak = lista_(QStringLiteral("Faktury Zakupowe"), TabSheet9, dbgrdKalvento7, "dbgrdKalvento7");
    {
        auto* h = wiersz();
        chkFiltrujZakup = new QCheckBox(QStringLiteral("Filtruj"), TabSheet9);
        ZSprzedawca = lista(TabSheet9);
        ZKontrahent = lista(TabSheet9);
        DateTimePickerZOD = poleDaty(TabSheet9);
        DateTimePickerZOD->setDate(QDate(2000, 1, 1));
        DateTimePickerZDO = poleDaty(TabSheet9);
        DateTimePickerZDO->setDate(QDate::currentDate().addDays(1));
        h->addWidget(chkFiltrujZakup);
        h->addWidget(etykieta(QStringLiteral("Sprzedawca"), TabSheet9));
        h->addWidget(ZSprzedawca, 1);
        h->addWidget(etykieta(QStringLiteral("Kontrahent"), TabSheet9));
        h->addWidget(ZKontrahent, 1);
        h->addWidget(etykieta(QStringLiteral("Od"), TabSheet9));
        h->addWidget(DateTimePickerZOD);
        h->addWidget(etykieta(QStringLiteral("Do"), TabSheet9));
        h->addWidget(DateTimePickerZDO);
        lZak->insertLayout(0, h);
    }
    lista_(QStringLiteral("Noty Korygujące"), TabSheet7, dbgrdKalvento5, "dbgrdKalvento5");
    auto* lKP = lista_(QStringLiteral("Wpłaty KP"), TabSheet8, dbgrdKalvento6, "dbgrdKalvento6");
    {
        auto* h = wiersz();
        chkFiltry1 = new QCheckBox(QStringLiteral("Filtruj"), TabSheet8);
        RadioGroup1 = new TRadioGroup(QStringLiteral(" Kwota "),
                                      {QStringLiteral("Mniejsza"), QStringLiteral("Równa"),
                                       QStringLiteral("Większa")},
                                      TabSheet8, 3);
        RadioGroup1->setItemIndex(2);
        Edit2 = pole(TabSheet8, QStringLiteral("0"));
        Edit2->setMaximumWidth(90);
        Filtr1 = pole(TabSheet8);
        DateTimePicker4 = poleDaty(TabSheet8);
        DateTimePicker4->setDate(QDate(2000, 1, 1));
        DateTimePicker5 = poleDaty(TabSheet8);
        DateTimePicker5->setDate(QDate::currentDate().addDays(1));
        h->addWidget(chkFiltry1);
        h->addWidget(RadioGroup1);
        h->addWidget(Edit2);
        h->addWidget(etykieta(QStringLiteral("Tekst"), TabSheet8));
        h->addWidget(Filtr1, 1);
        h->addWidget(etykieta(QStringLiteral("Od"), TabSheet8));
        h->addWidget(DateTimePicker4);
        h->addWidget(etykieta(QStringLiteral("Do"), TabSheet8));
        h->addWidget(DateTimePicker5);
        lKP->insertLayout(0, h);
    }
    v->addWidget(pgcFaktury, 1);

    auto* dol = wiersz();
    btnWczytajFakture = przycisk(QStringLiteral("Wczytaj"), tab);
    btnWczytajKopie = przycisk(QStringLiteral("Kopiuj fakturę"), tab);
    SpeedButton27 = przycisk(QStringLiteral("Podgląd"), tab);
    SpeedButton28 = przycisk(QStringLiteral("Druk"), tab);
    checkUsun = new QCheckBox(QStringLiteral("usuń pozycje z archiwum po zapisie faktury"), tab);
    for (auto* b : {btnWczytajFakture, btnWczytajKopie, SpeedButton27, SpeedButton28}) {
        b->setMinimumHeight(26);
        dol->addWidget(b);
    }
    dol->addSpacing(10);
    dol->addWidget(checkUsun);
    dol->addStretch(1);
    dol->addWidget(etykieta(QStringLiteral("Pozostało do zapłaty"), tab));
    dol->addWidget(edtPozostalo);
    v->addLayout(dol);
    return tab;
}

QWidget* TForm_MainFaktury::BudujSprzedawcy()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    DBGrid_Sprzedawcy = siatka(tab);
    DBGrid_Sprzedawcy->setObjectName(QStringLiteral("DBGrid_Sprzedawcy"));
    v->addWidget(DBGrid_Sprzedawcy, 1);
    auto* h = wiersz();
    btnWczytaj = przycisk(QStringLiteral("Wczytaj sprzedawcę do faktury"), tab);
    pnEdytujSprzedawce = przycisk(QStringLiteral("Edytuj"), tab);
    for (auto* b : {btnWczytaj, pnEdytujSprzedawce}) {
        b->setMinimumHeight(26);
        h->addWidget(b);
    }
    h->addStretch(1);
    v->addLayout(h);
    return tab;
}

QWidget* TForm_MainFaktury::BudujKontrahenci()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    DBGrid_Kontrahenci = siatka(tab);
    DBGrid_Kontrahenci->setObjectName(QStringLiteral("DBGrid_Kontrahenci"));
    v->addWidget(DBGrid_Kontrahenci, 1);
    auto* h = wiersz();
    pnWczytajKontrahenta = przycisk(QStringLiteral("Wczytaj kontrahenta do faktury"), tab);
    pnEdytujKontrahenta = przycisk(QStringLiteral("Edytuj"), tab);
    pnSzukajKontrahenta = przycisk(QStringLiteral("Szukaj"), tab);
    for (auto* b : {pnWczytajKontrahenta, pnEdytujKontrahenta, pnSzukajKontrahenta}) {
        b->setMinimumHeight(26);
        h->addWidget(b);
    }
    h->addStretch(1);
    cbUlubionyKontrahent = lista(tab);
    cbUlubionyKontrahent->setMinimumContentsLength(16);
    h->addWidget(etykieta(QStringLiteral("Ulubiony kontrahent"), tab));
    h->addWidget(cbUlubionyKontrahent);
    v->addLayout(h);
    return tab;
}

QWidget* TForm_MainFaktury::BudujTowary()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    DBGrid_Towary = siatka(tab);
    DBGrid_Towary->setObjectName(QStringLiteral("DBGrid_Towary"));
    DBGrid_Magazyn = siatka(tab);
    DBGrid_Magazyn->setObjectName(QStringLiteral("DBGrid_Magazyn"));
    DBGrid_Magazyn->setVisible(false);
    v->addWidget(DBGrid_Towary, 1);
    v->addWidget(DBGrid_Magazyn, 1);
    auto* h = wiersz();
    pnWczytajTowar = przycisk(QStringLiteral("Wczytaj towar do faktury"), tab);
    pnEdytujTowary = przycisk(QStringLiteral("Edytuj"), tab);
    pnSzukajTowary = przycisk(QStringLiteral("Szukaj"), tab);
    for (auto* b : {pnWczytajTowar, pnEdytujTowary, pnSzukajTowary}) {
        b->setMinimumHeight(26);
        h->addWidget(b);
    }
    checkKolor = new QCheckBox(QStringLiteral("Pokaż stan magazynu"), tab);
    checkKolor->setVisible(false);
    h->addWidget(checkKolor);
    h->addStretch(1);
    cbUlubionyTowar = lista(tab);
    cbUlubionyTowar->setMinimumContentsLength(16);
    h->addWidget(etykieta(QStringLiteral("Ulubiony towar"), tab));
    h->addWidget(cbUlubionyTowar);
    v->addLayout(h);
    auto* n = wiersz();
    chkNaglowek = new QCheckBox(QStringLiteral("Alternatywny nagłówek kolumny \"PKWiU\""), tab);
    edtNaglowek = pole(tab, QStringLiteral("PKWiU"));
    edtNaglowek->setEnabled(false);
    chkNaglowek1 = new QCheckBox(QStringLiteral("Alternatywny nagłówek kolumny \"Miara\""), tab);
    edtNaglowek1 = pole(tab, QStringLiteral("Miara"));
    edtNaglowek1->setEnabled(false);
    n->addWidget(chkNaglowek);
    n->addWidget(edtNaglowek, 1);
    n->addSpacing(12);
    n->addWidget(chkNaglowek1);
    n->addWidget(edtNaglowek1, 1);
    v->addLayout(n);
    return tab;
}

QWidget* TForm_MainFaktury::BudujPKPiR()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    auto* gKs = new QGroupBox(QStringLiteral("Księga przychodów i rozchodów"), tab);
    auto* g = new QGridLayout(gKs);
    g->setContentsMargins(6, 4, 6, 4);
    cbbPKPiRSprzedawca = lista(gKs);
    dtpPKPiR1 = poleDaty(gKs);
    dtpPKPiR2 = poleDaty(gKs);
    cbbPKPiROkres = lista(gKs, {}, false);
    CheckBox1 = new QCheckBox(QStringLiteral("Strona tytułowa"), gKs);
    SpeedButton53 = przycisk(QStringLiteral("Odśwież dane"), gKs);
    g->addWidget(etykieta(QStringLiteral("Sprzedawca"), gKs), 0, 0);
    g->addWidget(cbbPKPiRSprzedawca, 0, 1);
    g->addWidget(etykieta(QStringLiteral("Okres"), gKs), 0, 2);
    g->addWidget(cbbPKPiROkres, 0, 3);
    g->addWidget(etykieta(QStringLiteral("Od"), gKs), 0, 4);
    g->addWidget(dtpPKPiR1, 0, 5);
    g->addWidget(etykieta(QStringLiteral("Do"), gKs), 0, 6);
    g->addWidget(dtpPKPiR2, 0, 7);
    g->addWidget(CheckBox1, 0, 8);
    g->addWidget(SpeedButton53, 0, 9);
    g->setColumnStretch(1, 1);
    v->addWidget(gKs);

    auto* split = new QSplitter(Qt::Vertical, tab);
    DBGrid2 = siatka(split);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    auto* dolny = new QWidget(split);
    auto* h = new QHBoxLayout(dolny);
    h->setContentsMargins(0, 0, 0, 0);
    auto* gNowy = new QGroupBox(QStringLiteral("Nowy wpis"), dolny);
    auto* f = new QGridLayout(gNowy);
    f->setContentsMargins(6, 4, 6, 4);
    ComboBox6 = lista(gNowy);
    ComboBox7 = lista(gNowy);
    SpeedButton55 = przycisk(QStringLiteral("Nowa"), gNowy);
    f->addWidget(etykieta(QStringLiteral("Sprzedawca"), gNowy), 0, 0);
    f->addWidget(ComboBox6, 0, 1);
    f->addWidget(etykieta(QStringLiteral("Kontrahent"), gNowy), 1, 0);
    f->addWidget(ComboBox7, 1, 1);
    f->addWidget(SpeedButton55, 2, 1, Qt::AlignLeft);
    f->setColumnStretch(1, 1);
    f->setRowStretch(3, 1);
    h->addWidget(gNowy, 1);
    auto* gZd = new QGroupBox(QStringLiteral("Zdarzenia gospodarcze"), dolny);
    auto* z = new QGridLayout(gZd);
    z->setContentsMargins(6, 4, 6, 4);
    dbgrdZdarzenia = siatka(gZd);
    dbgrdZdarzenia->setObjectName(QStringLiteral("dbgrdZdarzenia"));
    ComboBox3 = lista(gZd, {}, false);
    ComboBox5 = lista(gZd, {}, false);
    btn3 = przycisk(QStringLiteral("Odśwież zmiany"), gZd);
    z->addWidget(dbgrdZdarzenia, 0, 0, 1, 2);
    z->addWidget(etykieta(QStringLiteral("Domyślne dla sprzedaży"), gZd), 1, 0);
    z->addWidget(ComboBox3, 1, 1);
    z->addWidget(etykieta(QStringLiteral("Domyślne dla zakupów"), gZd), 2, 0);
    z->addWidget(ComboBox5, 2, 1);
    z->addWidget(btn3, 3, 1, Qt::AlignLeft);
    z->setColumnStretch(1, 1);
    h->addWidget(gZd, 1);
    split->addWidget(DBGrid2);
    split->addWidget(dolny);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);
    return tab;
}

QWidget* TForm_MainFaktury::BudujAdministracja()
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* tab = new QWidget;
    scroll->setWidget(tab);
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    // ---- numbering
    auto* gNum = new QGroupBox(QStringLiteral(" Numeracja faktur "), tab);
    auto* n = new QGridLayout(gNum);
    n->setContentsMargins(6, 4, 6, 4);
    DBGrid_Numeracje = siatka(gNum);
    DBGrid_Numeracje->setObjectName(QStringLiteral("DBGrid_Numeracje"));
    DBGrid_Numeracje->setMinimumHeight(100);
    DBGrid_Numeracje->setMaximumHeight(130);
    n->addWidget(DBGrid_Numeracje, 0, 0, 1, 2);
    auto* nav = wiersz();
    SpeedButton34 = przycisk(QStringLiteral("|◀"), gNum, QStringLiteral("Pierwsza pozycja"));
    SpeedButton35 = przycisk(QStringLiteral("◀"), gNum, QStringLiteral("Poprzednia pozycja"));
    SpeedButton36 = przycisk(QStringLiteral("▶"), gNum, QStringLiteral("Następna pozycja"));
    SpeedButton37 = przycisk(QStringLiteral("▶|"), gNum, QStringLiteral("Ostatnia pozycja"));
    SpeedButton38 = przycisk(QStringLiteral("−"), gNum, QStringLiteral("Usuń pozycję"));
    SpeedButton40 = przycisk(QStringLiteral("+"), gNum, QStringLiteral("Dodaj pozycję"));
    SpeedButton39 = przycisk(QStringLiteral("↻"), gNum, QStringLiteral("Odśwież dane"));
    for (auto* b : {SpeedButton34, SpeedButton35, SpeedButton36, SpeedButton37, SpeedButton38, SpeedButton40,
                    SpeedButton39})
        nav->addWidget(b);
    nav->addSpacing(12);
    checkNowaNum = new QCheckBox(QStringLiteral("Nowa numeracja w miesiącu"), gNum);
    nav->addWidget(checkNowaNum);
    nav->addStretch(1);
    n->addLayout(nav, 1, 0);
    auto* opis = new QLabel(QStringLiteral("Znaki specjalne:   #N - kolejny numer   #D - dzień miesiąca   "
                                           "#M - miesiąc   #Y - rok\nIlość powtorzeń znaku specjalnego po "
                                           "znaku '#' oznacza ilość cyfr"),
                            gNum);
    opis->setWordWrap(true);
    n->addWidget(opis, 2, 0, 1, 2);
    v->addWidget(gNum);

    auto* kolumny = new QHBoxLayout;
    kolumny->setSpacing(6);

    // ---- options
    auto* gOpc = new QGroupBox(QStringLiteral("Opcje"), tab);
    auto* o = new QGridLayout(gOpc);
    o->setContentsMargins(6, 4, 6, 4);
    o->setVerticalSpacing(2);
    int r = 0;
    CB_Precyzja = lista(gOpc, {"0", "1", "2", "3", "4"}, true, QStringLiteral("2"));
    CB_Precyzja->setMinimumContentsLength(2);
    o->addWidget(etykieta(QStringLiteral("Precyzja wyświetlania / obliczeń:"), gOpc), r, 0);
    o->addWidget(CB_Precyzja, r++, 1, Qt::AlignLeft);
    auto box = [&](QCheckBox*& c, const QString& text, bool on = false, const QString& hint = {}) {
        c = new QCheckBox(text, gOpc);
        c->setChecked(on);
        c->setToolTip(hint);
        o->addWidget(c, r++, 0, 1, 2);
    };
    box(checkMagazyn, QStringLiteral("wersja magazynowa"));
    box(checkPieczec, QStringLiteral("wyłącz \"pieczęć wystawcy\""), true);
    box(checkPasswd, QStringLiteral("zabezpieczenia hasłem"));
    box(checkZapis, QStringLiteral("ostrzegaj przed nadpisaniem"), true);
    box(checkUwagiKontr, QStringLiteral("uwagi kontrahenta na fakturze"));
    chbVat = new QCheckBox(QStringLiteral("domyślny VAT na fakturach"), gOpc);
    cbVat = lista(gOpc, {"0", "5", "7", "8", "23", "zw.", "nd.", "np."}, true, QStringLiteral("23"));
    cbVat->setMinimumContentsLength(3);
    cbVat->setEnabled(false);
    o->addWidget(chbVat, r, 0);
    o->addWidget(cbVat, r++, 1, Qt::AlignLeft);
    cbInfoMerivane = new QCheckBox(QStringLiteral("informacje Merivane na wydruku"), gOpc);
    cbInfoMerivane->setChecked(true);
    cbInfoMerivane->setVisible(false);
    box(chbPodatekOdWartoscDodanej, QStringLiteral("faktura Invoice: \"Podatek od wartości dodanej...\""), true,
        QStringLiteral("Odznaczenie usuwa z faktury unijnej informację o podatku VAT płaconym przez nabywcę"));
    box(chkUmowne, QStringLiteral("umowne ceny brutto (napis na fakturze)"), true);
    box(chkzlom, QStringLiteral("faktura VAT - obciążenie odwrotne"), false,
        QStringLiteral("Faktura VAT wystawiana przez skupy złomów zgodnie z ustawą z dnia 01.04.2011"));
    box(chkData, QStringLiteral("termin płatności - słownie"), false,
        QStringLiteral("W przypadku zaznaczenia tej opcji termin płatności na fakturach będzie wyświetlany "
                       "słownie, np. \"30 dni\"."));
    box(chkFakturaBrutto, QStringLiteral("faktura VAT w cenach brutto"));
    checkUwagi = new QCheckBox(gOpc);
    checkUwagi->setVisible(false);
    rgUwagiNaFakturze = new TRadioGroup(QStringLiteral(" Uwagi na fakturze "),
                                        {QStringLiteral("brak"), QStringLiteral("tekst"), QStringLiteral("obraz"),
                                         QStringLiteral("logo KRD"), QStringLiteral("termin płatności")},
                                        gOpc, 2);
    rgUwagiNaFakturze->setItemIndex(0);
    o->addWidget(rgUwagiNaFakturze, r++, 0, 1, 2);
    Edit1 = pole(gOpc);
    Edit1->setEnabled(false);
    o->addWidget(Edit1, r++, 0, 1, 2);
    imgObrazUwagi = new QLabel(gOpc);
    imgObrazUwagi->setVisible(false);
    o->setRowStretch(r, 1);
    kolumny->addWidget(gOpc, 1);

    // ---- print settings
    auto* gDr = new QGroupBox(QStringLiteral(" Ustawienia wydruku "), tab);
    auto* d = new QGridLayout(gDr);
    d->setContentsMargins(6, 4, 6, 4);
    d->setVerticalSpacing(2);
    r = 0;
    ComboBox2 = lista(gDr, {}, false);
    ComboBox2->setPlaceholderText(QStringLiteral("Wybierz domyślną drukarkę"));
    ComboBox1 = lista(gDr, {}, false);
    ComboBox1->setPlaceholderText(QStringLiteral("Wybierz drukarke PDF"));
    d->addWidget(etykieta(QStringLiteral("Domyślna drukarka"), gDr), r, 0);
    d->addWidget(ComboBox2, r++, 1, 1, 2);
    d->addWidget(etykieta(QStringLiteral("Drukarka PDF"), gDr), r, 0);
    d->addWidget(ComboBox1, r++, 1, 1, 2);
    pnlpdf = przycisk(QStringLiteral("zainstaluj drukarkę pdf"), gDr);
    pnlpdf->setVisible(false);
    Progress1 = new QProgressBar(gDr);
    Progress1->setVisible(false);
    CB_Rozmiar = lista(gDr, {"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "14"}, true, QStringLiteral("8"));
    CB_Rozmiar->setMinimumContentsLength(2);
    d->addWidget(etykieta(QStringLiteral("Rozmiar czcionki na fakturze"), gDr), r, 0);
    d->addWidget(CB_Rozmiar, r++, 1, Qt::AlignLeft);
    cbStylNaglowkaFak = lista(gDr, {QStringLiteral("standardowy"), QStringLiteral("lustrzany (numer po lewej)")},
                              false, QStringLiteral("lustrzany (numer po lewej)"));
    d->addWidget(etykieta(QStringLiteral("Styl nagłówka faktury"), gDr), r, 0);
    d->addWidget(cbStylNaglowkaFak, r++, 1, 1, 2);
    rgWydrukNaPapierze = new TRadioGroup(QStringLiteral("Wydruk na papierze"),
                                         {QStringLiteral("normalnym"), QStringLiteral("firmowym + ")}, gDr);
    rgWydrukNaPapierze->setItemIndex(0);
    Edpapier = pole(gDr, QStringLiteral("2,00 cm"));
    Edpapier->setMaximumWidth(80);
    auto* spin = new k7::SpinButton(gDr);
    spin->setFixedSize(18, 24);
    CSpinButton1 = spin;
    auto* papier = wiersz();
    papier->addWidget(Edpapier);
    papier->addWidget(spin);
    papier->addStretch(1);
    d->addWidget(rgWydrukNaPapierze, r, 0);
    d->addLayout(papier, r++, 1, 1, 2, Qt::AlignVCenter);
    checkLogo = new QCheckBox(QStringLiteral("logo sprzedawcy na wydruku"), gDr);
    checkLogo->setChecked(true);
    d->addWidget(checkLogo, r++, 0, 1, 3);
    auto* podp = wiersz();
    dr_podpis = new QCheckBox(QStringLiteral("drukuj podpis"), gDr);
    SpeedButton1 = przycisk(QStringLiteral("wczytaj podpis"), gDr, QStringLiteral("Optymalny rozmiar 193 x 63"));
    podp->addWidget(dr_podpis);
    podp->addWidget(SpeedButton1);
    podp->addStretch(1);
    d->addLayout(podp, r++, 0, 1, 3);
    podpis = new QLabel(gDr);
    podpis->setFixedSize(193, 63);
    podpis->setVisible(false);
    checkMiejscAlt = new QCheckBox(QStringLiteral("Alternatywne miejsce wystawienia"), gDr);
    MiejsceWyst = pole(gDr);
    MiejsceWyst->setEnabled(false);
    d->addWidget(checkMiejscAlt, r, 0);
    d->addWidget(MiejsceWyst, r++, 1, 1, 2);
    d->setColumnStretch(1, 1);
    d->setRowStretch(r, 1);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(gDr);

    // ---- archive and version
    auto* dolPrawy = new QHBoxLayout;
    prawa->setSpacing(6);
    rgArchiwizacja = new TRadioGroup(QStringLiteral(" Automatyczna archiwizacja "),
                                     {QStringLiteral("brak"), QStringLiteral("codziennie "),
                                      QStringLiteral("co tydzień"), QStringLiteral("co miesiąc")},
                                     tab, 2);
    rgArchiwizacja->setToolTip(QStringLiteral("Automatyczna archiwizacja będzie wykonywana podczas zamykania "
                                              "programu. Pliki będą zapisywane w lokalizacji wskazanej poniżej"));
    rgArchiwizacja->setItemIndex(0);
    {
        auto* l = qobject_cast<QGridLayout*>(rgArchiwizacja->layout());
        Edit3 = pole(rgArchiwizacja);
        Lokalizator = przycisk(QStringLiteral("wybierz katalog"), rgArchiwizacja);
        l->addWidget(Edit3, 2, 0, 1, 2);
        l->addWidget(Lokalizator, 3, 0, 1, 2, Qt::AlignLeft);
    }
    dolPrawy->addWidget(rgArchiwizacja, 1);
    auto* gWer = new QGroupBox(QStringLiteral("Wersja programu"), tab);
    auto* w = new QGridLayout(gWer);
    w->setContentsMargins(6, 4, 6, 4);
    chkAktualizacja = new QCheckBox(QStringLiteral("Przy starcie sprawdź aktualizacje"), gWer);
    edtWersja = pole(gWer, {}, true);
    edtWersjaN = pole(gWer, {}, true);
    pnlAktualizuj = przycisk(QStringLiteral("sprawdź wersję"), gWer);
    Progress = new QProgressBar(gWer);
    Progress->setVisible(false);
    w->addWidget(chkAktualizacja, 0, 0, 1, 2);
    w->addWidget(etykieta(QStringLiteral("aktualna wersja"), gWer), 1, 0);
    w->addWidget(edtWersja, 1, 1);
    w->addWidget(etykieta(QStringLiteral("najnowsza wersja"), gWer), 2, 0);
    w->addWidget(edtWersjaN, 2, 1);
    w->addWidget(pnlAktualizuj, 3, 1, Qt::AlignLeft);
    w->addWidget(Progress, 4, 0, 1, 2);
    dolPrawy->addWidget(gWer, 1);
    prawa->addLayout(dolPrawy);
    prawa->addStretch(1);
    kolumny->addLayout(prawa, 2);
    v->addLayout(kolumny, 1);
    return scroll;
}
