// The Administracja tab: its controls, and its handlers: numbering schemes, options that do more than keep
// a state, the remark picture and the signature, printers, precision, the start-up password, the version
// check, and the archive commands of the toolbar.

#include "shell/TabAdministracja.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaDokumentow.h"
#include "data/StawkiVat.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/system/Launcher.h"
#include "platform/system/Printers.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/SpinButton.h"
#include "shell/Administracja.h"
#include "shell/Archiwizacja.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"
#include "shell/OknoLokalizator.h"
#include "shell/WersjaSprawdz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Passes the key presses of a widget to a handler.
class Klawisze : public QObject
{
public:
    // The parent owns the filter, so a filter made with the watched widget as parent lives exactly
    // as long as that widget and needs no delete.
    Klawisze(QObject* parent, std::function<void(int)> f) : QObject(parent), m_f(std::move(f)) {}

protected:
    // The handler runs before the widget sees the key, and the event is then passed on instead of
    // being consumed, so the widget still does its own handling of the same key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_f(static_cast<QKeyEvent*>(event)->key());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_f;
};

// The data sets of the main connection that are open, to be opened again after the connection was
// closed for an archive.
QList<k7::db::DataSet*> OtwarteZbiory(TForm_Engine_FireBird* e)
{
    // Sets bound to another connection are left out. Tables are listed before queries, and
    // btnArchClick opens them again in that order.
    QList<k7::db::DataSet*> l;
    for (k7::db::Table* t : e->Tabele())
        if (t->isActive() && t->connection() == e->DB)
            l << t;
    for (k7::db::Query* q : e->Zapytania())
        if (q->isActive() && q->connection() == e->DB)
            l << q;
    return l;
}

} // namespace

using namespace kontrolki;

// Only the widgets are made here. The handlers are connected later by Polacz, apart from the rate
// check of cbVat, which Buduj connects itself.
TTabAdministracja::TTabAdministracja(TForm_MainFaktury& okno, QWidget* parent) : QWidget(parent), m_okno(okno)
{
    setObjectName(QStringLiteral("TabAdministracja"));
    Buduj();
}

// Reads the controls at the moment of the call and changes nothing. The result is a copy, so a
// caller that needs later changes has to ask again.
UstawieniaProgramu TTabAdministracja::Ustawienia() const
{
    UstawieniaProgramu u;
    u.wersjaMagazynowa = checkMagazyn->isChecked();
    u.ostrzegajPrzedNadpisaniem = checkZapis->isChecked();
    u.nowaNumeracjaWMiesiacu = checkNowaNum->isChecked();
    u.domyslnyVat = chbVat->isChecked();
    u.stawkaDomyslnegoVat = cbVat->currentText();
    u.uwagiKontrahenta = checkUwagiKontr->isChecked();
    u.miejsceAlternatywne = checkMiejscAlt->isChecked();
    u.miejsceWystawienia = MiejsceWyst->text();
    // Index -1 means that no printer is chosen; it is handed on as an empty name.
    u.drukarka = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
    u.drukarkaPDF = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    // Both precisions come from m_precyzja, the value last accepted by UstawPrecyzje, not from the
    // box, which may hold text still being typed. The text itself goes separately into
    // precyzjaTekst.
    u.precyzja = m_precyzja;
    u.precyzjaWyswietlania = m_precyzja;
    u.precyzjaTekst = CB_Precyzja->currentText();
    u.rozmiarCzcionki = CB_Rozmiar->currentText();
    u.papierFirmowy = rgWydrukNaPapierze->itemIndex() == 1;
    u.wysokoscPapieru = Edpapier->text();
    u.fakturaBrutto = chkFakturaBrutto->isChecked();
    u.umowneCeny = chkUmowne->isChecked();
    u.infoProgramu = cbInfoMerivane->isChecked();
    u.terminSlownie = chkData->isChecked();
    u.podatekOdWartosciDodanej = chbPodatekOdWartoscDodanej->isChecked();
    u.logo = checkLogo->isChecked();
    u.bezPieczeci = checkPieczec->isChecked();
    u.podpis = dr_podpis->isChecked();
    u.uwagiNaFakturze = rgUwagiNaFakturze->itemIndex();
    u.uwagaStala = Edit1->text();
    // checkUwagi is a hidden box. rgUwagiNaFakturzeClick keeps it ticked exactly while the "tekst"
    // choice is set.
    u.uwagaStalaWlaczona = checkUwagi->isChecked();
    u.odwrotneObciazenie = chkzlom->isChecked();
    return u;
}

// The shared format setting and m_precyzja are changed together here. Setting one alone would make
// the amounts shown differ from the precision that Ustawienia reports.
void TTabAdministracja::UstawPrecyzje(int precyzja)
{
    k7::formats().currencyDecimals = precyzja;
    m_precyzja = precyzja;
}

