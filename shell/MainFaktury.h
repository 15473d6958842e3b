#pragma once

// The main window and the shared state of the program: the current document's header controls, its
// totals and working values, the options of the Administracja tab and the globals of unit Main. Its
// handlers are defined in the folders of the subsystems that own them (MainFaktury_<subsystem>.cpp).

#include "common/KursWaluty.h"
#include "common/UstawieniaWydruku.h"
#include "data/IStanEdytora.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RadioGroup.h"
#include "shell/Pokoj.h"
#include "shell/UslugiOkna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QRadioButton;
class QProgressBar;
class TForm_Engine_FireBird;
class TForm_MainFaktury;
class IEdytorDokumentu;
class TTabAdministracja;

namespace k7 {
class IniFile;
class SpinButton;
class DataEdit;
class DataCheckBox;
class WheelKeyFilter;
namespace db {
class Connection;
class DataSet;
class DataSource;
class Query;
class Table;
} // namespace db
} // namespace k7

using TRadioGroup = k7::RadioGroup; // the forms' name for the platform's radio group

// The data grids of the window.
using TDBGrid = k7::DataGrid;

// What the number buttons ask of the numbering (declared with the numbering in editor/).
enum class OperacjaNumeru : int;

// ---- globals of unit Main ----
extern int Precyzja;
extern int PrecyzjaWyswietlania;
extern bool DrukujKurs;
extern bool UwzgledniajWRejestrze;
extern bool DrukZListy;
extern QString UlubionyKontrahent;
extern QString UlubionyTowar;
extern QString DomyslneZdarzenieSprzedaz;
extern QString DomyslneZdarzenieZakup;

// The one main window.
extern TForm_MainFaktury* Form_MainFaktury;

// The rooms of the window, in the order in which the frame hands over to them.
using PokojeOkna = std::vector<std::unique_ptr<TPokoj>>;

