#pragma once

// The "PKPiR" tab: the book's printout, its manual entries and the dictionary of business events. The
// room's reports and dialogs (the book, the VAT register, the charts, the summaries of the document lists
// and the lists of the reference tabs) belong to the tab too: each is created on first use and goes with
// the tab.

#include "platform/widgets/DataGrid.h"
#include "shell/IRejestry.h"
#include "shell/Pokoj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>

class TForm_MainFaktury;
class TQR_pkpir;
class TDlg_Rej_Sprzed;
class TDlg_Wykres;
class TQR_Zestawienie;
class TQR_ZZakup;
class TQR_ZestawienieKP;
class TQR_Kontrahenci;
class TQR_Sprzedawcy;
class TQR_Towary;
class TQR_Towary_Magazyn;
class TQR_Kontrahenci_Dluznicy;

class TTabRejestry : public QWidget, public IRejestry
{
    Q_OBJECT
public:
    explicit TTabRejestry(TForm_MainFaktury& okno, QWidget* parent = nullptr);
    ~TTabRejestry() override;

    // IRejestry
    QString DomyslneZdarzenie(bool zakup) const override;
    void UstawDomyslneZdarzenie(bool zakup, const QString& zdarzenie) override;

    // The room's share of the frame's steps.
    void Polacz();
    void Aktywuj();
    void Zdarzenie(TPokoj::Etap etap);

    QComboBox* cbbPKPiRSprzedawca = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Strona tytułowa"
    QDateEdit* dtpPKPiR1 = nullptr;
    QDateEdit* dtpPKPiR2 = nullptr;
    QComboBox* cbbPKPiROkres = nullptr;
    k7::DataGrid* dbgrdZdarzenia = nullptr;
    k7::DataGrid* DBGrid2 = nullptr;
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

    // The room's reports and dialogs, null until first used.
    std::unique_ptr<TQR_pkpir> QR_pkpir;
    std::unique_ptr<TDlg_Rej_Sprzed> Dlg_Rej_Sprzed;
    std::unique_ptr<TDlg_Wykres> Dlg_Wykres;
    std::unique_ptr<TQR_Zestawienie> QR_Zestawienie;
    std::unique_ptr<TQR_ZZakup> QR_ZZakup;
    std::unique_ptr<TQR_ZestawienieKP> QR_ZestawienieKP;
    std::unique_ptr<TQR_Kontrahenci> QR_Kontrahenci;
    std::unique_ptr<TQR_Sprzedawcy> QR_Sprzedawcy;
    std::unique_ptr<TQR_Towary> QR_Towary;
    std::unique_ptr<TQR_Towary_Magazyn> QR_Towary_Magazyn;
    std::unique_ptr<TQR_Kontrahenci_Dluznicy> QR_Kontrahenci_Dluznicy;

    // ---------------------------------------------------------------- the tab's handlers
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

    // ---------------------------------------------------------------- started from the other tabs
    // "Rejestr faktur" of the "Faktury" tab: the VAT register dialog for the basic or the purchase list.
    void btnRejestrClick(QObject* Sender);
    // "Wykresy" of the "Faktury" tab: the sales chart settings.
    void btnWykresyClick(QObject* Sender);
    // "Zestawienie" of the "Faktury" tab: the invoice, purchase or cash-receipt summary by the shown list.
    void Panel6Click(QObject* Sender);
    // The list buttons of the reference tabs (TabRejestry_listy.cpp).
    void PolaczListyKartotek();
    void pnZestawienieKontrahentowClick(QObject* Sender);
    void btnDluznicyClick(QObject* Sender);
    void btnZestawienieClick(QObject* Sender);
    void pnZestawienieTowarowClick(QObject* Sender);

private:
    void Buduj();

    TForm_MainFaktury& m_okno;
    // The editor's default events of sales and of purchase documents, as the settings hold them.
    QString m_zdarzenieSprzedaz;
    QString m_zdarzenieZakup;
};