// Brings the tab up to date when it is shown: fills the printer lists again, restores the stored
// choices, binds the numbering grid to the data module and sets the dependent controls to match
// their switches.
void TTabAdministracja::Aktywuj()
{
    try {
        // The names are fetched before the lists are cleared, so if the system cannot list its
        // printers the old entries stay and the rest of the tab is still set up.
        const QStringList drukarki = k7::Printers::names();
        ComboBox1->clear();
        ComboBox2->clear();
        ComboBox1->addItems(drukarki);
        ComboBox2->addItems(drukarki);
    } catch (...) {
    }
    const k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
    const int pdf = ini.readInteger(QStringLiteral("Admin"), QStringLiteral("DrukarkaPDF"), -1);
    const int domyslna = ini.readInteger(QStringLiteral("Admin"), QStringLiteral("DDrukarka"), -1);
    // The stored value is a list position, and the list may have become shorter since: a stored 3
    // with three printers (0 to 2) selects nothing. The handler in Polacz chooses again by name
    // afterwards.
    ComboBox1->setCurrentIndex(pdf >= 0 && pdf < ComboBox1->count() ? pdf : -1);
    ComboBox2->setCurrentIndex(domyslna >= 0 && domyslna < ComboBox2->count() ? domyslna : -1);
    if (m_okno.Engine) {
        // The data module may not exist yet. The grid then stays unbound until the tab is shown
        // again.
        DBGrid_Numeracje->setDataSource(m_okno.Engine->DS_Numeracje);
        // A row left typed (another row chosen, the list refreshed) is posted by the data set: it goes
        // through the command as a confirmed cell does, never by the data set's own write.
        m_okno.Engine->Numeracje->setBeforePost([this](k7::db::DataSet&) { ZapiszNumeracje(true); });
    }
    MiejsceWyst->setEnabled(checkMiejscAlt->isChecked());
    cbStylNaglowkaFak->setCurrentIndex(
        m_okno.styl_naglowka >= 0 && m_okno.styl_naglowka < cbStylNaglowkaFak->count() ? m_okno.styl_naglowka
                                                                                       : -1);
    // The two handlers are called directly so that cbVat, Edpapier and the spin button match the
    // present state even when no toggle was signalled.
    chbVatClick(chbVat);
    rgWydrukNaPapierzeClick(rgWydrukNaPapierze);
    m_okno.dialog_szukania = false;
    edtWersja->setText(WersjaProgramu());
}

// Connects the controls to their handlers. It needs the widgets from Buduj as well as
// PageControl1, btnArch and btnDeArch of the window, and it must run once: a second call would
// connect the lambdas again and run each of those handlers twice.
void TTabAdministracja::Polacz()
{
    // The numbering grid's columns: field, title, width.
    DBGrid_Numeracje->setColumns({
        {QStringLiteral("ID_NUMERACJI"), QStringLiteral("Identyfikator"), 70},
        {QStringLiteral("FORMAT"), QStringLiteral("Format "), 118},
        {QStringLiteral("AKTUALNY_NUMER"), QStringLiteral("Aktualny numer"), 79},
        {QStringLiteral("NRFAKTURYPR"), QStringLiteral("Pro-forma"), 60},
        {QStringLiteral("NRFAKTURYEXPO"), QStringLiteral("Invoice"), 60},
        {QStringLiteral("NRFAKTURYZAL"), QStringLiteral("Zaliczkowa"), 60},
        {QStringLiteral("NRFAKTURYKOR"), QStringLiteral("Korygująca"), 60},
        {QStringLiteral("NR_RRFUN"), QStringLiteral("RR Fundusz"), 60},
        {QStringLiteral("NRFAKTURYWEW"), QStringLiteral("Wewnętrzna"), 65},
        {QStringLiteral("NR_ZAK"), QStringLiteral("Zakupowa"), 60},
        {QStringLiteral("NRNOTYKOR"), QStringLiteral("Nota korygująca"), 81},
        {QStringLiteral("NR_NK"), QStringLiteral("Nota księgowa"), 76},
        {QStringLiteral("NR_KP"), QStringLiteral("KP"), 60},
        {QStringLiteral("NR_PKPIR"), QStringLiteral("PKPiR")},
    });
    // The cells can be typed in, but what is typed reaches the database through ZapiszNumeracje
    // and not through the table's own write.
    DBGrid_Numeracje->setReadOnly(false);

    using M = TTabAdministracja;
    // Click handlers of check boxes and radio groups also run when code changes their state.
    k7::onToggle(checkMiejscAlt, this, &M::checkMiejscAltClick);
    k7::onToggle(chbVat, this, &M::chbVatClick);
    connect(rgWydrukNaPapierze, &k7::RadioGroup::clicked, this,
            [this] { rgWydrukNaPapierzeClick(rgWydrukNaPapierze); });
    connect(rgUwagiNaFakturze, &k7::RadioGroup::clicked, this,
            [this] { rgUwagiNaFakturzeClick(rgUwagiNaFakturze); });
    k7::onClick(SpeedButton34, this, &M::SpeedButton34Click);
    k7::onClick(SpeedButton35, this, &M::SpeedButton35Click);
    k7::onClick(SpeedButton36, this, &M::SpeedButton36Click);
    k7::onClick(SpeedButton37, this, &M::SpeedButton37Click);
    k7::onClick(SpeedButton38, this, &M::SpeedButton38Click);
    k7::onClick(SpeedButton40, this, &M::SpeedButton40Click);
    k7::onClick(SpeedButton39, this, &M::SpeedButton39Click);
    DBGrid_Numeracje->installEventFilter(
        new Klawisze(DBGrid_Numeracje, [this](int k) { DBGrid_NumeracjeKeyDown(DBGrid_Numeracje, k); }));
    // Leaving a column tells the rooms that the numbering may have changed, whether or not a cell
    // was altered.
    connect(DBGrid_Numeracje, &k7::DataGrid::colExit, this,
            [this] { DBGrid_NumeracjeColExit(DBGrid_Numeracje); });
    // A confirmed cell is stored at once, so that "Wystaw" numbers from what the grid shows.
    connect(DBGrid_Numeracje, &k7::DataGrid::cellCommitted, this, [this] {
        // The rooms are told only after the store went through. After a refusal they go on using
        // what they had.
        if (m_okno.Engine && ZapiszNumeracje())
            DBGrid_NumeracjeColExit(DBGrid_Numeracje);
    });
    k7::onChange(cbStylNaglowkaFak, this, &M::cbStylNaglowkaFakChange);
    k7::onClick(SpeedButton1, this, &M::SpeedButton1Click);
    k7::onChange(ComboBox2, this, &M::ComboBox2Change);
    k7::onChange(ComboBox1, this, &M::ComboBox1Change);
    k7::onChange(CB_Precyzja, this, &M::CB_PrecyzjaChange);
    k7::onToggle(checkPasswd, this, &M::checkPasswdClick);
    connect(CSpinButton1, &k7::SpinButton::downClicked, this,
            [this] { CSpinButton1DownClick(CSpinButton1); });
    connect(CSpinButton1, &k7::SpinButton::upClicked, this, [this] { CSpinButton1UpClick(CSpinButton1); });
    k7::onClick(pnlAktualizuj, this, &M::pnlAktualizujClick);
    k7::onClick(m_okno.btnArch, this, &M::btnArchClick);
    k7::onClick(m_okno.btnDeArch, this, &M::btnDeArchClick);
    k7::onClick(Lokalizator, this, &M::LokalizatorClick);
    // After the tab's own refill on showing: the printers are chosen again by name.
    connect(m_okno.PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 6 is this tab. rgUwagiNaFakturzeClick tests the same number, so a change in the
        // order of the tabs has to be made in both places.
        if (i == 6) {
            WypelnijDrukarki(ComboBox1, QStringLiteral("DrukarkaPDF"));
            WypelnijDrukarki(ComboBox2, QStringLiteral("DDrukarka"));
        }
    });
    // The program writes PDF itself (the "PDF" printer entry): no PDF printer driver to install.
    pnlpdf->setVisible(false);
    Progress1->setVisible(false);
    Progress->setVisible(false);
}