class TForm_MainFaktury : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the frame and the rooms' tabs, creates the data module and loads the settings.
    explicit TForm_MainFaktury(PokojeOkna pokoje, QWidget* owner = nullptr);
    ~TForm_MainFaktury() override;

    // ---------------------------------------------------------------- frame
    QFrame* Panel4 = nullptr;             // toolbar down the left side
    QToolButton* SpeedButton5 = nullptr;  // "Połącz / Rozłącz"
    QToolButton* SpeedButton6 = nullptr;  // "Drukuj koperty"
    QToolButton* btnArch = nullptr;       // "Export danych"
    QToolButton* btnDeArch = nullptr;     // "Import danych"
    QToolButton* SpeedButton10 = nullptr; // "Pomoc"
    QToolButton* SpeedButton11 = nullptr; // "Info"
    QToolButton* SpeedButton12 = nullptr; // "Terminarz"
    QToolButton* SpeedButton13 = nullptr; // "Kalkulacje"
    QToolButton* SpeedButton14 = nullptr; // "Wyjście"
    QToolButton* SpeedButton59 = nullptr; // "Wstecz"
    QToolButton* SpeedButton60 = nullptr; // "Dalej"
    QLabel* Image1 = nullptr;
    QToolButton* btnfacebook = nullptr;
    QToolButton* btnweb = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // 0 "Wystaw"
    QWidget* TabSheet2 = nullptr;  // 1 "Faktury"
    QWidget* TabSheet3 = nullptr;  // 2 "Sprzedawcy"
    QWidget* TabSheet4 = nullptr;  // 3 "Kontrahenci"
    QWidget* TabSheet5 = nullptr;  // 4 "Towary"
    QWidget* TabSheet10 = nullptr; // 5 "PKPiR"
    QWidget* TabSheet6 = nullptr;  // 6 "Administracja"

    QLabel* txtWystaw = nullptr;
    QLabel* txtFaktury = nullptr;
    QLabel* txtSprzedawcy = nullptr;
    QLabel* txtKontrahenci = nullptr;
    QLabel* txtTowary = nullptr;
    QLabel* txtPKWiU = nullptr;
    QLabel* txtAdministracja = nullptr;

    // History of "Wstecz" and "Dalej": the tab and the "Faktury" sub-tab shown now, before and after.
    int AktZakladka = 0, PoprzZakladka = 0, NastZakladka = 0;
    int AktPodzakladka = 0, PoprzPodzakladka = 0, NastPodzakladka = 0;
    // False while a room shows a sub-tab from its own tab change: no second step of the history.
    bool ZmianaZakladki = true;

    QStatusBar* StatusBar = nullptr;
    // Panels 0..3 of the status bar: connection state, new-version notice, (unused), version text.
    QList<QLabel*> StatusBarPanels;
    QString StatusPanel(int index) const;
    void SetStatusPanel(int index, const QString& text);

    // Message hook: the wheel becomes arrow keys while dialog_szukania is set.
    k7::WheelKeyFilter* ApplicationEvents1 = nullptr;

    // The window's own working-lines table on the scratch connection (used by the schema upgrade), and the
    // data source that the editor grid shows (rebound to the data module's pozycje at creation).
    k7::db::Table* pozycje = nullptr;
    k7::db::DataSource* DataSource4 = nullptr;
    k7::db::DataSource* DS_pozycje = nullptr;
    k7::db::Query* Query1 = nullptr;

    QMenu* Popup_Pozycje = nullptr;
    QMenu* PopupGrupy = nullptr;

    QLineEdit* edtPoprzedniaFktZal = nullptr; // not visible

    // ---------------------------------------------------------------- "Wystaw"
    QLineEdit* ED_NrFaktury = nullptr;
    QComboBox* CB_Sprzedawcy = nullptr;
    QComboBox* CB_Kontrahenci = nullptr;
    QComboBox* CB_Grupy_K = nullptr;
    QComboBox* CB_Grupy_T = nullptr;
    QComboBox* CB_Towary = nullptr;
    QComboBox* CB_Rodzaj = nullptr; // hidden: item index = stored kind
    QComboBox* CB_Rodzaj_Tmp = nullptr;
    QCheckBox* checkProforma = nullptr;
    QCheckBox* checkDuplikat = nullptr;
    QDateEdit* DateTimePicker1 = nullptr; // issue date
    QDateEdit* DateTimePicker3 = nullptr; // sale date
    QDateEdit* DateTimePicker2 = nullptr; // due date
    QCheckBox* checkMs = nullptr;
    QCheckBox* chkDataSprzedazy = nullptr;
    QLineEdit* ED_MiejscWyst = nullptr;
    QComboBox* CB_FormaPl = nullptr;
    QComboBox* CB_TerminPl = nullptr;
    QLineEdit* ED_Zamowienie = nullptr;
    QComboBox* CB_Waluta = nullptr;
    QLineEdit* ED_Kurs = nullptr;
    QLabel* Label11 = nullptr;
    QCheckBox* checkDrukujKurs = nullptr;
    QLineEdit* ED_Netto = nullptr;
    QLineEdit* ED_VAT = nullptr;
    QLineEdit* ED_Brutto = nullptr;
    QLineEdit* ED_Slownie = nullptr;
    QCheckBox* chkSlownie = nullptr;
    QLineEdit* ED_Wplacono = nullptr;
    QLineEdit* ED_Pozostalo = nullptr;
    QLineEdit* ED_Wplacono2 = nullptr;
    QCheckBox* checkWplacono = nullptr;
    QLabel* Label23 = nullptr; // "Pozostało"
    QLineEdit* ED_Uwagi = nullptr;
    QListWidget* lbPodpowiedz = nullptr;
    QLineEdit* ED_Tekst = nullptr;
    QLineEdit* ED_ImieNazwS = nullptr;
    QLineEdit* ED_ImieNazwK = nullptr;
    QCheckBox* checkPominNazw = nullptr;
    QCheckBox* checkLiczOdNetto = nullptr;
    QCheckBox* checkCzysc = nullptr;
    QRadioButton* checkOrgKopia = nullptr;
    QRadioButton* checkOrgKopia2 = nullptr;
    QRadioButton* checkBezNapisu = nullptr;
    QRadioButton* checkOrgKopiaX = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QComboBox* Zdarzenie = nullptr;
    QComboBox* Kolumna = nullptr;
    TDBGrid* DBGrid_Pozycje = nullptr;
    QToolButton* btnNowa = nullptr;
    QToolButton* btnZapisz = nullptr;
    QToolButton* btnPodglad = nullptr;
    QToolButton* btnDrukujSmall = nullptr;
    QToolButton* sbtnDrukujPDF = nullptr;
    QToolButton* btnFakturySzcz = nullptr;
    QPushButton* btnKursy = nullptr;
    QToolButton* varnel = nullptr;
    QPushButton* btnDodajTowar = nullptr;
    QToolButton* btnDodajPoz = nullptr;
    QToolButton* btnUsunPoz = nullptr;
    QToolButton* btnPotwierdzPoz = nullptr;
    QLabel* lblSprzedawcy = nullptr; // "Sprzedawca" ("Kontrahent" on a purchase invoice)
    QLabel* lblKontrahenci = nullptr;
    QLabel* lblZamowienie = nullptr;


    // What the rooms offer each other (each room sets its own when built).
    UslugiOkna& Uslugi() { return m_uslugi; }
    const UslugiOkna& Uslugi() const { return m_uslugi; }
    // Hands a stage to every room in their order; a failure goes to the caller as the frame's own would.
    void Przekaz(TPokoj::Etap etap);

    // ---------------------------------------------------------------- members
    std::vector<_kurs_waluty> kursy_walut;
    int aktualny_licznik = 0;
    TForm_Engine_FireBird* Engine = nullptr;
    QString domyslny_sprzedawca;
    QString wczytany_numer;
    int styl_naglowka = 1;
    int przelicznik = 1;
    int rabat = 0;
    int piksele_na_cal = 96;
    float skala_dpi = 1.0f;
    QObject* podglad_raport = nullptr;
    double suma_netto = 0, suma_brutto = 0, suma_vat = 0;
    double do_zaplaty = 0;
    double pozostalo = 0;
    double suma_zaliczek = 0;
    double kwota_funduszu = 0;
    bool znacznik_korekty = false;
    bool rozliczenie_zaliczek = false;
    bool wczytywanie_kopii = false;
    bool flaga_wydruku = false;
    bool dialog_szukania = false;
    bool podglad_otwarty = false;
    // How many times the after-connect start has run in this window (status and tests).
    int licznik_polaczen = 0;

    // ---------------------------------------------------------------- shell: start, settings, tabs, close
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void disconnected(k7::db::Connection* Sender);
    void ZamknijTabele();
    void OtworzTabele();
    void SkalujFormularz(TForm_MainFaktury* okno);
    void PageControl1Change(QObject* Sender);
    void SpeedButton59Click(QObject* Sender);
    void SpeedButton60Click(QObject* Sender);
    void PrzewinPodglad(QObject* raport, int wheelDelta);
    void btnPolaczClick(QObject* Sender);
    void btnZamknijClick(QObject* Sender);
    // Shows exactly the headline label of the tab now shown.
    void PokazNaglowek();

    // ---------------------------------------------------------------- data: after-connect start
    void connected(k7::db::Connection* Sender);

    // ---------------------------------------------------------------- editor (Wystaw)
    void btnNowaClick(QObject* Sender);
    void btnZapiszClick(QObject* Sender);
    void btnPotwierdzPozClick(QObject* Sender);
    void btnDodajTowarClick(QObject* Sender);
    void AktNumeracje();
    void WczytajWaluty();
    void PodpowiedziUwag();
    void CB_SprzedawcyChange(QObject* Sender);
    void CB_KontrahenciChange(QObject* Sender);
    void CB_FormaPlChange(QObject* Sender);
    void DateTimePicker1Change(QObject* Sender);
    void Wylicz();
    void WczytajSprzedawcow(QComboBox* lista);
    void WczytajKontrahentow(QComboBox* lista);
    void WczytajTowary(QComboBox* lista);
    void WczytajGrupyKontrahentow(QComboBox* lista);
    void WczytajGrupyTowarow(QComboBox* lista);
    void WczytajZdarzenia(QComboBox* lista);

    // ---------------------------------------------------------------- editor (Wystaw): the rest of the tab
    // Buttons of the tab that the editor places beside their controls (PolaczZdarzeniaEdytora).
    QToolButton* SpeedButton56 = nullptr; // help on the number
    QToolButton* SpeedButton57 = nullptr; // "Zmniejsz numer o 1"
    QToolButton* SpeedButton58 = nullptr; // "Zwiększ numer o 1"
    QToolButton* SpeedButton4 = nullptr;  // "Edytuj sprzedawcę"
    QToolButton* SpeedButton3 = nullptr;  // "Edytuj kontrahenta"
    QToolButton* SpeedButton2 = nullptr;  // "Edytuj towar"
    QToolButton* btnNIP = nullptr;        // contractor search
    QToolButton* SpeedButton47 = nullptr; // goods search
    QLabel* Label22 = nullptr;            // "Wpłacono"

    // Connects the tab's controls to their handlers; runs once, from the constructor's WczytajWaluty.
    void PolaczZdarzeniaEdytora();

    // Numbering: positions Sprzedawcy and Numeracje on the chosen seller; shows the number an operation
    // gives (false when it leaves the number); steps the current family's counter.
    void UstawNumeracje(bool czesciowo);
    bool PokazNumer(OperacjaNumeru operacja, bool ustawLicznik);
    void ZmienNumer(bool wGore);
    void SpeedButton56Click(QObject* Sender);
    void SpeedButton57Click(QObject* Sender);
    void SpeedButton58Click(QObject* Sender);

    // Working lines.
    void btnDodajPozClick(QObject* Sender);
    void btnUsunPozClick(QObject* Sender);
    void DBGrid_PozycjeKeyDown(QObject* Sender, int& Key);
    void DBGrid_PozycjeExit(QObject* Sender);
    void DBGrid_PozycjeColExit(QObject* Sender);
    void DBGrid_PozycjeMouseDown(QObject* Sender, const QPoint& punkt);
    void PopupMenu1Click(QAction* Sender);
    void ZaplaconoWCalosci();
    bool PrzeliczRabat();

    // Parties and goods.
    void CB_Grupy_KChange(QObject* Sender);
    void CB_Grupy_TChange(QObject* Sender);
    void CB_TowaryChange(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void btnNIPClick(QObject* Sender);
    void SpeedButton47Click(QObject* Sender);

    // Kind and series.
    void CB_Rodzaj_TmpChange(QObject* Sender);
    void CB_RodzajChange(QObject* Sender);
    void checkProformaClick(QObject* Sender);
    void UstawEtykietyRodzaju();

    // Dates, payment and currency.
    void CB_TerminPlChange(QObject* Sender);
    void ED_WplaconoChange(QObject* Sender);
    void checkWplaconoClick(QObject* Sender);
    void CB_WalutaChange(QObject* Sender);
    void ED_KursKeyDown(QObject* Sender, int& Key);
    void ED_KursExit(QObject* Sender);
    void checkDrukujKursClick(QObject* Sender);
    void btnKursyClick(QObject* Sender);

    // Remarks and the buttons that hand the document on.
    void ED_UwagiChange(QObject* Sender);
    void btnDrukujSmallClick(QObject* Sender);
    void sbtnDrukujPDFClick(QObject* Sender);
    void btnFakturySzczClick(QObject* Sender);

    // Date of the rate in ED_Kurs, stored with an invoice (KURSZ): the loaded rate table's, or the one
    // stored with the invoice loaded into the editor.
    QString data_kursu;

    // Unsaved work: the document as the last save or load left it in the editor (empty after "Nowa");
    // whether the editor holds changes that no save holds; and the question "Zapisać zmiany w
    // dokumencie?" asked before they are dropped (false: the user kept them, or saving them failed).
    QString stan_zapisany;
    void ZapamietajDokument();
    bool NiezapisaneZmiany();
    bool ZapytajOZapisie();

    // Working values of the editor's handlers.
    bool edytor_polaczony = false;
    bool backspace_wcisniety = false;
    QDate ostatnia_data_wystawienia;

    // ---------------------------------------------------------------- editor: saving (MainFaktury_zapis.cpp)
    // True when the document in the editor differs from the current FAKTURY row or its stored lines.
    bool SprawdzCzySaZmianyWrekordzieZebyNadpisac();

    // ---------------------------------------------------------------- printouts
    // The print dispatcher of the current document: 0 preview, 1 print, 2 PDF.
    void DrukujDokument(int tryb);
    void btnPodgladClick(QObject* Sender);

    // False, having said so, when the basic list shows no invoice to act on.
    bool FakturaWybrana();


    // ---------------------------------------------------------------- supplementary documents
    void btnKopertaClick(QObject* Sender);
    // "Kasa / KP", "Spec. towarowa" and "Wezwanie do zapłaty" of the "Faktury" tab: the dialog for the
    // invoice selected in the basic list (documents/MainFaktury_documents_platnosci.cpp).
    void btnKasaClick(QObject* Sender);
    void btnWydanieClick(QObject* Sender);
    void btnWezwanieClick(QObject* Sender);

    // ---------------------------------------------------------------- toolbar
    // (shell/MainFaktury_toolbar.cpp)
    void PolaczZdarzeniaPaska(); // connects the handlers below; called by PolaczZdarzenia
    void btnPomocClick(QObject* Sender);
    void btnAboutClick(QObject* Sender);
    void btnKalendarzClick(QObject* Sender);
    void btnCaclClick(QObject* Sender);
    void Image1Click(QObject* Sender);
    void btnfacebookClick(QObject* Sender);
    void btnwebClick(QObject* Sender);

    // Texts of the kind list in stored order (the item index is the stored kind).
    static QStringList RodzajeDokumentow();
    // The same texts in the order the user sees them.
    static QStringList RodzajeDokumentowWidoczne();

    // The settings file of the program (Kalvento7.ini in the program folder).
    static QString PlikUstawien();

    // Column layout of the lines grid (Columns/MainPozycje.col) and the grid menu's column switches.
    void WczytajKolumny();
    void ZapiszKolumny();
    void UstawMenuKolumn();

    // What printouts and separate editors read of the window, as it stands now.
    UstawieniaWydruku UstawieniaWydrukow() const;

    // The editor state that the line arithmetic of the data module reads (over this window's controls).
    IStanEdytora* StanEdytora() const { return m_stanEdytora.get(); }

    // ---------------------------------------------------------------- the rooms' tab sheets (each defined in
    // its room's MainFaktury_<folder>_ui.cpp, called by the room's Buduj)
    QWidget* BudujWystaw();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujOkno();
    void NazwijKontrolkiUstawien();
    void PolaczZdarzenia();
    // Every room agrees to the user's closing of the window.
    bool ZgodaPokojowNaZamkniecie();
    void UlozLiczbeKopii();
    QList<QLabel*> Naglowki() const;
    QList<TDBGrid*> Siatki() const;

    PokojeOkna m_pokoje;
    TTabAdministracja* m_administracja = nullptr; // the frame's own tab, "Administracja"
    UslugiOkna m_uslugi;
    std::unique_ptr<IStanEdytora> m_stanEdytora;
    bool m_pozycjePonumerowane = false; // set by the confirmation between its discount pass and its totals
    bool m_pokazany = false;
    bool m_zamkniety = false;
};
