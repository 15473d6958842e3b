#pragma once

// The "Wystaw" tab: the document editor's controls, its working lines grid with its column layout, its
// handlers and working values. The frame (PageControl1, the status bar, the data module, the settings
// file) and what other rooms offer are reached through the window; other rooms reach the editor only
// through IEdytorDokumentu.

#include "common/KursWaluty.h"
#include "data/IStanEdytora.h"
#include "platform/widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class TForm_MainFaktury;
class TForm_Faktury_Expo;
enum class Rodzina;
struct StanDokumentu;
struct ParametryWyliczenia;
struct SumyDokumentu;
class TfrDlgWbrFktZaliczkowa;
enum class OperacjaNumeru : int;

namespace k7::db {
class DataSet;
class DataSource;
} // namespace k7::db

class TTabWystaw : public QWidget
{
    Q_OBJECT
public:
    // Builds the tab's controls; PolaczZdarzeniaEdytora connects them once the data module exists.
    explicit TTabWystaw(TForm_MainFaktury& okno, QWidget* parent = nullptr);
    ~TTabWystaw() override;

    // The frame this tab sits in.
    TForm_MainFaktury& Okno() const { return m_okno; }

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
    k7::DataGrid* DBGrid_Pozycje = nullptr;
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

    // The lines grid's source of working lines and its menu of column switches.
    k7::db::DataSource* DataSource4 = nullptr;
    QMenu* Popup_Pozycje = nullptr;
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
    bool PotwierdzRabatyISumy();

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

    // The document's working values: the loaded rate table, the counter value the number was built from,
    // the remembered seller, the number of the stored invoice being edited, the currency's unit, the
    // discount in percent, the totals, the amount paid and left, the earlier advances' sum and the fund
    // levy; a flag the print of corrections takes as "to PDF"; the advance settles its chain; a copy is
    // being loaded; a stored document taken from the lists is being edited (no stock check, the number
    // kept); the previous advance invoice of the chain (hidden).
    std::vector<_kurs_waluty> kursy_walut;
    int aktualny_licznik = 0;
    QString domyslny_sprzedawca;
    QString wczytany_numer;
    // The stored document the editor holds, loaded from a list or stored by its last save: its family's
    // header table, number and identity. Its save writes over that document, or moves it, only while the
    // number holds it.
    struct DokumentTrzymany
    {
        QString tabela;
        QString numer;
        std::optional<qint64> tozsamosc;
    } trzymany;
    int przelicznik = 1;
    int rabat = 0;
    double suma_netto = 0, suma_brutto = 0, suma_vat = 0;
    double do_zaplaty = 0;
    double pozostalo = 0;
    double suma_zaliczek = 0;
    double kwota_funduszu = 0;
    bool znacznik_korekty = false;
    bool rozliczenie_zaliczek = false;
    bool wczytywanie_kopii = false;
    bool flaga_wydruku = false;
    QLineEdit* edtPoprzedniaFktZal = nullptr;
    // The previous advance picked for a new one, with its identity as read then; the save compares it while
    // edtPoprzedniaFktZal still names that number.
    QString poprzedniaWybrana;
    std::optional<qint64> tozsamoscPoprzedniej;

    // Working values of the editor's handlers.
    bool edytor_polaczony = false;
    bool backspace_wcisniety = false;
    QDate ostatnia_data_wystawienia;
    // How many times this tab's saves ran again after a conflict with another workstation.
    int ponowienia_zapisu = 0;

    // True when the document in the editor differs from the current FAKTURY row or its stored lines
    // (MainFaktury_zapis.cpp).
    bool SprawdzCzySaZmianyWrekordzieZebyNadpisac();

    // Column layout of the lines grid (Columns/MainPozycje.col) and the grid menu's column switches.
    void WczytajKolumny();
    void ZapiszKolumny();
    void UstawMenuKolumn();
    // Places the copy count in the gap of its radio button's text (again after the window is scaled).
    void UlozLiczbeKopii();
    // The type and widths of the controls that the window's scaling changes, for this scale.
    void Skaluj(float skala_dpi);
    // The connection is gone: the number and the party and goods lists are emptied.
    void PoRozlaczeniu();
    // The document's part of the printouts' state, as the controls hold it.
    void OpiszDokument(StanDokumentu& s) const;

    // Stored documents of the lists (TabWystaw_wczytanie.cpp): the document of this family and number into
    // the editor, as itself or as a copy to be saved as new, and the tab shown when pokaz; a family the
    // editor does not hold (none, a corrective invoice) or an empty number loads nothing, the editor's
    // state settling as after any load. WczytajFakture takes the basic invoice's header from the invoice
    // search's result (the data module's Query1) when z_wyniku, else from its stored row.
    bool OtworzDokument(std::optional<Rodzina> rodzina, const QString& numer, bool kopia, bool pokaz);
    // Whether the invoice was loaded whole.
    bool WczytajFakture(const QString& numer, bool z_wyniku);
    // The document in the editor saved as another kind (not a pro forma); the number it was saved under.
    QString ZapiszJakoRodzaj(int rodzaj);

    // What was issued stands: a stored document that later ones build on (data/Zaleznosci) opens with the
    // fields they lock read-only and the reason in lblBlokada; any other document (an empty number) opens
    // unlocked. PozycjeZablokowane: the working lines may not change.
    void UstawBlokade(std::optional<Rodzina> rodzina, const QString& numer);
    bool PozycjeZablokowane() const { return m_pozycjeZablokowane; }
    QLabel* lblBlokada = nullptr;

    // The export invoice editor of this tab, created on first use and freed with the tab.
    TForm_Faktury_Expo& FormaExpo();

    // The editor state that the line arithmetic of the data module reads (over this tab's controls).
    IStanEdytora* StanEdytora() const { return m_stanEdytora.get(); }

    // The advance invoice choice, created by the kind handler on first use and freed with the tab.
    QPointer<TfrDlgWbrFktZaliczkowa> frDlgWbrFktZaliczkowa;

private:
    void FormatyRabatu();
    ParametryWyliczenia ParametrySum(bool& kursJest);
    void PokazSumy(const SumyDokumentu& s, bool kursJest);
    void BudujWystaw();

    TForm_MainFaktury& m_okno;
    bool m_pozycjeZablokowane = false;
    std::unique_ptr<IStanEdytora> m_stanEdytora;
    std::unique_ptr<TForm_Faktury_Expo> m_formaExpo;
};