// Creates the controls group by group, in the order they appear on the tab, and ends by giving
// object names to those whose state the settings file keeps. A control added here that should be
// remembered needs an entry in that list too.
void TTabAdministracja::Buduj()
{
    QWidget* tab = this;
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
    // The next free row of the grid. The widget that ends a row advances it with r++, and the
    // lambda below does so for each check box. A label and its field share a row because the label
    // is placed without the increment.
    int r = 0;
    CB_Precyzja = lista(gOpc, {"0", "1", "2", "3", "4"}, true, QStringLiteral("2"));
    CB_Precyzja->setMinimumContentsLength(2);
    o->addWidget(etykieta(QStringLiteral("Precyzja wyświetlania / obliczeń:"), gOpc), r, 0);
    o->addWidget(CB_Precyzja, r++, 1, Qt::AlignLeft);
    // Takes the member pointer by reference, so the new check box lands in the member, and gives
    // it a row of its own across both columns.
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
    // Made without the lambda because the rate box shares its row.
    chbVat = new QCheckBox(QStringLiteral("domyślny VAT na fakturach"), gOpc);
    // This box has to stay editable: the check below connects to its line edit, which a combo box
    // that is not editable does not have.
    cbVat = lista(gOpc, StawkiVat(), true, QStringLiteral("23"));
    cbVat->setMinimumContentsLength(3);
    // The default rate goes onto every new line: a text that is no rate of the list is refused when the
    // box is left, and the box takes back the rate it held.
    connect(cbVat->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString tekst = cbVat->currentText();
        if (ZnanaStawkaVat(tekst)) {
            // The last accepted rate is remembered as a property on the box itself. It is written
            // only here, after the check, so a refused text never replaces it.
            cbVat->setProperty("k7stawka", tekst.trimmed());
            if (tekst != tekst.trimmed())
                cbVat->setEditText(tekst.trimmed());
            return;
        }
        const QString poprzednia = cbVat->property("k7stawka").toString();
        // If 8 was accepted before and "abc" is typed now, the box returns to 8. Before any rate
        // has been accepted the property is unset, and the box falls back to 23. The text is
        // replaced before the message opens, so that a further editingFinished while it is up
        // meets the restored rate.
        cbVat->setEditText(ZnanaStawkaVat(poprzednia) ? poprzednia : QStringLiteral("23"));
        k7::messageBox(QStringLiteral("Uwaga"), OdmowaStawkiVat(chbVat->text(), tekst),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
    });
    // Matches chbVat, which starts unticked; from then on chbVatClick keeps the two in step.
    cbVat->setEnabled(false);
    o->addWidget(chbVat, r, 0);
    o->addWidget(cbVat, r++, 1, Qt::AlignLeft);
    cbInfoMerivane = new QCheckBox(QStringLiteral("informacje Merivane na wydruku"), gOpc);
    cbInfoMerivane->setChecked(true);
    // Hidden but still in use: Ustawienia reads it as infoProgramu, and it has a name in the
    // settings list below.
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
    // No one can click this box. It carries the "tekst" choice of the radio group below to
    // Ustawienia.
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
    // Never shown in the layout; it holds the remark picture last loaded by
    // rgUwagiNaFakturzeClick.
    imgObrazUwagi = new QLabel(gOpc);
    imgObrazUwagi->setVisible(false);
    o->setRowStretch(r, 1);
    kolumny->addWidget(gOpc, 1);

    // ---- print settings
    auto [gDr, d] = ramka(QStringLiteral(" Ustawienia wydruku "), tab, 2);
    // The second group has a grid of its own, so the row count starts over.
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
        // The folder box and its button go into the radio group's own grid. Four choices in two
        // columns fill rows 0 and 1, which leaves rows 2 and 3 for them; a fifth choice would need
        // both moved down. The cast gives null if the group ever uses another kind of layout.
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

    // The settings keys find these controls by name.
    for (const auto& [c, nazwa] : std::initializer_list<std::pair<QObject*, const char*>>{
             {CB_Precyzja, "CB_Precyzja"},
             {CB_Rozmiar, "CB_Rozmiar"},
             {ComboBox1, "ComboBox1"},
             {ComboBox2, "ComboBox2"},
             {Edit1, "Edit1"},
             {Edit3, "Edit3"},
             {Edpapier, "Edpapier"},
             {MiejsceWyst, "MiejsceWyst"},
             {cbInfoMerivane, "cbInfoMerivane"},
             {cbStylNaglowkaFak, "cbStylNaglowkaFak"},
             {cbVat, "cbVat"},
             {chbVat, "chbVat"},
             {chbPodatekOdWartoscDodanej, "chbPodatekOdWartoscDodanej"},
             {checkLogo, "checkLogo"},
             {checkMagazyn, "checkMagazyn"},
             {checkMiejscAlt, "checkMiejscAlt"},
             {checkNowaNum, "checkNowaNum"},
             {checkPieczec, "checkPieczec"},
             {checkUwagiKontr, "checkUwagiKontr"},
             {checkZapis, "checkZapis"},
             {chkAktualizacja, "chkAktualizacja"},
             {chkData, "chkData"},
             {chkFakturaBrutto, "chkFakturaBrutto"},
             {chkUmowne, "chkUmowne"},
             {chkzlom, "chkzlom"},
             {dr_podpis, "dr_podpis"},
             {rgArchiwizacja, "rgArchiwizacja"},
             {rgUwagiNaFakturze, "rgUwagiNaFakturze"},
             {rgWydrukNaPapierze, "rgWydrukNaPapierze"}})
        c->setObjectName(QLatin1String(nazwa));
}

