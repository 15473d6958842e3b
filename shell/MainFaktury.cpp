// The main window: construction, the start of work (FormShow), the disconnect handler, the list
// open/close pair of the connection dialog, scaling, tab navigation with its history, and the wheel.

#include "shell/MainFaktury.h"
#include "shell/Administracja.h"
#include "shell/IKartoteki.h"
#include "shell/IListyDokumentow.h"
#include "shell/IUstawieniaProgramu.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Printers.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PathLabel.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/WheelKeyFilter.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/Login.h"
#include "shell/OknoAktualizacji.h"
#include "shell/TabAdministracja.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

namespace {

// The message hook: the wheel turns into arrow keys exactly while dialog_szukania is set and no
// preview is open; an open preview is scrolled instead.
class KlawiszeKolka : public k7::WheelKeyFilter
{
public:
    explicit KlawiszeKolka(TForm_MainFaktury* okno) : k7::WheelKeyFilter(okno), m_okno(okno) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            setArrowKeysEnabled(m_okno->dialog_szukania && !m_okno->podglad_otwarty);
            if (!m_okno->podglad_otwarty)
                setPreviewScrollArea(nullptr);
            else if (auto* obszar = qobject_cast<QAbstractScrollArea*>(m_okno->podglad_raport))
                setPreviewScrollArea(obszar);
        }
        return k7::WheelKeyFilter::eventFilter(watched, event);
    }

private:
    TForm_MainFaktury* m_okno;
};

} // namespace

TForm_MainFaktury::TForm_MainFaktury(PokojeOkna pokoje, QWidget* owner)
    : QMainWindow(owner), m_pokoje(std::move(pokoje))
{

    // 1. The form and its components, in the forms' 8-point type.
    QFont czcionka = font();
    czcionka.setPointSize(8);
    setFont(czcionka);
    BudujOkno();
    if (Uslugi().edytor)
        Uslugi().edytor->UlozKontrolki();
    setMinimumSize(841, 580);
    resize(989, 626);
    QPalette tlo = palette();
    tlo.setColor(QPalette::Window, QColor(231, 228, 225)); // 14804455
    setPalette(tlo);
    auto* filtr = new KlawiszeKolka(this);
    filtr->install();
    ApplicationEvents1 = filtr;

    bool modul = false;
    try {
        // 2.-6. The data module; its scratch connection connects while it is created.
        Engine = new TForm_Engine_FireBird(this, Uslugi().edytor ? Uslugi().edytor->StanEdytora() : nullptr);
        Engine->DB2->setAfterConnect([this](k7::db::Connection& c) { connected(&c); });
        pozycje = new k7::db::Table(Engine->DB2, QStringLiteral("POZYCJE"));
        pozycje->setName(QStringLiteral("pozycje"));
        pozycje->close();
        pozycje->open();
        if (Uslugi().edytor)
            Uslugi().edytor->PokazPozycje(pozycje);
        Query1 = new k7::db::Query(Engine->DB);
        Engine->DB2->setAfterDisconnect([this](k7::db::Connection& c) { disconnected(&c); });
        modul = true;
    } catch (const std::exception& e) {
        // Without a data module nothing of the window can work; the report is all that is left, and
        // the start ends after it. The database keeps its own version: the next start goes on from it.
        ZamknijTabele();
        ObslugaWyjatkuZNaglowkiem(this, QStringLiteral("TForm_MainFaktury()"), e,
                                  QStringLiteral("Nie udało się otworzyć baz danych programu."));
    }

    if (modul) {
        try {
            // 7.-10.
            setWindowTitle(QStringLiteral("Kalvento ") + WersjaProgramu());
        } catch (const std::exception& e) {
            ObslugaWyjatku(this, QStringLiteral("TForm_MainFaktury()"), e, true);
        }
        // Each room's start values and data sources; a room's failure does not stop the next one.
        for (const auto& pokoj : m_pokoje) {
            try {
                pokoj->Zdarzenie(*this, TPokoj::Etap::PoUtworzeniuModulu);
            } catch (const std::exception& e) {
                ObslugaWyjatku(this, QStringLiteral("TForm_MainFaktury()"), e, true);
            }
        }
    } else {
        setWindowTitle(QStringLiteral("Kalvento ") + WersjaProgramu());
    }

    PolaczZdarzenia();
    // Never smaller than the tabs' controls need: a smaller window would squash and overlap them.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    FormCreate(this);
}

