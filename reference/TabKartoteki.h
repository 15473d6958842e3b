/*
 * Declares the widget that holds the reference sheets for sellers, contractors and goods, together
 * with their buttons, grids and handlers. The sheets are built first, Polacz() then ties the
 * controls to the handlers, and later stage calls attach the data sources, the scroll handlers and
 * the starting sort. Other rooms reach it through the IKartoteki face, whose edit and search calls
 * end in the same handlers as the buttons. The window reference leads to the data module and the
 * services, while the favourite idents live here and outlast the refilling of their boxes.
 */
#pragma once

// The reference tabs "Sprzedawcy", "Kontrahenci" and "Towary". One owner for the three sheets: they share
// the type-ahead, the search and editor dialogs and one face to the other rooms; the frame still places
// the three sheets in PageControl1 at their own indexes.

#include "shell/IKartoteki.h"
#include "shell/NazwyKontrolek.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// Forward declarations are enough here, as the members are pointers, references or QPointers. A
// .cpp that dereferences one has to include the full header itself.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class IEdytorDokumentu;
class TForm_MainFaktury;
class TDlg_Find;
class TDlg_Waluty;
class TForm_Grupy_Arch;
class TForm_Grupy_Przydziel;
class Tn_kontr;
class Tn_kontr1;

namespace k7 {
class DataGrid;
namespace db {
class DataSet;
}
} // namespace k7

// It is a widget and an interface at once: QWidget comes first among the bases, as moc requires,
// and Qt parentage governs its lifetime.
class TTabKartoteki : public QWidget, public IKartoteki
{
    Q_OBJECT
public:
    using TDBGrid = k7::DataGrid;

    // The window is kept by reference and used by nearly all the handlers, so it has to be valid
    // whenever one of them runs. The parent is a separate matter and may be null.
    explicit TTabKartoteki(TForm_MainFaktury& okno, QWidget* parent = nullptr);
    ~TTabKartoteki() override;

    // The three sheets, built once by the room.
    QWidget* BudujSprzedawcy();
    // The control pointers below start as null and Polacz() dereferences them, so the sheets have
    // to be built before it is called.
    QWidget* BudujKontrahenci();
    QWidget* BudujTowary();

    // The room's stages.
    void Polacz();
    // Takes the page index in PageControl1: 2 for sellers, 3 for contractors, 4 for goods. Any
    // other index does nothing.
    void Aktywuj(int zakladka);
    void PoUtworzeniuModulu();
    void PoWczytaniuUstawien();
    void PoPokazaniu();
    void PoPolaczeniu();

    // IKartoteki
    void EdytujSprzedawce() override;
    void EdytujKontrahenta() override;
    void EdytujTowar() override;
    void SzukajKontrahenta() override;
    void SzukajTowaru() override;
    void KursyWalut() override;
    // Read from the check boxes and edits at the moment of the call, so the caller gets what is on
    // the screen then.
    NaglowkiKolumnTowarow NaglowkiKolumn() const override;
    void PolaczZestawienia(ZestawieniaKartotek zestawienia) override;
    QString UlubionyKontrahent() const override { return m_ulubionyKontrahent; }
    QString UlubionyTowar() const override { return m_ulubionyTowar; }
    // Only the ident is stored. The box is not touched here; it shows the new favourite when
    // Aktywuj() next refills it.
    void UstawUlubionegoKontrahenta(const QString& ident) override { m_ulubionyKontrahent = ident; }
    void UstawUlubionyTowar(const QString& ident) override { m_ulubionyTowar = ident; }

    // Public because the navigation helper in TabKartoteki_polacz.cpp is a free function and
    // cannot reach m_okno.
    TForm_MainFaktury& Okno() const { return m_okno; }

    // ---------------------------------------------------------------- "Sprzedawcy"
    TDBGrid* DBGrid_Sprzedawcy = nullptr;
    QToolButton* pnDodajSprzedawce = nullptr;
    QToolButton* pnEdytujSprzedawce = nullptr;
    QToolButton* btnWczytaj = nullptr;
    QToolButton* btnZestawienie = nullptr;
    QToolButton* btnSzukaj = nullptr;
    QToolButton* btnNav06 = nullptr; // "Usuń pozycję"
    // btnNav01 to btnNav04 are first, prior, next and last, the order in which Polacz() hands them
    // to the navigation helper.
    QToolButton* btnNav01 = nullptr;
    QToolButton* btnNav02 = nullptr;
    QToolButton* btnNav03 = nullptr;
    QToolButton* btnNav04 = nullptr;
    QToolButton* btnNav09 = nullptr; // "Odśwież dane"