// ---------------------------------------------------------------- Administracja: states of dependent
// controls

void TTabAdministracja::checkMiejscAltClick(QObject*)
{
    MiejsceWyst->setEnabled(checkMiejscAlt->isChecked());
}

void TTabAdministracja::chbVatClick(QObject*)
{
    cbVat->setEnabled(chbVat->isChecked());
}

void TTabAdministracja::rgWydrukNaPapierzeClick(QObject*)
{
    // Index 1 is the letterhead choice. The height to leave free matters for that choice alone.
    const bool firmowy = rgWydrukNaPapierze->ItemIndex() == 1;
    Edpapier->setEnabled(firmowy);
    CSpinButton1->setEnabled(firmowy);
}

// ---------------------------------------------------------------- numbering schemes

void TTabAdministracja::SpeedButton34Click(QObject*)
{
    // Engine is null until the data module exists, and the four navigation buttons do nothing
    // before then. Moving off a row that is still being typed makes the data set post it, which
    // Aktywuj has routed to ZapiszNumeracje(true).
    if (m_okno.Engine)
        m_okno.Engine->Numeracje->first();
}

void TTabAdministracja::SpeedButton35Click(QObject*)
{
    if (m_okno.Engine)
        m_okno.Engine->Numeracje->prior();
}

void TTabAdministracja::SpeedButton36Click(QObject*)
{
    if (m_okno.Engine)
        m_okno.Engine->Numeracje->next();
}

void TTabAdministracja::SpeedButton37Click(QObject*)
{
    if (m_okno.Engine)
        m_okno.Engine->Numeracje->last();
}