TForm_MainFaktury::~TForm_MainFaktury()
{
    ApplicationEvents1->uninstall();
    for (const auto& pokoj : m_pokoje)
        pokoj->Zwolnij(*this);
    // Data sets before their connections.
    delete pozycje;
    pozycje = nullptr;
    delete Query1;
    Query1 = nullptr;
    if (Uslugi().edytor)
        Uslugi().edytor->PokazPozycje(nullptr);
    delete Engine;
    Engine = nullptr;
}

UstawieniaWydruku TForm_MainFaktury::UstawieniaWydrukow() const
{
    // A window may stand without some of its rooms (a tool or a test builds only what it needs): an
    // option whose room is not there keeps its default.
    UstawieniaWydruku u;
    u.styl_naglowka = styl_naglowka;
    if (const IUstawieniaProgramu* opcje = m_uslugi.ustawienia) {
        const UstawieniaProgramu p = opcje->Ustawienia();
        u.precyzja = p.precyzja;
        u.precyzjaTekst = p.precyzjaTekst;
        u.rozmiarCzcionki = p.rozmiarCzcionki;
        u.fakturaBrutto = p.fakturaBrutto;
        u.umowneCeny = p.umowneCeny;
        u.infoProgramu = p.infoProgramu;
        u.papierFirmowy = p.papierFirmowy;
        u.wysokoscPapieru = p.wysokoscPapieru;
        u.terminSlownie = p.terminSlownie;
        u.podatekOdWartosciDodanej = p.podatekOdWartosciDodanej;
        u.logo = p.logo;
        u.bezPieczeci = p.bezPieczeci;
        u.podpis = p.podpis;
        u.uwagiNaFakturze = p.uwagiNaFakturze;
        u.uwagaStala = p.uwagaStala;
        u.uwagaStalaWlaczona = p.uwagaStalaWlaczona;
        u.odwrotneObciazenie = p.odwrotneObciazenie;
        u.drukarka = p.drukarka;
        u.drukarkaPDF = p.drukarkaPDF;
    }
    if (const IKartoteki* kartoteki = m_uslugi.kartoteki) {
        const NaglowkiKolumnTowarow n = kartoteki->NaglowkiKolumn();
        u.naglowekPKWiU = n.pkwiu;
        u.tekstPKWiU = n.tekstPKWiU;
        u.naglowekMiary = n.miary;
        u.tekstMiary = n.tekstMiary;
    }
    return u;
}

QString TForm_MainFaktury::StatusPanel(int index) const
{
    return index >= 0 && index < StatusBarPanels.size() ? StatusBarPanels[index]->text() : QString();
}

void TForm_MainFaktury::SetStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < StatusBarPanels.size())
        StatusBarPanels[index]->setText(text);
}

void TForm_MainFaktury::PokazZapisanyPlik(const QString& plik)
{
    if (auto* panel = qobject_cast<k7::PathLabel*>(StatusBarPanels.value(2)))
        panel->setPath(QStringLiteral("Zapisano plik: "), plik);
}

void TForm_MainFaktury::Przekaz(TPokoj::Etap etap)
{
    for (const auto& pokoj : m_pokoje)
        pokoj->Zdarzenie(*this, etap);
}

void TForm_MainFaktury::PolaczZdarzenia()
{
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { btnPolaczClick(SpeedButton5); });
    connect(SpeedButton14, &QToolButton::clicked, this, [this] { btnZamknijClick(SpeedButton14); });
    connect(SpeedButton59, &QToolButton::clicked, this, [this] { SpeedButton59Click(SpeedButton59); });
    connect(SpeedButton60, &QToolButton::clicked, this, [this] { SpeedButton60Click(SpeedButton60); });

    m_administracja->Polacz();
    PolaczZdarzeniaPaska();
    for (const auto& pokoj : m_pokoje)
        pokoj->Polacz(*this);
}

void TForm_MainFaktury::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_pokazany) {
        m_pokazany = true;
        // Fitted again now that the frame the window got is known.
        if (m_polozenieZapisane)
            DopasujPolozenie();
        FormShow(this);
    }
}

void TForm_MainFaktury::closeEvent(QCloseEvent* event)
{
    // Only the user's own close (the window manager's) asks; a close by code, as on a signal, does not.
    if (!m_zamkniety && event->spontaneous() && !ZgodaPokojowNaZamkniecie()) {
        event->ignore();
        return;
    }
    if (!m_zamkniety) {
        m_zamkniety = true;
        FormClose(this);
    }
    event->accept();
}

