#pragma once

// The cash dialog "Kasa": a cash receipt (KP) for the invoice on which the data module's Faktury
// table stands, saved with its number counter and settling the invoice when nothing remains to pay;
// on its second tab the receipt of a payment tied to no invoice, previewed and never stored.

#include "data/PoleceniaDokumentow.h"
#include "platform/system/Currency.h"
#include "shell/PracaNiezapisana.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

class QComboBox;
class TForm_MainFaktury;
class TQR_KP;

class TDlg_Kasa : public QDialog
{
    Q_OBJECT
public:
    // okno: the main window whose data module, remaining amount and lists the dialog uses; wydruk: the
    // receipt printout its previews fill.
    explicit TDlg_Kasa(TForm_MainFaktury& okno, TQR_KP& wydruk, QWidget* owner = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;

    QLineEdit* ED_Numer = nullptr;
    QLineEdit* edtNumer = nullptr;
    QLineEdit* ED_Wplata = nullptr;
    QLineEdit* edCalkowitaWartoscFaktury = nullptr;
    QLineEdit* ED_Reszta = nullptr;
    QLineEdit* ED_Wartosc = nullptr;
    QLineEdit* ED_Pozostalo = nullptr;
    QLineEdit* ED_MiejsceWyst = nullptr;
    QDateEdit* CB_DataWyst = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnZamknij = nullptr;

    QComboBox* KASASprzedawca = nullptr;
    QComboBox* KASAKontrahent = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Fills the dialog for the invoice on which Faktury stands; never reports a failure.
    void PrzygotujKP();

    void btnZapiszClick();
    void btnPodgladClick();
    void Button1Click();
    void btnZamknijClick();
    void ED_WplataChange();
    void ED_WplataExit();
    // A number typed over the proposal may be this invoice's stored receipt: the change and what remains
    // are worked out again against what the invoice then asks.
    void ED_NumerExit();
    void Edit2Exit();

    // Esc, "Anuluj" and the close button: typed work is not dropped without the question.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Buduj();
    void Zapisz();
    // The invoice the dialog was prepared for is still stored under its number (its identity) and the
    // register's row stands on it; otherwise false, told in a box.
    bool FakturaDoWydruku();
    // The invoice of the stored receipt the typed number names (its identity into `tozsamosc`); none when
    // none does, or when the number is the dialog's own proposal (taken meanwhile, it moves on).
    std::optional<QString> ZapisanaPodNumerem(std::optional<qint64>* tozsamosc = nullptr) const;
    // What the amount typed is measured against: what is due now, or, when the number typed is this
    // invoice's stored receipt (saved again), what the invoice asks without it. None when neither is
    // readable. Read from the database once for each number typed, not for each key of the amount.
    std::optional<k7::Currency> DoZaplaty() const;
    // What the till keeps for the invoice of the amount typed: the amount less the change handed back
    // against DoZaplaty; the whole amount when that is unreadable.
    k7::Currency Przyjeto() const;
    TForm_MainFaktury& m_okno;
    TQR_KP& m_wydruk;
    // The numbering scheme whose NR_KP the proposal came from and a new KP raises.
    QString m_idNumeracji;
    // The proposed number: the counter it was built from, the pattern and the day.
    int m_widziany = -1;
    QString m_wzor;
    QDate m_dataNumeru;
    WskazanaFaktura m_faktura; // the invoice as read when the dialog was prepared
    // The number DoZaplaty last read for, and what the invoice asks without that stored receipt (none: the
    // number is no receipt of this invoice).
    mutable std::optional<QString> m_numerDoZaplaty;
    mutable std::optional<double> m_bezWplaty;
    bool m_zapisany = false; // the receipt was stored: a further "Zapisz" stores nothing
    double m_kwotaZapisana = 0; // what it stored, which its sheet states
    PracaNiezapisana m_praca{*this};
};
