#pragma once

// The "Faktury" tab: the stored documents' lists with their filters, panes and buttons, and what the
// other rooms ask of them (IListyDokumentow). The window keeps the frame; the tab reaches it through
// m_okno only.

#include "shell/IListyDokumentow.h"
#include "shell/NazwyKontrolek.h"

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TForm_MainFaktury;

namespace k7 {
class DataEdit;
class DataCheckBox;
namespace db {
class DataSet;
class DataSource;
} // namespace db
} // namespace k7

class TTabFaktury : public QWidget, public IListyDokumentow
{
    Q_OBJECT
public:
    using TDBGrid = k7::DataGrid;
    using TRadioGroup = k7::RadioGroup;

    explicit TTabFaktury(TForm_MainFaktury& okno, QWidget* parent = nullptr);

    // The frame: data module, page control, settings, the other rooms' services.
    TForm_MainFaktury& m_okno;

    // What the other rooms ask of the lists.
    void OdswiezListy() override;
    int PokazanaLista() const override;
    void PokazListeBezZdarzen(int lista) override;
    void UstawKoniecOkresow(const QDate& dzien) override;
    bool UwzgledniajKorekty() const override;
    FiltrListyFaktur Filtr() const override;
    QDate OkresKPOd() const override;
    QDate OkresKPDo() const override;
    int LiczbaZaznaczonychFaktur() const override;
    QList<k7::db::Bookmark> ZaznaczoneFaktury() const override;
    QStringList NumeryZaznaczonychFaktur(int ile) const override;
    void NaPrzycisk(PrzyciskListy przycisk, std::function<void()> obsluga) override;

    // The room's stages, forwarded by its TPokoj.
    void Polacz();
    void Aktywuj();
    void PoUtworzeniuModulu();
    void PoWczytaniuUstawien();
    void PoPokazaniu();
    void PoPolaczeniu();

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
    // What the receipts hold over a corrected invoice's gross, in its currency and in złoty; shown only then.
    QLabel* lblDoZwrotu = nullptr;
    QLineEdit* edtDoZwrotu = nullptr;
    QLineEdit* edtDoZwrotuZl = nullptr;
    QLineEdit* edtWplaconoZal = nullptr;  // paid on the final settlement picked (advance list's panel)
    QLineEdit* edtPozostaloZal = nullptr; // due on it
    k7::DataEdit* DBEdit1 = nullptr;
    k7::DataCheckBox* DBCheckBox1 = nullptr;
    // Paid and due on the purchase picked, as its paid mark and payments state (PokazNaleznoscZakupu).
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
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
    QAction* nowa1 = nullptr;
    QAction* archiwum3 = nullptr;
    QMenu* PopupMenu1 = nullptr; // the basic list's menu
    QAction* Wczytaj1 = nullptr;
    QAction* Kopiujfakture1 = nullptr;
    QAction* Podgld1 = nullptr;
    QAction* Drukuj1 = nullptr;
    QAction* DrukujPDF1 = nullptr;
    QAction* Kopiujdanedobuforapamici1 = nullptr;
    QMenu* PopupZapisz = nullptr; // the kinds of "Zapisz jako..."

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
    // The pane's paid and remaining amounts of the selected basic invoice, read again.
    void PokazNaleznosc();
    // The purchases' pane: paid and due on the selected purchase as the purchases' summary reads them.
    void PokazNaleznoscZakupu();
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
    // Loading into the editor, copies, save as.
    void btnWczytajFaktureClick(QObject* Sender);
    void btnWczytajKopieClick(QObject* Sender);
    bool WczytajFakture(const QString& numer, bool z_wyniku = false);
    // The document the shown list selects, into the editor (as a copy: saved as a new document); false
    // when the user kept unsaved work in the editor.
    bool WczytajZListy(bool kopia);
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
    void btnNotaClick(QObject* Sender);
    void Panel7Click(QObject* Sender);
    void nowa1Click(QObject* Sender);
    void archiwum3Click(QObject* Sender);
    void Kopiujdanedobuforapamici1Click(QObject* Sender);
    // The ORDER BY of the basic list's statement and the filter it was last read with.
    QString porzadekFaktur; // set at creation to the start-up order
    // The order of the cash-receipt and purchase lists (by their title clicks).
    int SortowanieKP = 0;
    int SortowanieZakupowe = 0;
    // False while a load from the lists must leave the "Wystaw" tab hidden (printing, "Zapisz jako...").
    bool PrzejdzDoEdytora = true;
    // The lines of the document the shown list selects (DBGrid1), bound to that list's lines query.
    k7::db::DataSource* DS_pozycje = nullptr;
    // Number of the basic invoice the pane shows (the data module's FAKTURY row follows it).
    QString biezacaFaktura;

private:
    void Buduj();
};
