#pragma once

// The contractor editor (Tn_kontr, caption "Kontrahenci") and the seller editor derived from it
// (Tn_kontr1, caption "Sprzedawcy"). Both edit one row of the data module's table: the opener positions
// the table on the row to edit (tryb_edycji true) or asks for a new row (false) and shows the editor
// modally. The form copies the row into its fields when shown and writes them back on "OK", so a refused
// save leaves the user's input in the form.

#include "shell/PracaNiezapisana.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TForm_MainFaktury;
class TTabKartoteki;

namespace k7::db {
class Table;
}

class Tn_kontr : public QDialog
{
public:
    explicit Tn_kontr(TTabKartoteki& tab, QWidget* owner = nullptr);

    bool tryb_edycji = false;
    QString stary_ident;

    QLineEdit* DB_Ident = nullptr;
    QPlainTextEdit* DB_Firma = nullptr;
    QLineEdit* DB_Nazwisko = nullptr;
    QLineEdit* DB_Ulica = nullptr;
    QLineEdit* DB_Kod = nullptr;
    QComboBox* DB_Miejsc = nullptr;
    QLineEdit* DB_Kraj = nullptr;
    QLineEdit* DB_Telefon = nullptr;
    QLineEdit* DB_Faks = nullptr;
    QLineEdit* DB_Email = nullptr;
    QLineEdit* DB_GG = nullptr;
    QLineEdit* DB_WWW = nullptr;
    QLineEdit* DB_SKYPE = nullptr;
    QLineEdit* DB_NIP = nullptr;
    QLineEdit* DB_REGON = nullptr;
    QLineEdit* DBEdit7 = nullptr; // PESEL
    QLineEdit* DB_Bank = nullptr;
    QLineEdit* DBEdit2 = nullptr; // bank address
    QLineEdit* DBEdit1 = nullptr; // SWIFT
    QPlainTextEdit* DB_R3 = nullptr;
    QLineEdit* DB_Rabat = nullptr;
    QLineEdit* DB_NrRej = nullptr;
    QLineEdit* DB_Uwagi = nullptr;
    QCheckBox* chkForma = nullptr;
    QCheckBox* chkTermin = nullptr;
    QCheckBox* chkRodzaj = nullptr;
    QCheckBox* chkWaluta = nullptr;
    QComboBox* CB_FormaPl = nullptr;
    QComboBox* CB_TerminPl = nullptr;
    QComboBox* CB_Rodzaj = nullptr;
    QComboBox* CB_Waluta = nullptr;
    QPushButton* btnPrzywroc = nullptr;  // "OK"
    QPushButton* Panel1 = nullptr;       // "Anuluj"
    QToolButton* SpeedButton1 = nullptr; // e-mail
    QToolButton* SpeedButton2 = nullptr; // GG
    QToolButton* SpeedButton3 = nullptr; // www
    QToolButton* SpeedButton4 = nullptr; // Skype

    // Shows the form modally (FormShow first).
    int exec() override;
    // Esc, "Anuluj" and the close button: typed work is not dropped without the question.
    void reject() override;

    virtual void FormShow();
    virtual void btnPrzywrocClick();
    virtual void Panel1Click();
    void chkFormaClick();
    void chkTerminClick();
    void chkRodzajClick();
    void chkWalutaClick();
    void DB_KodExit();
    // DB_NIPExit once for each text of the box.
    void SprawdzNIP();
    void DB_NIPExit();
    void DBEdit7Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    bool CzyIdentIstnieje();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The table the form edits.
    virtual k7::db::Table& Tabela() const;
    // Puts the row's values into the fields (account parts joined) / the fields into the current row.
    void WczytajPola();
    // Every number box reads as a number of its column's kind; the first that does not is refused.
    bool LiczbyPoprawne();
    void ZapiszPola();
    // Posts the row and re-points a changed identifier in one transaction; on a failure reports it,
    // rolls back and returns false with the table back in browse state.
    bool ZapiszWiersz(const QString& zrodlo);
    void PrzemianujWEdytorze(const QString& stary, const QString& nowy);

    TTabKartoteki& m_tab; // the lists re-sorted after a save
    TForm_MainFaktury* m_okno;
    QGridLayout* m_siatka = nullptr;
    QList<QWidget*> m_tylkoKontrahent; // controls a seller does not use, with their labels
    bool m_nowyWiersz = false;         // the showing started a new row
    bool m_zapisany = false;           // the row was stored since the showing
    PracaNiezapisana m_praca{*this};
};

class Tn_kontr1 : public Tn_kontr
{
public:
    explicit Tn_kontr1(TTabKartoteki& tab, QWidget* owner = nullptr);

    QComboBox* DBLookupComboBox1 = nullptr; // ID_NUMERACJI
    QLineEdit* DBEdit3 = nullptr;           // NR_DOWODU
    QLineEdit* DBEdit4 = nullptr;           // DOWOD_DATA
    QLineEdit* DBEdit5 = nullptr;           // DOWOD_WYDAWCA
    QGroupBox* gbLogo = nullptr;
    QLabel* dbimgLogo = nullptr;
    QToolButton* SpeedButton5 = nullptr; // "Wczytaj logo"

    void FormShow() override;
    void btnPrzywrocClick() override;
    void Panel1Click() override;
    void btnWczytajLogoClick();
    // The logo's place and size in the group box for a picture of this size.
    static QRect DopasujLogo(QSize obraz, QSize ramka, int wysokoscPrzycisku);

    QImage logo; // the picture the row's LOGO receives

protected:
    void keyPressEvent(QKeyEvent* event) override;
    k7::db::Table& Tabela() const override;

private:
    void PokazLogo();
};
