// Widgets of the main window: the frame and the "Administracja" tab with their design values; the rooms
// build their own tabs. Behaviour is attached in PolaczZdarzenia and in the rooms.

#include "shell/MainFaktury.h"

#include "common/RodzajeDokumentow.h"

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

#include "shell/Kontrolki.h"

using namespace kontrolki;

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
    for (const auto& pokoj : m_pokoje)
        pokoj->Buduj(*this);
    TabSheet6 = BudujAdministracja();
    NazwijKontrolkiUstawien();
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
    PopupMenu1 = new QMenu(this);
    for (const char* t :
         {"Wczytaj", "Kopiuj fakturę", "Podgląd", "Drukuj", "Drukuj PDF", "Kopiuj dane do bufora pamięci"})
        PopupMenu1->addAction(QString::fromUtf8(t));
    PopupZapisz = new QMenu(this);
    for (const char* t : {"faktura VAT", "VAT MP", "VAT marża", "VAT wew.", "rachunek", "VAT RR",
                          "faktura zaliczkowa", "Invoice"})
        PopupZapisz->addAction(QString::fromUtf8(t));
    PopupGrupy = new QMenu(this);
    edtPoprzedniaFktZal = new QLineEdit(this);
    edtPoprzedniaFktZal->setVisible(false);
}

