#pragma once

// The main window: the frame of the rooms' tabs (toolbar, page control, status bar), the working values
// of the current document that the rooms share, and the frame's start, settings and close.

#include "common/KursWaluty.h"
#include "common/UstawieniaWydruku.h"
#include "shell/Pokoj.h"
#include "shell/UslugiOkna.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TDlg_Login;
class TDlg_WyliczIlosc;
class TForm_Engine_FireBird;
class TForm_MainFaktury;
class TForm_Notes;
class TOknoAktualizacji;
class TTabAdministracja;

namespace k7 {
class DataGrid;
class WheelKeyFilter;
namespace db {
class Connection;
class DataSource;
class Query;
class Table;
} // namespace db
} // namespace k7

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
    // Panels 0..3 of the status bar: connection state, new-version notice, messages (a k7::PathLabel),
    // version.
    QList<QLabel*> StatusBarPanels;
    QString StatusPanel(int index) const;
    void SetStatusPanel(int index, const QString& text);
    // "Zapisano plik: <path>" in the message panel; a long path gives up its folder's middle, never the name.
    void PokazZapisanyPlik(const QString& plik);

    // Message hook: the wheel becomes arrow keys while dialog_szukania is set.
    k7::WheelKeyFilter* ApplicationEvents1 = nullptr;

    // The window's own working-lines table on the scratch connection (used by the schema upgrade).
    k7::db::Table* pozycje = nullptr;
    k7::db::Query* Query1 = nullptr;

    // What the rooms offer each other (each room sets its own when built).
    UslugiOkna& Uslugi() { return m_uslugi; }
    const UslugiOkna& Uslugi() const { return m_uslugi; }
    // Hands a stage to every room in their order; a failure goes to the caller as the frame's own would.
    void Przekaz(TPokoj::Etap etap);

    // ---------------------------------------------------------------- members
    TForm_Engine_FireBird* Engine = nullptr;
    int styl_naglowka = 1;
    float skala_dpi = 1.0f;
    QObject* podglad_raport = nullptr;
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
    void btnPolaczClick(QObject* Sender);
    void btnZamknijClick(QObject* Sender);
    // The connection dialog, made on first use and freed with the window.
    TDlg_Login& Logowanie();
    // Whether the window may go on with database work: once the connection dialog is made, its check,
    // which offers to connect; before, whether the main connection is open.
    bool SprawdzPolaczenie() const;
    // Shows exactly the headline label of the tab now shown.
    void PokazNaglowek();

    // ---------------------------------------------------------------- data: after-connect start
    void connected(k7::db::Connection* Sender);
    // The last connect's upgrade left the database below the current version: the start opens no session
    // and the window closes.
    bool BazaNieaktualna() const { return m_bazaNieaktualna; }
    // The upgrade's window the start showed (ZapowiedzAktualizacji): the pass of the show's connect takes
    // it over; the show drops it when no pass ran.
    void PrzejmijZapowiedzAktualizacji(std::unique_ptr<TOknoAktualizacji> okno);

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

    // The settings file of the program (Kalvento7.ini in the program folder).
    static QString PlikUstawien();
    // Fits the window's placement to the screen it is on (a placement saved on a larger desktop).
    void DopasujPolozenie();

    // What printouts and separate editors read of the window, as it stands now.
    UstawieniaWydruku UstawieniaWydrukow() const;
    // Every room agrees to the user's closing of the window: each asks about the typed work it would drop
    // (the editor's "Zapisać zmiany w dokumencie?"). False: a room keeps its work, and the window stays.
    bool ZgodaPokojowNaZamkniecie();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujOkno();
    void NazwijKontrolkiUstawien();
    void PolaczZdarzenia();
    QList<QLabel*> Naglowki() const;
    QList<k7::DataGrid*> Siatki() const;

    PokojeOkna m_pokoje;
    // Dialogs made on first use, children of the window.
    TDlg_Login* m_logowanie = nullptr;            // "Połącz / Rozłącz"
    TForm_Notes* m_notes = nullptr;               // "Terminarz"
    TDlg_WyliczIlosc* m_kalkulator = nullptr;     // "Kalkulacje"
    TTabAdministracja* m_administracja = nullptr; // the frame's own tab, "Administracja"
    UslugiOkna m_uslugi;
    bool m_pokazany = false;
    bool m_polozenieZapisane = false; // the placement came from the settings file
    bool m_zamkniety = false;
    bool m_bazaNieaktualna = false; // the last upgrade left the database below the current version
    std::unique_ptr<TOknoAktualizacji> m_zapowiedzAktualizacji;
};
