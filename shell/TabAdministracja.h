#pragma once

// The "Administracja" tab: numbering schemes, the program's options, the print settings, the automatic
// archive and the version check. It is the frame's own room; the other rooms read its options through
// IUstawieniaProgramu.

#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RadioGroup.h"
#include "shell/IUstawieniaProgramu.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TForm_MainFaktury;

namespace k7 {
class SpinButton;
}

class TTabAdministracja : public QWidget, public IUstawieniaProgramu
{
    Q_OBJECT
public:
    explicit TTabAdministracja(TForm_MainFaktury& okno, QWidget* parent = nullptr);

    k7::DataGrid* DBGrid_Numeracje = nullptr;
    QToolButton* SpeedButton34 = nullptr;
    QToolButton* SpeedButton35 = nullptr;
    QToolButton* SpeedButton36 = nullptr;
    QToolButton* SpeedButton37 = nullptr;
    QToolButton* SpeedButton38 = nullptr;
    QToolButton* SpeedButton40 = nullptr;
    QToolButton* SpeedButton39 = nullptr;
    QCheckBox* checkNowaNum = nullptr;
    QCheckBox* checkMagazyn = nullptr;
    QCheckBox* chbVat = nullptr;
    QComboBox* cbVat = nullptr;
    QComboBox* CB_Precyzja = nullptr;
    QComboBox* ComboBox1 = nullptr; // PDF printer
    QComboBox* ComboBox2 = nullptr; // default printer
    QToolButton* pnlpdf = nullptr;
    QProgressBar* Progress1 = nullptr;
    QComboBox* CB_Rozmiar = nullptr;
    k7::RadioGroup* rgWydrukNaPapierze = nullptr;
    QLineEdit* Edpapier = nullptr;
    k7::SpinButton* CSpinButton1 = nullptr;
    QCheckBox* checkLogo = nullptr;
    QCheckBox* dr_podpis = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "wczytaj podpis"
    QLabel* podpis = nullptr;            // hidden signature picture
    QCheckBox* checkPieczec = nullptr;
    QCheckBox* cbInfoMerivane = nullptr;
    QCheckBox* chbPodatekOdWartoscDodanej = nullptr;
    k7::RadioGroup* rgUwagiNaFakturze = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* imgObrazUwagi = nullptr; // hidden
    QCheckBox* chkUmowne = nullptr;
    QCheckBox* chkzlom = nullptr;
    QCheckBox* chkData = nullptr;
    QCheckBox* chkFakturaBrutto = nullptr;
    QCheckBox* checkUwagi = nullptr; // hidden
    QCheckBox* checkUwagiKontr = nullptr;
    QCheckBox* checkZapis = nullptr;
    QComboBox* cbStylNaglowkaFak = nullptr;
    QCheckBox* checkMiejscAlt = nullptr;
    QLineEdit* MiejsceWyst = nullptr;
    QCheckBox* checkPasswd = nullptr;
    QCheckBox* chkAktualizacja = nullptr;
    QLineEdit* edtWersja = nullptr;
    QLineEdit* edtWersjaN = nullptr;
    QToolButton* pnlAktualizuj = nullptr;
    QProgressBar* Progress = nullptr;
    k7::RadioGroup* rgArchiwizacja = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* Lokalizator = nullptr;

    // Connects the tab's controls and the toolbar's archive buttons to the handlers below.
    void Polacz();
    // The tab is shown: the printers, the numbering grid and the dependent controls are set again.
    void Aktywuj();

    // States of dependent controls.
    void checkMiejscAltClick(QObject* Sender);
    void chbVatClick(QObject* Sender);
    void rgWydrukNaPapierzeClick(QObject* Sender);
    void rgUwagiNaFakturzeClick(QObject* Sender);

    // Numbering, options, archive.
    void SpeedButton34Click(QObject* Sender);
    void SpeedButton35Click(QObject* Sender);
    void SpeedButton36Click(QObject* Sender);
    void SpeedButton37Click(QObject* Sender);
    void SpeedButton38Click(QObject* Sender);
    void SpeedButton40Click(QObject* Sender);
    void SpeedButton39Click(QObject* Sender);
    void DBGrid_NumeracjeKeyDown(QObject* Sender, int Key);
    void DBGrid_NumeracjeColExit(QObject* Sender);
    void cbStylNaglowkaFakChange(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void ComboBox2Change(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void CB_PrecyzjaChange(QObject* Sender);
    void checkPasswdClick(QObject* Sender);
    void CSpinButton1DownClick(QObject* Sender);
    void CSpinButton1UpClick(QObject* Sender);
    void pnlAktualizujClick(QObject* Sender);
    void btnArchClick(QObject* Sender);
    void LokalizatorClick(QObject* Sender);
    void btnDeArchClick(QObject* Sender);
    // The dated archive of the database into the folder of Edit3 (the automatic archive's step).
    bool ArchiwizujBaze();
    void ArchiwizacjaAutomatyczna();

    UstawieniaProgramu Ustawienia() const override;
    // Sets the precision of calculations and shown amounts, and the currency decimals of the number
    // formats; the rooms read it in Ustawienia().
    void UstawPrecyzje(int precyzja);

private:
    void Buduj();
    // Stores the numbering row's cells confirmed in the grid through the commands in data/, then shows the
    // row as stored. A counter lowered below a stored number is asked first; one another desk changed is
    // refused and the stored row shown. On any other refusal the row stays as typed, or, when the row is
    // being left (naWyjsciu), is dropped with a word. False when nothing was stored.
    bool ZapiszNumeracje(bool naWyjsciu = false);

    TForm_MainFaktury& m_okno;
    int m_precyzja = 2;
};