QWidget* TForm_MainFaktury::BudujAdministracja()
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* tab = new QWidget;
    scroll->setWidget(tab);
    auto* v = ukladZakladki(tab, 6);

    // ---- numbering
    auto [gNum, n] = ramka(QStringLiteral(" Numeracja faktur "), tab);
    DBGrid_Numeracje = siatka(gNum, QStringLiteral("DBGrid_Numeracje"));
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
    auto [gOpc, o] = ramka(QStringLiteral("Opcje"), tab, 2);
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
    box(chbPodatekOdWartoscDodanej, QStringLiteral("faktura Invoice: \"Podatek od wartości dodanej...\""),
        true,
        QStringLiteral(
            "Odznaczenie usuwa z faktury unijnej informację o podatku VAT płaconym przez nabywcę"));
    box(chkUmowne, QStringLiteral("umowne ceny brutto (napis na fakturze)"), true);
    box(chkzlom, QStringLiteral("faktura VAT - obciążenie odwrotne"), false,
        QStringLiteral("Faktura VAT wystawiana przez skupy złomów zgodnie z ustawą z dnia 01.04.2011"));
    box(chkData, QStringLiteral("termin płatności - słownie"), false,
        QStringLiteral("W przypadku zaznaczenia tej opcji termin płatności na fakturach będzie wyświetlany "
                       "słownie, np. \"30 dni\"."));
    box(chkFakturaBrutto, QStringLiteral("faktura VAT w cenach brutto"));
    checkUwagi = new QCheckBox(gOpc);
    checkUwagi->setVisible(false);
    rgUwagiNaFakturze =
        new TRadioGroup(QStringLiteral(" Uwagi na fakturze "),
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
    auto [gDr, d] = ramka(QStringLiteral(" Ustawienia wydruku "), tab, 2);
    r = 0;
    ComboBox2 = lista(gDr, {}, false);
    ComboBox2->setPlaceholderText(QStringLiteral("Wybierz domyślną drukarkę"));
    ComboBox1 = lista(gDr, {}, false);
    ComboBox1->setPlaceholderText(QStringLiteral("Wybierz drukarke PDF"));
    d->addWidget(etykieta(QStringLiteral("Domyślna drukarka"), gDr), r, 0);
    d->addWidget(ComboBox2, r++, 1, 1, 2);
    d->addWidget(etykieta(QStringLiteral("Drukarka PDF"), gDr), r, 0);
    d->addWidget(ComboBox1, r++, 1, 1, 2);
    pnlpdf = przycisk(QStringLiteral("&zainstaluj drukarkę pdf"), gDr);
    pnlpdf->setVisible(false);
    Progress1 = new QProgressBar(gDr);
    Progress1->setVisible(false);
    CB_Rozmiar =
        lista(gDr, {"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "14"}, true, QStringLiteral("8"));
    CB_Rozmiar->setMinimumContentsLength(2);
    d->addWidget(etykieta(QStringLiteral("Rozmiar czcionki na fakturze"), gDr), r, 0);
    d->addWidget(CB_Rozmiar, r++, 1, Qt::AlignLeft);
    cbStylNaglowkaFak =
        lista(gDr, {QStringLiteral("standardowy"), QStringLiteral("lustrzany (numer po lewej)")}, false,
              QStringLiteral("lustrzany (numer po lewej)"));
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
    SpeedButton1 =
        przycisk(QStringLiteral("wczytaj &podpis"), gDr, QStringLiteral("Optymalny rozmiar 193 x 63"));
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
    rgArchiwizacja->setToolTip(
        QStringLiteral("Automatyczna archiwizacja będzie wykonywana podczas zamykania "
                       "programu. Pliki będą zapisywane w lokalizacji wskazanej poniżej"));
    rgArchiwizacja->setItemIndex(0);
    {
        auto* l = qobject_cast<QGridLayout*>(rgArchiwizacja->layout());
        Edit3 = pole(rgArchiwizacja);
        Lokalizator = przycisk(QStringLiteral("wybierz &katalog"), rgArchiwizacja);
        l->addWidget(Edit3, 2, 0, 1, 2);
        l->addWidget(Lokalizator, 3, 0, 1, 2, Qt::AlignLeft);
    }
    dolPrawy->addWidget(rgArchiwizacja, 1);
    auto [gWer, w] = ramka(QStringLiteral("Wersja programu"), tab);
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

// The settings keys find their controls by name (shell/KluczeUstawien.cpp). A room that builds one of these
// controls in its own tab names it there and drops its line here.
void TForm_MainFaktury::NazwijKontrolkiUstawien()
{
    auto nazwij = [](QObject* c, const char* nazwa) {
        if (c && c->objectName().isEmpty())
            c->setObjectName(QLatin1String(nazwa));
    };
    nazwij(CB_Kontr, "CB_Kontr");
    nazwij(CB_OdKiedy, "CB_OdKiedy");
    nazwij(CB_Precyzja, "CB_Precyzja");
    nazwij(CB_Rozmiar, "CB_Rozmiar");
    nazwij(CB_Sprzed, "CB_Sprzed");
    nazwij(ComboBox1, "ComboBox1");
    nazwij(ComboBox2, "ComboBox2");
    nazwij(ComboBox3, "ComboBox3");
    nazwij(ComboBox4, "ComboBox4");
    nazwij(ComboBox5, "ComboBox5");
    nazwij(DateTimePicker4, "DateTimePicker4");
    nazwij(DateTimePickerZOD, "DateTimePickerZOD");
    nazwij(Edit1, "Edit1");
    nazwij(Edit2, "Edit2");
    nazwij(Edit3, "Edit3");
    nazwij(Edpapier, "Edpapier");
    nazwij(Filtr1, "Filtr1");
    nazwij(MiejsceWyst, "MiejsceWyst");
    nazwij(RadioGroup1, "RadioGroup1");
    nazwij(ZKontrahent, "ZKontrahent");
    nazwij(ZSprzedawca, "ZSprzedawca");
    nazwij(cbInfoMerivane, "cbInfoMerivane");
    nazwij(cbStylNaglowkaFak, "cbStylNaglowkaFak");
    nazwij(cbVat, "cbVat");
    nazwij(cbbOkres, "cbbOkres");
    nazwij(chbVat, "chbVat");
    nazwij(CB_DoKiedy, "CB_DoKiedy");
    nazwij(CheckBox_Uwzgledniaj, "CheckBox_Uwzgledniaj");
    nazwij(chbPodatekOdWartoscDodanej, "chbPodatekOdWartoscDodanej");
    nazwij(checkKolor, "checkKolor");
    nazwij(checkKolor1, "checkKolor1");
    nazwij(checkKontr, "checkKontr");
    nazwij(checkLogo, "checkLogo");
    nazwij(checkMagazyn, "checkMagazyn");
    nazwij(checkMiejscAlt, "checkMiejscAlt");
    nazwij(checkNieZaplac, "checkNieZaplac");
    nazwij(checkNowaNum, "checkNowaNum");
    nazwij(checkPieczec, "checkPieczec");
    nazwij(checkPrzelew, "checkPrzelew");
    nazwij(checkRodzaj, "checkRodzaj");
    nazwij(checkSprzed, "checkSprzed");
    nazwij(checkUsun, "checkUsun");
    nazwij(checkUwagiKontr, "checkUwagiKontr");
    nazwij(checkZapis, "checkZapis");
    nazwij(checkpoterm, "checkpoterm");
    nazwij(chkAktualizacja, "chkAktualizacja");
    nazwij(chkData, "chkData");
    nazwij(chkFakturaBrutto, "chkFakturaBrutto");
    nazwij(chkFiltruj, "chkFiltruj");
    nazwij(chkFiltrujZakup, "chkFiltrujZakup");
    nazwij(chkFiltry1, "chkFiltry1");
    nazwij(chkKP, "chkKP");
    nazwij(chkNaglowek, "chkNaglowek");
    nazwij(chkNaglowek1, "chkNaglowek1");
    nazwij(chkSprzed, "chkSprzed");
    nazwij(chkUmowne, "chkUmowne");
    nazwij(chkzlom, "chkzlom");
    nazwij(dr_podpis, "dr_podpis");
    nazwij(edtNaglowek, "edtNaglowek");
    nazwij(edtNaglowek1, "edtNaglowek1");
    nazwij(pgcFaktury, "pgcFaktury");
    nazwij(rgArchiwizacja, "rgArchiwizacja");
    nazwij(rgUwagiNaFakturze, "rgUwagiNaFakturze");
    nazwij(rgWydrukNaPapierze, "rgWydrukNaPapierze");
}
