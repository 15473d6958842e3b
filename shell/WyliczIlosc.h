#pragma once

// "Błyskawiczne kalkulacje": a net/gross price at a VAT rate, the quantity that a total value buys at a
// unit value, and a button that starts the desktop's own calculator.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TDlg_WyliczIlosc : public QDialog
{
    Q_OBJECT
public:
    explicit TDlg_WyliczIlosc(QWidget* owner = nullptr);
    ~TDlg_WyliczIlosc() override;

    QGroupBox* grpCeny = nullptr;
    QRadioButton* rbNetto = nullptr;
    QRadioButton* rbBrutto = nullptr;
    QLineEdit* edtNetto = nullptr;
    QLineEdit* edtBrutto = nullptr;
    QComboBox* cbbStawkaVat = nullptr;
    QGroupBox* grpIlosc = nullptr;
    QLineEdit* edtWyl1 = nullptr; // total value
    QLineEdit* edtWyl2 = nullptr; // unit value
    QLineEdit* edtWyl3 = nullptr; // quantity
    QToolButton* SpeedButton13 = nullptr;

    void rbNettoClick();
    void rbBruttoClick();
    void edtNettoKeyUp();
    void edtBruttoKeyUp();
    void edtNettoExit();
    void edtBruttoExit();
    void cbbStawkaVatChange();
    void PrzeliczCene(double kwota);
    void edtWylKeyUp();
    void edtWylExit(QLineEdit* pole);
    void PoliczIlosc();
    void SpeedButton13Click();

    // Calculator programs looked for on the search path, in this order.
    static QStringList KalkulatoryPulpitu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rewrites the box with two decimals; the new value, or false when the text is not a number.
    bool DwaMiejsca(QLineEdit* pole, double& wartosc);
};
