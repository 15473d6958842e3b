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
extern int AktZakladka, PoprzZakladka, NastZakladka;
extern int AktPodzakladka, PoprzPodzakladka, NastPodzakladka;
extern bool ZmianaZakladki;
extern int SortowanieKP, SortowanieZakupowe;
extern bool PrzejdzDoEdytora;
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
    k7::db::DataSource* DS_pozycje = nullptr;
    k7::db::Query* Query1 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupZapisz = nullptr;
    QMenu* PopupGrupy = nullptr;

    QLineEdit* edtPoprzedniaFktZal = nullptr; // not visible

    QTabWidget* pgcFaktury = nullptr;
    QWidget* tsFaktury0 = nullptr;
    QWidget* tsFaktury1 = nullptr;
    QWidget* tsKalvento2 = nullptr;
    QWidget* tsKalvento3 = nullptr;
    QWidget* FakturyKorygujce = nullptr;
    QWidget* TabSheet9 = nullptr;
    QWidget* TabSheet7 = nullptr;
    QWidget* TabSheet8 = nullptr;
    TDBGrid* dbgrdFaktury0 = nullptr;
    TDBGrid* dbgrdFaktury1 = nullptr;
    TDBGrid* dbgrdKalvento2 = nullptr;
    TDBGrid* dbgrdKalvento3 = nullptr;
    TDBGrid* dbgrdFaktury4 = nullptr;
    TDBGrid* dbgrdKalvento7 = nullptr;
    TDBGrid* dbgrdKalvento5 = nullptr;
    TDBGrid* dbgrdKalvento6 = nullptr;
    QDateEdit* CB_OdKiedy = nullptr;
    QDateEdit* CB_DoKiedy = nullptr;
    QComboBox* cbbOkres = nullptr;
    QCheckBox* chkFiltruj = nullptr;
    QCheckBox* checkPrzelew = nullptr;
    QCheckBox* checkRodzaj = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QCheckBox* checkSprzed = nullptr;
    QComboBox* CB_Sprzed = nullptr;
    QCheckBox* checkKontr = nullptr;
    QComboBox* CB_Kontr = nullptr;
    QCheckBox* checkNieZaplac = nullptr;
    QCheckBox* checkpoterm = nullptr;
    QCheckBox* chkSprzed = nullptr;
    QCheckBox* chkKP = nullptr;
    QCheckBox* CheckBox_Uwzgledniaj = nullptr;
    QCheckBox* checkUsun = nullptr;
    QCheckBox* checkKolor1 = nullptr;
    QLineEdit* edtPozostalo = nullptr;
    QDateEdit* DateTimePicker4 = nullptr;
    QDateEdit* DateTimePicker5 = nullptr;
    QCheckBox* chkFiltry1 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Filtr1 = nullptr;
    QCheckBox* chkFiltrujZakup = nullptr;
    QComboBox* ZSprzedawca = nullptr;
    QComboBox* ZKontrahent = nullptr;
    QDateEdit* DateTimePickerZOD = nullptr;
    QDateEdit* DateTimePickerZDO = nullptr;
    QToolButton* btnWczytajFakture = nullptr; // "Wczytaj"
    QToolButton* btnWczytajKopie = nullptr;   // "Kopiuj fakturę"
    QToolButton* SpeedButton27 = nullptr;     // "Podgląd"
    QToolButton* SpeedButton28 = nullptr;     // "Druk"
    QToolButton* SpeedButton7 = nullptr;      // "PDF"
    QToolButton* btnDrukujFaktury = nullptr;  // "Drukuj faktury" (basic list's panel)
    QToolButton* btnDrukujKoperty = nullptr;  // "Drukuj koperty" (basic list's panel)
    QGroupBox* GroupBox11 = nullptr;          // filter of the basic list
    QGroupBox* GroupBox12 = nullptr;          // panel of the basic list
    QGroupBox* GroupBox14 = nullptr;          // filter of the purchase list
    QGroupBox* GroupBox15 = nullptr;          // panel of the purchase list
    QGroupBox* GroupBox20 = nullptr;          // filter of the cash-receipt list
    QLabel* Label53 = nullptr;                // "Okres"
    k7::DataEdit* DB_Termin = nullptr;
    k7::DataCheckBox* DB_Zaplacona = nullptr;
    QLineEdit* edtWplacono = nullptr;
    k7::DataEdit* DBEdit1 = nullptr;
    k7::DataCheckBox* DBCheckBox1 = nullptr;
    k7::DataEdit* DBEdit2 = nullptr;
    k7::DataEdit* DBEdit3 = nullptr;
    TDBGrid* DBGrid1 = nullptr;           // line pane
    QWidget* wierszNawigacji = nullptr;   // the bottom row: SpeedButton29..33 and btnNav05
    QToolButton* SpeedButton29 = nullptr; // "Pierwsza pozycja"
    QToolButton* SpeedButton30 = nullptr; // "Poprzednia pozycja"
    QToolButton* SpeedButton31 = nullptr; // "Następna pozycja"
    QToolButton* SpeedButton32 = nullptr; // "Ostatnia pozycja"
    QToolButton* SpeedButton33 = nullptr; // "Odśwież dane"
    QToolButton* btnNav05 = nullptr;      // "Usuń pozycję"
    QToolButton* SpeedButton45 = nullptr; // the basic list's own row: first, prior, next, last,
    QToolButton* SpeedButton42 = nullptr; // refresh and delete
    QToolButton* SpeedButton43 = nullptr;
    QToolButton* SpeedButton44 = nullptr;
    QToolButton* SpeedButton46 = nullptr;
    QToolButton* SpeedButton41 = nullptr;
    QToolButton* btnNota = nullptr;     // "Nota korygująca"
    QToolButton* btnKorekta = nullptr;  // "Faktura korygująca"
    QToolButton* btnZnajdzF = nullptr;  // "Szukaj"
    QToolButton* Panel6 = nullptr;      // "Zestawienie"
    QToolButton* btnRejestr = nullptr;  // "Rejestr faktur"
    QToolButton* Panel5 = nullptr;      // "Zapisz jako..."
    QToolButton* btnWykresy = nullptr;  // "Wykresy"
    QToolButton* btnWezwanie = nullptr; // "Wezwanie do zapłaty"
    QToolButton* btnKasa = nullptr;     // "Kasa / KP", on the basic list's panel
    QToolButton* btnWydanie = nullptr;  // "Spec. towarowa", on the basic list's panel
    QToolButton* Panel7 = nullptr;      // "Nota księgowa", on the basic list's panel
    QMenu* pop_nt = nullptr;            // "nowa", "archiwum" of Panel7

    // ---------------------------------------------------------------- "Sprzedawcy", "Kontrahenci", "Towary"
    TDBGrid* DBGrid_Sprzedawcy = nullptr;
    QToolButton* pnDodajSprzedawce = nullptr;
    QToolButton* pnEdytujSprzedawce = nullptr;
    QToolButton* btnWczytaj = nullptr;
    QToolButton* btnZestawienie = nullptr;
    QToolButton* btnSzukaj = nullptr;
    QToolButton* btnNav06 = nullptr; // "Usuń pozycję"
    QToolButton* btnNav01 = nullptr;
    QToolButton* btnNav02 = nullptr;
    QToolButton* btnNav03 = nullptr;
    QToolButton* btnNav04 = nullptr;
    QToolButton* btnNav09 = nullptr; // "Odśwież dane"

    TDBGrid* DBGrid_Kontrahenci = nullptr;
    QComboBox* cbUlubionyKontrahent = nullptr;
    QToolButton* pnDodajKontrahenta = nullptr;
    QToolButton* pnEdytujKontrahenta = nullptr;
    QToolButton* pnWczytajKontrahenta = nullptr;
    QToolButton* pnZestawienieKontrahentow = nullptr;
    QToolButton* btnDluznicy = nullptr;
    QToolButton* pnSzukajKontrahenta = nullptr;
    QToolButton* btnPrzywroc = nullptr;   // "Pokaż usuniętych"
    QToolButton* SpeedButton20 = nullptr; // "Usuń pozycję"
    QToolButton* btnGrupy = nullptr;
    QToolButton* btnPrzydziel = nullptr;
    QToolButton* btnImport = nullptr;
    QToolButton* SpeedButton15 = nullptr; // first, prior, next, last, refresh
    QToolButton* SpeedButton17 = nullptr;
    QToolButton* SpeedButton18 = nullptr;
    QToolButton* SpeedButton16 = nullptr;
    QToolButton* SpeedButton19 = nullptr;
    QMenu* PopupMenu_GrupyKontrahentow = nullptr;

    TDBGrid* DBGrid_Towary = nullptr;
    TDBGrid* DBGrid_Magazyn = nullptr;
    QCheckBox* checkKolor = nullptr;
    QLabel* lbMin = nullptr;
    QLabel* lbNull = nullptr;
    QComboBox* cbUlubionyTowar = nullptr;
    QCheckBox* chkNaglowek = nullptr;
    QLineEdit* edtNaglowek = nullptr;
    QCheckBox* chkNaglowek1 = nullptr;
    QLineEdit* edtNaglowek1 = nullptr;
    QToolButton* pnDodajTowar = nullptr;
    QToolButton* pnEdytujTowary = nullptr;
    QToolButton* btnDoFaktury = nullptr;
    QToolButton* pnZestawienieTowarow = nullptr;
    QToolButton* pnSzukajTowary = nullptr;
    QToolButton* SpeedButton26 = nullptr; // "Usuń pozycję"
    QToolButton* pnGrupyTowarow = nullptr;
    QToolButton* pnPrzydzielGrupyTowarow = nullptr;
    QToolButton* SpeedButton22 = nullptr; // first, prior, next, last, refresh
    QToolButton* SpeedButton24 = nullptr;
    QToolButton* SpeedButton25 = nullptr;
    QToolButton* SpeedButton23 = nullptr;
    QToolButton* SpeedButton21 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* PopupMenu_GrupyTowarow = nullptr;

    // Letters typed so far in the contractor and goods grids' type-ahead.
    QString TekstSzukania;
    // What the rooms offer each other (each room sets its own when built).
    UslugiOkna& Uslugi() { return m_uslugi; }
    const UslugiOkna& Uslugi() const { return m_uslugi; }

    // ---------------------------------------------------------------- "PKPiR"
    QComboBox* cbbPKPiRSprzedawca = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Strona tytułowa"
    QDateEdit* dtpPKPiR1 = nullptr;
    QDateEdit* dtpPKPiR2 = nullptr;
    QComboBox* cbbPKPiROkres = nullptr;
    TDBGrid* dbgrdZdarzenia = nullptr;
    TDBGrid* DBGrid2 = nullptr;
    QComboBox* ComboBox6 = nullptr;       // sellers of a new entry
    QComboBox* ComboBox7 = nullptr;       // contractors of a new entry
    QComboBox* ComboBox3 = nullptr;       // default event of sales documents
    QComboBox* ComboBox5 = nullptr;       // default event of purchase invoices
    QToolButton* btn3 = nullptr;          // "Odśwież zmiany"
    QToolButton* SpeedButton53 = nullptr; // "Odśwież dane"
    QToolButton* SpeedButton55 = nullptr; // "Nowa"
    QLineEdit* Edit4 = nullptr;           // "Numer wpisu"
    QLineEdit* Edit5 = nullptr;           // "Numer dokumentu"
    QLineEdit* Edit6 = nullptr;           // "Kwota"
    QDateEdit* DateTimePicker6 = nullptr; // "Data wystawienia"
    QComboBox* ComboBox9 = nullptr;       // "Zdarzenie gospodarcze"
    QComboBox* ComboBox10 = nullptr;      // "Kol."
    QToolButton* btnPKPiR = nullptr;      // "Wydruk PKPiR"
    QToolButton* btn1 = nullptr;          // "Dodaj pozycję" (events)
    QToolButton* btn2 = nullptr;          // "Usuń pozycję" (events)
    QToolButton* SpeedButton48 = nullptr; // "Pierwsza pozycja"
    QToolButton* SpeedButton49 = nullptr; // "Poprzednia pozycja"
    QToolButton* SpeedButton50 = nullptr; // "Następna pozycja"
    QToolButton* SpeedButton51 = nullptr; // "Ostatnia pozycja"
    QToolButton* SpeedButton52 = nullptr; // "Usuń pozycję" (entries)
    QToolButton* SpeedButton54 = nullptr; // "Zapisz"
    QToolButton* Button1 = nullptr;       // "Wczytaj"
    // Today, as the period presets see it (tests put a fixed day here).
    std::function<QDate()> dzisiajPKPiR;

    // ---------------------------------------------------------------- "Administracja"
    TDBGrid* DBGrid_Numeracje = nullptr;
    QToolButton* SpeedButton34 = nullptr;
    QToolButton* SpeedButton35 = nullptr;
    QToolButton* SpeedButton36 = nullptr;
    QToolButton* SpeedButton37 = nullptr;
    QToolButton* SpeedButton38 = nullptr;
    QToolButton* SpeedButton40 = nullptr;
    QToolButton* SpeedButton39 = nullptr;
    QCheckBox* checkNowaNum = nullptr;
    QCheckBox* checkMagazyn = nullptr;
    QCheckBox* chbVat = nullptr;
    QComboBox* cbVat = nullptr;
    QComboBox* CB_Precyzja = nullptr;
    QComboBox* ComboBox1 = nullptr; // PDF printer
    QComboBox* ComboBox2 = nullptr; // default printer
    QToolButton* pnlpdf = nullptr;
    QProgressBar* Progress1 = nullptr;
    QComboBox* CB_Rozmiar = nullptr;
    TRadioGroup* rgWydrukNaPapierze = nullptr;
    QLineEdit* Edpapier = nullptr;
    k7::SpinButton* CSpinButton1 = nullptr;
    QCheckBox* checkLogo = nullptr;
    QCheckBox* dr_podpis = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "wczytaj podpis"
    QLabel* podpis = nullptr;            // hidden signature picture
    QCheckBox* checkPieczec = nullptr;
    QCheckBox* cbInfoMerivane = nullptr;
    QCheckBox* chbPodatekOdWartoscDodanej = nullptr;
    TRadioGroup* rgUwagiNaFakturze = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* imgObrazUwagi = nullptr; // hidden
    QCheckBox* chkUmowne = nullptr;
    QCheckBox* chkzlom = nullptr;
    QCheckBox* chkData = nullptr;
    QCheckBox* chkFakturaBrutto = nullptr;
    QCheckBox* checkUwagi = nullptr; // hidden
    QCheckBox* checkUwagiKontr = nullptr;
    QCheckBox* checkZapis = nullptr;
    QComboBox* cbStylNaglowkaFak = nullptr;
    QCheckBox* checkMiejscAlt = nullptr;
    QLineEdit* MiejsceWyst = nullptr;
    QCheckBox* checkPasswd = nullptr;
    QCheckBox* chkAktualizacja = nullptr;
    QLineEdit* edtWersja = nullptr;
    QLineEdit* edtWersjaN = nullptr;
    QToolButton* pnlAktualizuj = nullptr;
    QProgressBar* Progress = nullptr;
    TRadioGroup* rgArchiwizacja = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* Lokalizator = nullptr;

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

    // ---------------------------------------------------------------- printouts
    // The print dispatcher of the current document: 0 preview, 1 print, 2 PDF.
    void DrukujDokument(int tryb);
    void btnPodgladClick(QObject* Sender);

    // ---------------------------------------------------------------- register (Faktury)
    void pgcFakturyChange(QObject* Sender);
    // After-scroll handlers of the lists: the data module's FAKTURY row and the line pane follow.
    void fakturyAfterScroll(k7::db::DataSet* DataSet);
    void LFakturyAfterScroll(k7::db::DataSet* DataSet);
    void faktury_proformaAfterScroll(k7::db::DataSet* DataSet);
    void faktury_expoAfterScroll(k7::db::DataSet* DataSet);
    void faktury_zalAfterScroll(k7::db::DataSet* DataSet);
    void faktury_korygAfterScroll(k7::db::DataSet* DataSet);
    void ZakupoweAfterScroll(k7::db::DataSet* DataSet);
    void notyAfterScroll(k7::db::DataSet* DataSet);
    void KPAfterScroll(k7::db::DataSet* DataSet);
    // The line pane of the document with the number.
    void FiltrujPozycje(const QString& numer);
    void FiltrujPozycjeProforma(const QString& numer);
    void FiltrujPozycjeExpo(const QString& numer);
    void FiltrujPozycjeZal(const QString& numer);
    void FiltrujPozycjeKoryg(const QString& numer);
    void FiltrujPozycjeZakupowe(const QString& numer);
    // Navigation and refresh of the current list.
    void SpeedButton29Click(QObject* Sender);
    void SpeedButton30Click(QObject* Sender);
    void SpeedButton31Click(QObject* Sender);
    void SpeedButton32Click(QObject* Sender);
    void SpeedButton33Click(QObject* Sender);
    void btnNav05Click(QObject* Sender);
    // Filters.
    void FiltrujFaktury();
    void FiltrujKP();
    void FiltrujZakupowe();
    void chkFiltrujClick(QObject* Sender);
    void chkFiltry1Click(QObject* Sender);
    void chkFiltrujZakupClick(QObject* Sender);
    void cbbOkresChange(QObject* Sender);
    void Edit2Exit(QObject* Sender);
    // Sorting.
    void SortujFaktury(const QString& porzadek);
    void SortujFakturyProforma(const QString& porzadek);
    void SortujFakturyExpo(const QString& porzadek);
    void SortujFakturyZal(const QString& porzadek);
    void SortujFakturyKoryg(const QString& porzadek);
    void dbgrdFaktury0TitleClick(int kolumna);
    void dbgrdFaktury1TitleClick(int kolumna);
    void dbgrdKalvento2TitleClick(int kolumna);
    void dbgrdKalvento3TitleClick(int kolumna);
    void dbgrdFaktury4TitleClick(int kolumna);
    void dbgrdKalvento6TitleClick(int kolumna);
    void dbgrdKalvento7TitleClick(int kolumna);
    void checkKolor1Click(QObject* Sender);
    void CheckBox_UwzgledniajClick(QObject* Sender);
    // Loading into the editor, copies, save as.
    void btnWczytajFaktureClick(QObject* Sender);
    void btnWczytajKopieClick(QObject* Sender);
    void WczytajFakture(const QString& numer, bool z_wyniku = false);
    // Printing the selected stored document of the current sub-tab (register/MainFaktury_wydruki_list.cpp).
    void PolaczWydrukiListy(); // connects the buttons and menu items below; called by the room
    void SpeedButton27Click(QObject* Sender);
    void SpeedButton28Click(QObject* Sender);
    void SpeedButton7Click(QObject* Sender);
    void Podgld1Click(QObject* Sender);
    void Drukuj1Click(QObject* Sender);
    void DrukujPDF1Click(QObject* Sender);
    void btnDrukujFakturyClick(QObject* Sender);
    void btnDrukujKopertyClick(QObject* Sender);
    void Panel5Click(QObject* Sender);
    void ZapiszJako(int rodzaj);
    void btnZnajdzFClick(QObject* Sender);
    // Actions on the selected document (register/MainFaktury_akcje.cpp).
    void PolaczAkcjeRejestru(); // connects the buttons and menu items below; called by the room
    void btnKorektaClick(QObject* Sender);
    // False, having said so, when the basic list shows no invoice to act on.
    bool FakturaWybrana();
    void btnNotaClick(QObject* Sender);
    void Panel7Click(QObject* Sender);
    void nowa1Click(QObject* Sender);
    void archiwum3Click(QObject* Sender);
    void Kopiujdanedobuforapamici1Click(QObject* Sender);
    // The ORDER BY of the basic list's statement and the filter it was last read with.
    QString porzadekFaktur; // set at creation to the start-up order
    // Number of the basic invoice the pane shows (the data module's FAKTURY row follows it).
    QString biezacaFaktura;

    // ---------------------------------------------------------------- reference data
    void LSprzedawcyAfterScroll(k7::db::DataSet* DataSet);
    void LKontrahenciAfterScroll(k7::db::DataSet* DataSet);
    void LTowaryAfterScroll(k7::db::DataSet* DataSet);
    void SortujSprzedawcow(const QString& klucz);
    void SortujKontrahentow(const QString& klucz);
    void SortujTowary(const QString& klucz);
    void checkKolorClick(QObject* Sender);
    void chkNaglowekClick(QObject* Sender);
    void chkNaglowek1Click(QObject* Sender);
    void DBGrid_TowaryTitleClick(TDBGrid* siatka, int kolumna);
    void DBGrid_KontrahenciTitleClick(int kolumna);
    void DBGrid_SprzedawcyTitleClick(int kolumna);
    void DBGrid_KontrahenciKeyPress(QChar& Key);
    void DBGrid_TowaryKeyPress(QChar& Key);
    void DBGrid_SprzedawcyKeyPress(QChar& Key);
    void DBGrid_KontrahenciKeyDown(int& Key);
    void DBGrid_SprzedawcyKeyDown(int& Key);
    void DBGrid_TowaryKeyDown(int& Key);
    void pnDodajSprzedawceClick(QObject* Sender);
    void pnEdytujSprzedawceClick(QObject* Sender);
    void pnDodajKontrahentaClick(QObject* Sender);
    void pnEdytujKontrahentaClick(QObject* Sender);
    void pnDodajTowarClick(QObject* Sender);
    void pnEdytujTowaryClick(QObject* Sender);
    void Klonujtowar1Click(QObject* Sender);
    void btnWczytajClick(QObject* Sender);
    void pnWczytajKontrahentaClick(QObject* Sender);
    void btnDoFakturyClick(QObject* Sender);
    void btnSzukajClick(QObject* Sender);
    void pnSzukajKontrahentaClick(QObject* Sender);
    void pnSzukajTowaryClick(QObject* Sender);
    void btnNav06Click(QObject* Sender);
    void SpeedButton20Click(QObject* Sender);
    void SpeedButton26Click(QObject* Sender);
    void btnPrzywrocClick(QObject* Sender);
    void SpeedButton19Click(QObject* Sender);
    void SpeedButton21Click(QObject* Sender);
    void btnNav09Click(QObject* Sender);
    void cbUlubionyKontrahentChange(QObject* Sender);
    void cbUlubionyTowarChange(QObject* Sender);
    void btnGrupyClick(QObject* Sender);
    void pnGrupyTowarowClick(QObject* Sender);
    void MenuItem1Click(QObject* Sender);
    void MenuItem2Click(QObject* Sender);
    void Nowagrupa1Click(QObject* Sender);
    void Zbi1Click(QObject* Sender);
    void btnPrzydzielClick(QObject* Sender);
    void pnPrzydzielGrupyTowarowClick(QObject* Sender);
    void btnImportClick(QObject* Sender);
    void varnelClick(QObject* Sender);
    // The goods grid that stock keeping shows.
    TDBGrid* SiatkaTowarow() const;

    // ---------------------------------------------------------------- registers and reports (PKPiR)
    void btn3Click(QObject* Sender);
    void SpeedButton53Click(QObject* Sender);
    void SpeedButton55Click(QObject* Sender);
    void cbbPKPiROkresChange(QObject* Sender);
    void btnPKPiRClick(QObject* Sender);
    void btn1Click(QObject* Sender);
    void btn2Click(QObject* Sender);
    void ComboBox3Change(QObject* Sender);
    void ComboBox5Change(QObject* Sender);
    void ComboBox6Change(QObject* Sender);
    void Edit6Exit(QObject* Sender);
    void SpeedButton54Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void DBGrid2DblClick(QObject* Sender);
    void DBGrid2KeyPress(QChar& Key);
    void DBGrid2KeyDown(int& Key);
    void SpeedButton48Click(QObject* Sender);
    void SpeedButton49Click(QObject* Sender);
    void SpeedButton50Click(QObject* Sender);
    void SpeedButton51Click(QObject* Sender);
    void SpeedButton52Click(QObject* Sender);
    // "Rejestr faktur" of the "Faktury" tab: the VAT register dialog for the basic or the purchase list.
    void btnRejestrClick(QObject* Sender);
    // "Wykresy" of the "Faktury" tab: the sales chart settings (reports/MainFaktury_wykresy.cpp).
    void btnWykresyClick(QObject* Sender);

    // ---------------------------------------------------------------- registers and reports: the
    // reference lists (reports/MainFaktury_listy.cpp)
    void PolaczListyKartotek(); // connects the list buttons of the reference tabs
    void pnZestawienieKontrahentowClick(QObject* Sender);
    void btnDluznicyClick(QObject* Sender);
    void btnZestawienieClick(QObject* Sender);
    void pnZestawienieTowarowClick(QObject* Sender);
    // "Zestawienie" of the "Faktury" tab: the invoice, purchase or cash-receipt summary by the shown list
    // (reports/MainFaktury_zestawienia.cpp).
    void Panel6Click(QObject* Sender);

    // ---------------------------------------------------------------- supplementary documents
    void btnKopertaClick(QObject* Sender);
    // "Kasa / KP", "Spec. towarowa" and "Wezwanie do zapłaty" of the "Faktury" tab: the dialog for the
    // invoice selected in the basic list (documents/MainFaktury_documents_platnosci.cpp).
    void btnKasaClick(QObject* Sender);
    void btnWydanieClick(QObject* Sender);
    void btnWezwanieClick(QObject* Sender);

    // ---------------------------------------------------------------- Administracja (state handlers)
    void checkMiejscAltClick(QObject* Sender);
    void chbVatClick(QObject* Sender);
    void rgWydrukNaPapierzeClick(QObject* Sender);
    void rgUwagiNaFakturzeClick(QObject* Sender);
    void ArchiwizacjaAutomatyczna();

    // ---------------------------------------------------------------- Administracja: numbering, options,
    // archive (shell/MainFaktury_admin.cpp)
    void PolaczZdarzeniaAdministracji(); // connects the handlers below; called by PolaczZdarzenia
    void SpeedButton34Click(QObject* Sender);
    void SpeedButton35Click(QObject* Sender);
    void SpeedButton36Click(QObject* Sender);
    void SpeedButton37Click(QObject* Sender);
    void SpeedButton38Click(QObject* Sender);
    void SpeedButton40Click(QObject* Sender);
    void SpeedButton39Click(QObject* Sender);
    void DBGrid_NumeracjeKeyDown(QObject* Sender, int Key);
    void DBGrid_NumeracjeColExit(QObject* Sender);
    void cbStylNaglowkaFakChange(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void ComboBox2Change(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void CB_PrecyzjaChange(QObject* Sender);
    void checkPasswdClick(QObject* Sender);
    void CSpinButton1DownClick(QObject* Sender);
    void CSpinButton1UpClick(QObject* Sender);
    void pnlAktualizujClick(QObject* Sender);
    void btnArchClick(QObject* Sender);
    void LokalizatorClick(QObject* Sender);
    void btnDeArchClick(QObject* Sender);
    // The dated archive of the database into the folder of Edit3 (the automatic archive's step).
    bool ArchiwizujBaze();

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

    // What printouts and separate editors read of the window, as it stands now.
    UstawieniaWydruku UstawieniaWydrukow() const;

    // ---------------------------------------------------------------- the rooms' tab sheets (each defined in
    // its room's MainFaktury_<folder>_ui.cpp, called by the room's Buduj)
    QWidget* BudujFaktury();
    QWidget* BudujSprzedawcy();
    QWidget* BudujKontrahenci();
    QWidget* BudujTowary();
    QWidget* BudujPKPiR();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujOkno();
    void NazwijKontrolkiUstawien();
    QWidget* BudujAdministracja();
    void PolaczZdarzenia();
    // Hands a stage to every room in their order; a failure goes to the caller as the frame's own would.
    void Przekaz(TPokoj::Etap etap);
    // Every room agrees to the user's closing of the window.
    bool ZgodaPokojowNaZamkniecie();
    QList<QLabel*> Naglowki() const;
    QList<TDBGrid*> Siatki() const;

    PokojeOkna m_pokoje;
    UslugiOkna m_uslugi;
    bool m_pokazany = false;
    bool m_zamkniety = false;
};