namespace {

// A refusal of a numbering command: a wait for another desk or its change is told in a box, anything else
// as an error.
void PokazOdmoweNumeracji(const k7::db::Connection& db, const std::exception& e, const QString& skutek)
{
    // OdmowaZapisu brings its own text. Other exceptions are offered to KomunikatBlokady together
    // with the sentence on what became of the change; an empty answer means the failure was no
    // lock matter, and the exception itself is shown.
    QString tekst;
    if (const auto* odmowa = dynamic_cast<const OdmowaZapisu*>(&e))
        tekst = odmowa->tekst;
    else
        tekst = KomunikatBlokady(db, e, skutek);
    if (tekst.isEmpty())
        k7::showException(e);
    else
        k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

} // namespace

// Stores the row being typed through the numbering commands and then cancels the data set's own
// edit, so the table never writes the row itself. True means nothing is left to store; false means
// the change was refused or withdrawn. naWyjsciu says the row is being left, in which case a
// failed change is dropped instead of staying in the grid. Callers make sure that Engine exists.
bool TTabAdministracja::ZapiszNumeracje(bool naWyjsciu)
{
    k7::db::Table* t = m_okno.Engine->Numeracje;
    const bool nowa = t->state() == k7::db::DataSetState::Insert;
    if (!nowa && t->state() != k7::db::DataSetState::Edit)
        return true;
    k7::db::Connection& db = *m_okno.Engine->DB;
    // The wording has to agree with the general handler below: on leaving, the typed values are
    // cancelled; otherwise they stay in the grid to be confirmed again.
    const QString skutek =
        naWyjsciu ? QStringLiteral("Zmiana numeracji nie została zapisana i została odrzucona; wpisz ją "
                                   "ponownie za chwilę.")
                  : QStringLiteral("Licznik numeracji nie został zapisany i pozostaje w tabeli; zatwierdź go "
                                   "ponownie za chwilę.");
    // The key as it was read, because ID_NUMERACJI is a grid column itself and may have been typed
    // over. With 3 changed to 5, the row is still addressed as 3 and the 5 travels among the new
    // values.
    const QVariant id = t->fieldByName(QStringLiteral("ID_NUMERACJI"))->oldValue();
    QVariantMap zapisany;
    // Only the columns the grid shows; of a stored row only the cells typed over, so that a counter
    // another desk raised since the grid read the row is not put back, each over the value the grid read.
    QVariantMap wartosci, przeczytane;
    for (const k7::GridColumn& c : DBGrid_Numeracje->columns()) {
        const k7::db::Field* f = t->findField(c.fieldName);
        if (!f || c.readOnly)
            continue;
        const QVariant teraz = f->value();
        const QVariant przed = f->oldValue();
        // Being null is compared separately, so emptying a cell counts as a change while two nulls
        // do not. If a counter read as 12 is now 13, wartosci gets 13 and przeczytane 12; a
        // neighbour left at 7 goes into neither. A new row sends every column that can be edited.
        if (nowa || teraz.isNull() != przed.isNull() || (!teraz.isNull() && teraz != przed)) {
            wartosci.insert(f->fieldName(), teraz);
            przeczytane.insert(f->fieldName(), przed);
        }
    }
    // An edit that changed nothing is closed without a database write.
    if (!nowa && wartosci.isEmpty()) {
        t->cancel();
        return true;
    }
    bool zgoda = false;
    // The loop goes round again only after the question about a lowered counter: either with zgoda
    // set, or with that counter taken out of the values. Every other outcome breaks out or
    // returns.
    for (;;) {
        try {
            zapisany = nowa ? DodajNumeracje(db, wartosci, skutek)
                            : ZapiszPolaNumeracji(db, id, wartosci, przeczytane, skutek, zgoda);
            break;
        } catch (const ObnizenieLicznika& o) {
            if (k7::messageBox(QStringLiteral("Uwaga"), o.tekst, k7::MessageIcon::Question,
                               k7::MessageButton::Yes | k7::MessageButton::No,
                               k7::MessageButton::No) == k7::MessageButton::Yes) {
                // The consent stays set for further rounds of this call, and each new call starts
                // without it.
                zgoda = true;
                continue;
            }
            // Not lowered: that counter alone goes back to the stored one, so that nothing typed is left to
            // be asked about again when the row or the tab is left; the row's other cells are stored.
            const auto n = wartosci.size();
            // If AKTUALNY_NUMER and FORMAT were both changed and the lower number is declined,
            // AKTUALNY_NUMER is removed here and the next round stores FORMAT alone. Names are
            // compared without regard to case, so the spelling in the exception need not match the
            // field's.
            wartosci.removeIf([&](QVariantMap::iterator w) {
                return w.key().compare(o.kolumna, Qt::CaseInsensitive) == 0;
            });
            // Another round makes sense only if something was removed and something remains. Had
            // nothing been removed, the same values would raise the same question again without
            // end.
            if (wartosci.size() < n && !wartosci.isEmpty())
                continue;
            t->cancel();
            return false;
        } catch (const ZmienionyLicznik& z) {
            // What was typed went over a value that is no longer there: the stored row is shown instead.
            k7::messageBox(QStringLiteral("Uwaga"), z.tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
            t->cancel();
            // The edit is cancelled first, then the stored values replace the current row in
            // place. Where that is not possible the whole table is read again.
            if (!t->takeStoredValues(t->currentRow(), z.wiersz))
                t->refresh();
            return false;
        } catch (const std::exception& e) {
            PokazOdmoweNumeracji(db, e, skutek);
            // While the row is not being left, it stays in its edit state with the typed values,
            // so the user can confirm it once more.
            if (naWyjsciu)
                t->cancel();
            return false;
        }
    }
    // The command has already written the row. Dropping the edit buffer keeps the data set from
    // posting the same values a second time.
    t->cancel();
    // An empty result means there was no such row left to change. The answer is still true, since
    // nothing remains that could be stored.
    if (zapisany.isEmpty()) {
        t->refresh();
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Numeracja %1 została usunięta na innym stanowisku; zmiana nie została "
                                      "zapisana.")
                           .arg(id.toString()),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return true;
    }
    // The row as stored, the cursor on it.
    const QVariant zapisanyId = zapisany.value(QStringLiteral("ID_NUMERACJI"));
    // A new row is inserted into the view as stored. A changed row is updated in place only if its
    // key stayed the same: with 3 changed to 5 the test fails, and the table is read again and the
    // cursor put on 5.
    const bool pokazany = nowa ? t->showStoredRow(zapisany, true)
                               : zapisanyId == id && t->takeStoredValues(t->currentRow(), zapisany);
    if (!pokazany) {
        t->refresh();
        t->locate(QStringLiteral("ID_NUMERACJI"), zapisanyId);
    }
    return true;
}

// Drops the current numbering row. A row that was never stored is simply cancelled; a stored one
// is deleted by its key through UsunNumeracje, after which the table is read again. The rooms are
// told at the end even after a failure.
void TTabAdministracja::SpeedButton38Click(QObject*)
{
    if (!m_okno.Engine)
        return;
    k7::db::Table* t = m_okno.Engine->Numeracje;
    try {
        if (t->state() == k7::db::DataSetState::Insert) {
            t->cancel();
        } else if (t->isActive() && !t->isEmpty()) {
            // The stored key, in case the identifier cell was typed over; the delete must hit the
            // row that was read.
            const QVariant id = t->fieldByName(QStringLiteral("ID_NUMERACJI"))->oldValue();
            // A pending edit is cancelled before the delete, because the refresh below would
            // otherwise post a change to a row that is gone.
            if (t->state() == k7::db::DataSetState::Edit)
                t->cancel();
            // The position is remembered, not the key, since the key no longer exists afterwards.
            // Deleting row 3 of 5 leaves the cursor on what used to be row 4.
            const int wiersz = t->recNo();
            UsunNumeracje(*m_okno.Engine->DB, id,
                          QStringLiteral("Numeracja nie została usunięta; spróbuj ponownie za chwilę."));
            // What is stored now, the cursor where the row was.
            t->refresh();
            if (!t->isEmpty())
                t->setRecNo(wiersz);
        }
    } catch (const std::exception& e) {
        // No further sentence is passed, because UsunNumeracje was already given the one about the
        // row not being deleted.
        PokazOdmoweNumeracji(*m_okno.Engine->DB, e, QString());
    }
    // The number the editor shows may have come from the row just dropped.
    m_okno.Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

void TTabAdministracja::SpeedButton40Click(QObject*)
{
    if (!m_okno.Engine)
        return;
    try {
        // The table has to be open before a row can be appended. The new row exists only in the
        // grid until a cell is confirmed or the row is left; ZapiszNumeracje then stores it
        // through DodajNumeracje.
        m_okno.Engine->Numeracje->open();
        m_okno.Engine->Numeracje->append();
    } catch (const std::exception& e) {
        k7::showException(e);
    }
    m_okno.Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

void TTabAdministracja::SpeedButton39Click(QObject*)
{
    if (!m_okno.Engine)
        return;
    try {
        // A row still being typed is posted by the refresh and so passes through
        // ZapiszNumeracje(true) before the list is read again.
        m_okno.Engine->Numeracje->refresh();
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TTabAdministracja::DBGrid_NumeracjeKeyDown(QObject* Sender, int Key)
{
    // The Delete key does the same as the button, and no question is asked here first.
    if (Key == Qt::Key_Delete)
        SpeedButton38Click(Sender);
}

void TTabAdministracja::DBGrid_NumeracjeColExit(QObject*)
{
    // The window hands the event to its rooms, so that the number shown in the editor can follow
    // the change. The cellCommitted handler calls this too, after a successful store.
    m_okno.Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

// ---------------------------------------------------------------- options

void TTabAdministracja::cbStylNaglowkaFakChange(QObject*)
{
    // The choice takes effect in the window before it is written to the file. If the write fails,
    // the error is shown and the style still holds until the program ends or another is chosen.
    m_okno.styl_naglowka = cbStylNaglowkaFak->currentIndex();
    try {
        k7::IniFile(TForm_MainFaktury::PlikUstawien())
            .writeInteger(QStringLiteral("Faktury"), QStringLiteral("StylFaktury"), m_okno.styl_naglowka);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TTabAdministracja::ComboBox2Change(QObject*)
{
    try {
        // The keys do not follow the control numbers: ComboBox2 is the default printer (DDrukarka)
        // and ComboBox1 the PDF printer (DrukarkaPDF), as in Aktywuj.
        ZapiszDrukarke(ComboBox2, QStringLiteral("DDrukarka"));
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TTabAdministracja::ComboBox1Change(QObject*)
{
    try {
        ZapiszDrukarke(ComboBox1, QStringLiteral("DrukarkaPDF"));
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TTabAdministracja::CB_PrecyzjaChange(QObject* Sender)
{
    // The box is editable, so its text can be anything. NowaPrecyzja turns it into a number, given
    // the present precision, and the result rather than the typed text is what counts and what is
    // written back.
    const int p = NowaPrecyzja(CB_Precyzja->currentText(), m_precyzja);
    UstawPrecyzje(p);
    {
        // Without the blocker, writing the accepted number back could run this handler again.
        const QSignalBlocker cisza(CB_Precyzja);
        CB_Precyzja->setEditText(QString::number(p));
    }
    // The new precision is set either way; the rooms are called on only while a connection is
    // open.
    if (m_okno.Engine && m_okno.Engine->DB->isConnected())
        m_okno.Przekaz(TPokoj::Etap::PoZmianiePrecyzji);
}

void TTabAdministracja::checkPasswdClick(QObject*)
{
    // Loading the settings at start sets the box; only a person's change acts.
    if (!m_okno.isVisible())
        return;
    // The result is the state that holds after the attempt, which can differ from the tick, for
    // instance when the password dialog was cancelled.
    const bool stan = PrzelaczHaslo(checkPasswd->isChecked(), &m_okno);
    if (stan != checkPasswd->isChecked()) {
        // The box is put right silently. An unblocked setChecked would run this handler again and
        // start another switch of the password.
        const QSignalBlocker cisza(checkPasswd);
        checkPasswd->setChecked(stan);
    }
}

void TTabAdministracja::CSpinButton1DownClick(QObject*)
{
    // The flag gives the direction, false for down and true for up; WysokoscPapieru turns the old
    // text into the new one.
    Edpapier->setText(WysokoscPapieru(Edpapier->text(), false));
}

void TTabAdministracja::CSpinButton1UpClick(QObject*)
{
    Edpapier->setText(WysokoscPapieru(Edpapier->text(), true));
}

void TTabAdministracja::pnlAktualizujClick(QObject*)
{
    // Whatever the version check throws ends here, so a failed check does not leave the click
    // handler.
    try {
        PrzyciskWersji(edtWersja, edtWersjaN, pnlAktualizuj, nullptr);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- remark picture and signature

void TTabAdministracja::rgUwagiNaFakturzeClick(QObject*)
{
    // This first part runs for every choice, also while the settings load, so Edit1 and the hidden
    // checkUwagi follow the group from the start. The part after the test is for choices 2 and 3.
    const int wybor = rgUwagiNaFakturze->itemIndex();
    const bool tekst = wybor == 1;
    Edit1->setEnabled(tekst);
    checkUwagi->setChecked(tekst);

    // The picture choices open dialogs only when a person chose them on the shown tab (not while the
    // settings load at start).
    if ((wybor != 2 && wybor != 3) || !m_okno.isVisible() || m_okno.PageControl1->currentIndex() != 6)
        return;

    // Loads a picture, shows it in the hidden label and stores it in the database. No result and
    // an empty image are told apart: the first returns false and changes nothing, the second
    // throws and is reported by the handler below.
    auto zapiszObraz = [this](const QString& plik) {
        const std::optional<QImage> obraz = WczytajObraz(plik);
        if (!obraz)
            return false;
        if (obraz->isNull())
            throw k7::EInvalidGraphic(QStringLiteral("Nieprawidłowy obraz: ") + plik);
        imgObrazUwagi->setPixmap(QPixmap::fromImage(*obraz));
        ZapiszObrazUwag(*m_okno.Engine->DB, *obraz);
        // An open table still holds the previous picture, so it is read again; a closed one needs
        // nothing.
        if (m_okno.Engine->ibctblUwagiObraz->isActive())
            m_okno.Engine->ibctblUwagiObraz->refresh();
        return true;
    };

    try {
        if (wybor == 2) {
            k7::messageBox(QStringLiteral("Info!"),
                           QStringLiteral("Preferowany rozmiar pliku to: 247x88 piksele."),
                           k7::MessageIcon::Information, k7::MessageButton::Ok);
            const QString plik = k7::MessageService::instance().openFileName(QString(), KatalogProgramu(),
                                                                             QString::fromUtf8(FiltrObrazow));
            if (plik.isEmpty()) {
                // Going back to "brak" signals a click and runs this handler again with index 0.
                // That inner call disables Edit1, unticks checkUwagi and returns before the
                // picture part.
                rgUwagiNaFakturze->setItemIndex(0);
                return;
            }
            if (QFileInfo::exists(plik))
                zapiszObraz(plik);
        } else if (QFileInfo::exists(KatalogProgramu() + QStringLiteral("info.dat"))) {
            // The KRD choice stores a picture only if info.dat and krd.jpg both lie in the program
            // folder. If krd.jpg is missing, the choice goes back to "brak".
            const QString krd = KatalogProgramu() + QStringLiteral("krd.jpg");
            if (!QFileInfo::exists(krd)) {
                rgUwagiNaFakturze->setItemIndex(0);
                return;
            }
            zapiszObraz(krd);
            if (k7::messageBox(QString(), QStringLiteral("Zaznacz tylko, jeśli masz podpisaną umowę z KRD."),
                               k7::MessageIcon::None,
                               k7::MessageButton::Yes | k7::MessageButton::No) == k7::MessageButton::No)
                rgUwagiNaFakturze->setItemIndex(0);
        }
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("rgUwagiNaFakturzeClick()"), e, true);
    }
}

// Replaces the signature picture: the size hint comes first, then the file choice, then the
// storing. A cancelled choice or a file that does not exist ends it without a message.
void TTabAdministracja::SpeedButton1Click(QObject*)
{
    k7::messageBox(QStringLiteral("Info!"), QStringLiteral("Preferowany rozmiar pliku to: 193x63 piksele."),
                   k7::MessageIcon::Information, k7::MessageButton::Ok);
    const QString plik = k7::MessageService::instance().openFileName(QString(), KatalogProgramu(),
                                                                     QString::fromUtf8(FiltrObrazow));
    if (plik.isEmpty() || !QFileInfo::exists(plik))
        return;
    try {
        // UstawPodpis comes first and decides whether the picture is usable. If it is not, the
        // exception skips the label and the database alike.
        const std::optional<QImage> obraz = UstawPodpis(plik);
        // Nothing readable: the stored signature stays as it is.
        if (!obraz || obraz->isNull())
            throw k7::EInvalidGraphic(QStringLiteral("Nieprawidłowy obraz: ") + plik);
        podpis->setPixmap(QPixmap::fromImage(*obraz));
        // The database copy needs the data module; without it, what UstawPodpis did still stands.
        if (m_okno.Engine)
            ZapiszPodpisWBazie(*m_okno.Engine->DB, *obraz);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

// ---------------------------------------------------------------- archives and import

bool TTabAdministracja::ArchiwizujBaze()
{
    // The leading :: reaches the free function; without it the name would mean this method. Both
    // databases are handed over, or an empty list while there is no data module.
    return ::ArchiwizujBaze(
        Edit3->text(), m_okno.Engine ? QList<k7::db::Connection*>{m_okno.Engine->DB, m_okno.Engine->ibdbBaza}
                                     : QList<k7::db::Connection*>{});
}

// Passes the chosen schedule by its position in the group, from 0 for none to 3 for monthly,
// together with the target folder and the connections.
void TTabAdministracja::ArchiwizacjaAutomatyczna()
{
    ::ArchiwizacjaAutomatyczna(rgArchiwizacja->itemIndex(), Edit3->text(),
                               m_okno.Engine
                                   ? QList<k7::db::Connection*>{m_okno.Engine->DB, m_okno.Engine->ibdbBaza}
                                   : QList<k7::db::Connection*>{});
}

// Exports the data to the folder in Edit3, or to KatalogDokumentow when that text names no
// existing folder, and then opens again the data sets that were open before.
void TTabAdministracja::btnArchClick(QObject*)
{
    const QString folder = QFileInfo(Edit3->text()).isDir() ? Edit3->text() : KatalogDokumentow();
    if (!m_okno.Engine) {
        EksportDanych(folder, {});
        return;
    }
    // The copy is taken with the main connection closed; what was open is opened again.
    const QList<k7::db::DataSet*> otwarte = OtwarteZbiory(m_okno.Engine);
    // The list above must be made before this call: once the connection is closed, sets that were
    // open can no longer be told from those that never were.
    EksportDanych(folder, {m_okno.Engine->DB, m_okno.Engine->ibdbBaza});
    for (k7::db::DataSet* ds : otwarte) {
        // Each set has its own try, so one that cannot be opened does not keep the rest closed.
        try {
            ds->open();
        } catch (...) {
        }
    }
}

void TTabAdministracja::LokalizatorClick(QObject*)
{
    TOknoLokalizator okno(Edit3, &m_okno);
    okno.exec();
}

// Hands over to the import tool in a fixed order: the rooms agree, the user confirms, the tool
// starts, and the window closes last. Leaving at any earlier step keeps the program running.
void TTabAdministracja::btnDeArchClick(QObject*)
{
    // The program closes for the import: the document being typed is asked about first, as on any close.
    if (!m_okno.ZgodaPokojowNaZamkniecie())
        return;
    // Anything but a clear Yes stops here, so closing the box counts as a refusal.
    if (k7::messageBox(
            QStringLiteral("Uwaga!"),
            QStringLiteral("Aby wczytać dane archiwalne program \"Kalvento %1\" musi zostać zamknięty. "
                           "Kontynuować?")
                .arg(WersjaProgramu()),
            k7::MessageIcon::Question,
            k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    // The import tool lies beside the program file. Always by its absolute path: a bare "import" on
    // the search path is a screen-capture tool on many systems.
    const QString program =
        QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/import")).absoluteFilePath();
    // The tool needs the database file and the folder's lock to itself, so this program ends rather than
    // waits; "-fe" and this program's path make the tool start it again whenever it closes, cancelled or
    // done. A tool that cannot be started leaves the program as it is.
    if (!k7::Launcher::instance().startDetached(
            program, {QStringLiteral("-fe"), QCoreApplication::applicationFilePath()}, KatalogProgramu())) {
        // The message names the full path that was tried, so the user can see where the tool is
        // expected.
        k7::messageBox(QStringLiteral("Uwaga!"),
                       QStringLiteral("Nie można uruchomić programu importu danych:\n%1").arg(program),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    // Reached only once the tool has been started.
    m_okno.close();
}