    // ---------------------------------------------------------------- "Kontrahenci"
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
    QAction* MenuItem1 = nullptr; // "Nowa grupa"
    QAction* MenuItem2 = nullptr; // "Wszystkie grupy"

    // ---------------------------------------------------------------- "Towary"
    TDBGrid* DBGrid_Towary = nullptr;
    // Shows the same goods list as DBGrid_Towary. Aktywuj() makes one of the two visible, this one
    // when the wersjaMagazynowa setting is on.
    TDBGrid* DBGrid_Magazyn = nullptr;
    // Switches the row colours of DBGrid_Magazyn and is shown only together with that grid.
    QCheckBox* checkKolor = nullptr;
    QLabel* lbMin = nullptr;
    QLabel* lbNull = nullptr;
    QComboBox* cbUlubionyTowar = nullptr;
    // Each heading box goes with the edit that follows it: the edit is enabled while the box is
    // ticked.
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
    QAction* Dodajnowytowar1 = nullptr;
    QAction* Edytujtowar1 = nullptr;
    QAction* Klonujtowar1 = nullptr;
    QAction* Wczytajtowar1 = nullptr;
    QMenu* PopupMenu_GrupyTowarow = nullptr;
    QAction* Nowagrupa1 = nullptr;
    QAction* Zbi1 = nullptr;

    // Letters typed so far in the contractor and goods grids' type-ahead.
    QString TekstSzukania;

    // ---------------------------------------------------------------- handlers
    void LSprzedawcyAfterScroll(k7::db::DataSet* DataSet);
    // The three scroll handlers are attached in PoPokazaniu(), so moves on the lists before that
    // stage do not reach them.
    void LKontrahenciAfterScroll(k7::db::DataSet* DataSet);
    void LTowaryAfterScroll(k7::db::DataSet* DataSet);
    void SortujSprzedawcow(const QString& klucz);
    void SortujKontrahentow(const QString& klucz);
    void SortujTowary(const QString& klucz);
    void checkKolorClick(QObject* Sender);
    void chkNaglowekClick(QObject* Sender);
    void chkNaglowek1Click(QObject* Sender);
    // Takes the grid as well as the column because two grids share this handler; the contractor
    // and seller versions serve one grid each.
    void DBGrid_TowaryTitleClick(TDBGrid* siatka, int kolumna);
    void DBGrid_KontrahenciTitleClick(int kolumna);
    void DBGrid_SprzedawcyTitleClick(int kolumna);
    // The key arrives by reference straight from the grid's callback, so a change made in the
    // handler is seen by the grid.
    void DBGrid_KontrahenciKeyPress(QChar& Key);
    void DBGrid_TowaryKeyPress(QChar& Key);
    void DBGrid_SprzedawcyKeyPress(QChar& Key);
    void DBGrid_KontrahenciKeyDown(int& Key);
    void DBGrid_SprzedawcyKeyDown(int& Key);
    void DBGrid_TowaryKeyDown(int& Key);
    void pnDodajSprzedawceClick(QObject* Sender);
    // Sender is the button on a click, the grid on a double click and null when the call comes
    // through EdytujSprzedawce(), so it must not be dereferenced unchecked.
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

private:
    void PokazEdytorKontrahenta(bool edycja);
    // Fills a favourite box with the list the window reads and puts the favourite back in it.
    void WypelnijUlubione(QComboBox* lista, void (IEdytorDokumentu::*wczytaj)(QComboBox*),
                          const QString& ulubiony);
    // The QPointer is passed by reference so that a dialog created inside can be stored in the
    // caller's own member.
    void PokazSzukanie(QPointer<TDlg_Find>& dlg, int rodzaj);

    TForm_MainFaktury& m_okno;
    // Kept apart from the combo boxes, whose lists are refilled on each entry to the tab and need
    // the favourite put back.
    QString m_ulubionyKontrahent, m_ulubionyTowar;
    // The dialogs kept for the run, created on first use and freed with the tab (or with the window, when it
    // goes first).
    QPointer<Tn_kontr> n_kontr;
    // A QPointer turns null by itself when its dialog is destroyed, so testing it before use is
    // enough to tell a live dialog from a deleted one.
    QPointer<Tn_kontr1> n_kontr1;
    QPointer<TDlg_Find> Dlg_Find_Sprzedawcy;
    QPointer<TDlg_Find> Dlg_Find_Kontrahenci;
    QPointer<TDlg_Find> Dlg_Find_Towary;
    QPointer<TForm_Grupy_Arch> Form_Grupy_Arch_Kontr;
    QPointer<TForm_Grupy_Arch> Form_Grupy_Arch_Towary;
    QPointer<TForm_Grupy_Przydziel> Form_Grupy_Przydziel_Kontr;
    QPointer<TDlg_Waluty> Dlg_Waluty;
};