void TForm_MainFaktury::FormShow(QObject*)
{
    // 1.
    SetStatusPanel(1, QStringLiteral("Kalvento 8 - nowa wersja już dostępna"));
    SetStatusPanel(3, WersjaProgramu());
    if (!Engine)
        return;

    // 2. The scratch connection was opened by the data module with its first paths: close it, so that
    // the connects below run the after-connect start exactly once, after the main database.
    try {
        Engine->DB2->close();
    } catch (...) {
    }

    // 3.
    const k7::IniFile ini(PlikUstawien());
    const bool autoConnect = ini.readBool(QStringLiteral("Connection"), QStringLiteral("AutoConnect"), true);
    const QString serwer =
        ini.readString(QStringLiteral("Connection"), QStringLiteral("Server"), QStringLiteral("localhost"));
    const QString baza = ini.readString(QStringLiteral("Connection"), QStringLiteral("Database"),
                                        TForm_Engine_FireBird::SciezkaBazy());
    const bool trybSerwera = ini.readBool(QStringLiteral("Connection"), QStringLiteral("ServerMode"), false);
    Engine->UstawLogowanie(
        ini.readString(QStringLiteral("Connection"), QStringLiteral("Username"), QStringLiteral("SYSDBA")),
        ini.readString(QStringLiteral("Connection"), QStringLiteral("Password"),
                       QStringLiteral("tulipgrov")));
    Engine->UstawCzasBlokady(ini.readInteger(QStringLiteral("Connection"), QStringLiteral("LockTimeout"),
                                             TForm_Engine_FireBird::CzasBlokadyDomyslny));

    // 4.
    try {
        if (!trybSerwera) {
            if (!Engine->DB->isConnected()) {
                Engine->UstawBazyLokalne();
                Engine->DB->open();
            }
            if (!Engine->DB2->isConnected()) {
                try {
                    Engine->DB2->open(); // runs connected
                } catch (const std::exception& e) {
                    // The database keeps the version its upgrade reached: the next connect goes on from
                    // there. The cause goes to the log.
                    ZapiszLog(QStringLiteral("FormShow()"), e, false);
                }
            }
            if (!m_bazaNieaktualna)
                Przekaz(TPokoj::Etap::PoOtwarciuBazyLokalnej);
        } else if (autoConnect) {
            Engine->UstawBazySerwera(serwer, baza);
            Engine->DB->close();
            Engine->DB->open();
            Engine->DB2->close();
            Engine->DB2->open(); // runs connected
        }
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("FormShow()"), e, true);
    }
    // No pass ran (no connection, or the connection dialog waits): the window the start announced goes.
    m_zapowiedzAktualizacji.reset();
    if (m_bazaNieaktualna) {
        // The upgrade has said why; nothing is opened on a database whose saves would fail.
        ZamknijTabele();
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }

    // 5.-11. A failure here ends the show handler with the standard error box; the window stays usable
    // through the connection dialog.
    try {
        SkalujFormularz(this);
        if (Uslugi().edytor)
            Uslugi().edytor->UlozKontrolki();
        Engine->Kontrahenci->open();
        Engine->Sprzedawcy->open();
        Engine->Towary->open();
        Engine->Faktury->open();
        Engine->Q_KP->open();
        Engine->Q_Ksiega->open();
        Przekaz(TPokoj::Etap::PoPokazaniu);
        PageControl1Change(PageControl1);
        if (TTabAdministracja& a = *m_administracja; a.chkAktualizacja->isChecked()) {
            a.edtWersja->setText(WersjaProgramu());
            // The first call checks; when it found a newer version, the second asks about it.
            a.pnlAktualizujClick(a.pnlAktualizuj);
            a.pnlAktualizujClick(a.pnlAktualizuj);
        }
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::disconnected(k7::db::Connection*)
{
    try {
        SetStatusPanel(0, QStringLiteral("Status: brak połączenia"));
        if (Uslugi().edytor)
            Uslugi().edytor->PoRozlaczeniu();
    } catch (...) {
    }
}

void TForm_MainFaktury::ZamknijTabele()
{
    if (!Engine)
        return;
    for (k7::db::DataSet* ds : std::initializer_list<k7::db::DataSet*>{
             Engine->Faktury, Engine->Kontrahenci, Engine->Sprzedawcy, Engine->Towary, Engine->Q_KP}) {
        try {
            ds->close();
        } catch (...) {
        }
    }
    try {
        Engine->DB->close();
    } catch (...) {
    }
}

void TForm_MainFaktury::OtworzTabele()
{
    if (!Engine)
        return;
    try {
        Engine->DB->open();
        Engine->Numeracje->open();
        Engine->Sprzedawcy->open();
        Engine->Kontrahenci->open();
        Engine->Faktury->open();
        Engine->Towary->open();
    } catch (...) {
    }
}

void TForm_MainFaktury::SkalujFormularz(TForm_MainFaktury* okno)
{
    // Pixels per inch of the screen; anything outside 1..300 counts as 96.
    int ppi = 96;
    if (QScreen* ekran = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen())
        ppi = int(ekran->logicalDotsPerInch());
    if (ppi <= 0 || ppi > 300)
        ppi = 96;
    skala_dpi = float(ppi) / 96.0f;

    if (Uslugi().edytor)
        Uslugi().edytor->Skaluj(skala_dpi);
}

void TForm_MainFaktury::btnPolaczClick(QObject*)
{
    try {
        Logowanie().exec();
    } catch (...) {
    }
}

TDlg_Login& TForm_MainFaktury::Logowanie()
{
    if (!m_logowanie)
        m_logowanie = new TDlg_Login(*this, this);
    return *m_logowanie;
}

bool TForm_MainFaktury::SprawdzPolaczenie() const
{
    if (m_logowanie)
        return m_logowanie->SprawdzPolaczenie();
    return Engine && Engine->DB->isConnected();
}

void TForm_MainFaktury::btnZamknijClick(QObject*)
{
    if (ZgodaPokojowNaZamkniecie())
        close();
}

bool TForm_MainFaktury::ZgodaPokojowNaZamkniecie()
{
    for (const auto& pokoj : m_pokoje)
        if (!pokoj->ZgodaNaZamkniecie(*this))
            return false;
    return true;
}

// ---------------------------------------------------------------- tabs

QList<QLabel*> TForm_MainFaktury::Naglowki() const
{
    return {txtWystaw, txtFaktury, txtSprzedawcy, txtKontrahenci, txtTowary, txtPKWiU, txtAdministracja};
}

void TForm_MainFaktury::PokazNaglowek()
{
    const QList<QLabel*> n = Naglowki();
    for (QLabel* l : n)
        l->setVisible(false);
    const int i = PageControl1->currentIndex();
    if (i >= 0 && i < n.size())
        n[i]->setVisible(true);
}

void TForm_MainFaktury::PageControl1Change(QObject*)
{
    // 1. History.
    PoprzZakladka = AktZakladka;
    AktZakladka = NastZakladka = PageControl1->currentIndex();

    // 3.-4. The rooms' tabs are theirs; "Administracja" is the frame's own.
    PokazNaglowek();
    if (PageControl1->currentIndex() != 6) {
        for (const auto& pokoj : m_pokoje)
            pokoj->Aktywuj(*this, PageControl1->currentIndex());
        return;
    }
    m_administracja->Aktywuj();
}

void TForm_MainFaktury::SpeedButton59Click(QObject*)
{
    NastZakladka = AktZakladka;
    NastPodzakladka = AktPodzakladka;
    {
        // Showing a tab from code runs no change handler.
        const QSignalBlocker b2(PageControl1);
        Uslugi().listy->PokazListeBezZdarzen(PoprzPodzakladka);
        PageControl1->setCurrentIndex(PoprzZakladka);
    }
    AktZakladka = PoprzZakladka;
    AktPodzakladka = PoprzPodzakladka;
    PokazNaglowek();
}

void TForm_MainFaktury::SpeedButton60Click(QObject*)
{
    PoprzZakladka = PageControl1->currentIndex();
    PoprzPodzakladka = Uslugi().listy->PokazanaLista();
    {
        const QSignalBlocker b2(PageControl1);
        PageControl1->setCurrentIndex(NastZakladka);
        Uslugi().listy->PokazListeBezZdarzen(NastPodzakladka);
    }
    AktZakladka = NastZakladka;
    AktPodzakladka = NastPodzakladka;
    PokazNaglowek();
}
