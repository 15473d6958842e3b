#pragma once

// The payment demand dialog "Wezwanie do zapłaty": deadline, interest, final demand and footer of a
// demand for the current invoice (fewer than two rows selected in the basic list) or for the selected
// invoices of one contractor; preview, print on the "Druk" printer or on the "Druk PDF" one.

#include "data/Naleznosc.h"
#include "documents/WezwanieDruk.h"

#include "shell/PracaNiezapisana.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TForm_MainFaktury;
class TForm_Engine_FireBird;
class TQR_Wezwanie;

// Loads the data module's Q_Pozycje, Q_Kontrahenci, Q_Sprzedawcy and Q_Faktury for the invoice on which
// Faktury and L_Faktury stand, as the demand reads them.
void PrzygotujWezwanie(TForm_Engine_FireBird& e);

class TDlg_Wezwanie : public QDialog
{
    Q_OBJECT
public:
    explicit TDlg_Wezwanie(TForm_MainFaktury& okno, QWidget* owner = nullptr);
    ~TDlg_Wezwanie() override;

    QLabel* DBText1 = nullptr; // debtor
    QLabel* DBText2 = nullptr; // creditor
    QLabel* Label4 = nullptr;
    QLabel* DBText3 = nullptr; // invoice number
    QWidget* PanelKwot = nullptr;
    QLabel* DBText4 = nullptr; // paid
    QLabel* DBText5 = nullptr; // remaining
    QDateEdit* DataPlatnosci = nullptr;
    QCheckBox* checkLiczyc = nullptr;
    QCheckBox* chbOstateczneWezwanie = nullptr;
    QLineEdit* ED_Odsetki = nullptr;
    QLabel* Label7 = nullptr;
    QDateEdit* DataOd = nullptr;
    QDateEdit* DataDo = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* ED_Kwota = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* ED_IleDni = nullptr;
    QLabel* Label8 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* btnZamknij = nullptr;

    void FormShow();
    void PrzeliczOdsetki();
    void ED_OdsetkiChange();
    void btnPodgladClick();
    void btnDrukujClick();
    void SpeedButton1Click();
    void btnZamknijClick();

    // The printout the dialog fills, made and freed with it.
    TQR_Wezwanie& Raport() const;

    // Esc, "Anuluj" and the close button: typed work is not dropped without the question.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Buduj();
    void FormCreate();
    // 0 preview, 1 "Druk", 2 "Druk PDF".
    void Wyjscie(int tryb);
    bool trybListy() const;
    // What is still due on the current invoice, as the dialog read it.
    Naleznosc naleznosc();
    void PokazKwoty();
    // The invoice read again for an output of the one-invoice form: the document read when the dialog was
    // shown, with the figures it shows. Otherwise none, and a box says why nothing goes out; figures changed
    // meanwhile are shown, with their interest, for the user to check.
    std::optional<FakturaWezwania> CzytajPonownie();
    // Why no demand goes out for the invoice of `numer` read as `tozsamosc`: gone, or its number another
    // document's, or (neither, read in between) being changed on another desk.
    QString OdmowaOdczytu(const QString& numer, std::optional<qint64> tozsamosc);

    TForm_MainFaktury& m_okno;
    std::unique_ptr<TQR_Wezwanie> m_raport;
    std::optional<FakturaWezwania> m_odczyt; // the invoice as the dialog read it when it was shown
    // Set when the list's invoice and the one its number holds now are two documents: nothing goes out.
    QString m_odmowa;
    PracaNiezapisana m_praca{*this};
};
