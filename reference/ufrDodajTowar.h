#pragma once

// The goods editor (caption "Towary"): plain fields copied from the current TOWARY row when shown and
// written back on "OK". The user enters the net or the gross price; the other follows from the VAT rate.
// While the identifier or the description is typed, a list suggests the existing values beginning so.

#include "shell/PracaNiezapisana.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TForm_MainFaktury;

class TfrDodajTowar : public QDialog
{
public:
    // precyzja: the decimals of the price computed from the other one.
    TfrDodajTowar(TForm_MainFaktury* okno, int precyzja);

    bool tryb_edycji = false;
    // The identifier of the edited row as it was shown: a rename re-points what names it.
    QString stary_ident;
    double cena_netto = 0;
    double cena_brutto = 0;
    QStringList lista_identow;
    QStringList lista_opisow;
    QLineEdit* pole_podpowiedzi = nullptr;

    QLineEdit* edtIdent = nullptr;
    QPlainTextEdit* edtNazwaTowaruUslugi = nullptr;
    QLineEdit* edtKod = nullptr;
    QLineEdit* edtMiara = nullptr;
    QLineEdit* edtKlasaJakosc = nullptr;
    QLineEdit* edtPKWiU = nullptr;
    QLineEdit* edtMagazyn = nullptr;
    QLineEdit* edtMinimum = nullptr;
    QLabel* lblMagazyn = nullptr;
    QLabel* lblMinimum = nullptr;
    QRadioButton* rbNetto = nullptr;
    QRadioButton* rbBrutto = nullptr;
    QLineEdit* edtNetto = nullptr;
    QLineEdit* edtBrutto = nullptr;
    QComboBox* cbbStawkaVat = nullptr;
    QLineEdit* edtOpis = nullptr;
    QPushButton* pnlbtnOk = nullptr;
    QPushButton* pnlbtnAnuluj = nullptr;
    QListWidget* lbPodpowiedz = nullptr;

    int exec() override; // FormShow, then the modal run
    // Esc, "anuluj" and the close button: typed work is not dropped without the question.
    void reject() override;

    void FormShow();
    void rbNettoClick();
    void rbBruttoClick();
    // The other price from the one typed; false when the typed one was refused (the box said why).
    bool CenaBrutto();
    bool CenaNetto();
    void cbbStawkaVatDropDown();
    void edtIdentExit();
    void pnlbtnOkClick();
    void pnlbtnAnulujClick();
    void WczytajPodpowiedzi();
    void PokazPodpowiedzi(QLineEdit* pole, const QStringList& lista);
    // The suggestion chosen in the list goes into its field.
    void lbPodpowiedzDblClick();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TForm_MainFaktury* m_okno;
    bool m_zapisany = false; // the row was stored since the showing: a further "OK" stores nothing
    PracaNiezapisana m_praca{*this};
    int m_precyzja;
    bool m_podpowiedziGotowe = false;
};
