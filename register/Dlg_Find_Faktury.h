#pragma once

// The invoice search: basic invoices found by a fragment of their number, by data of their contractor
// or by the name of a sold item; the chosen one is loaded into the editor. Every typed text is a bound
// parameter and is matched literally ("%" and "_" are plain characters).

#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RadioGroup.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class TTabFaktury;

class TDlg_Find_Faktury : public QDialog
{
    Q_OBJECT
public:
    explicit TDlg_Find_Faktury(TTabFaktury& okno, QWidget* owner = nullptr);
    ~TDlg_Find_Faktury() override;

    k7::DataGrid* DBGrid_Find = nullptr;
    k7::RadioGroup* rgOpcjeSzukania = nullptr;
    QGroupBox* OpcjeKontrahenta = nullptr;
    QCheckBox* chbIdKontrahenta = nullptr;
    QCheckBox* chbNazwaKontrahenta = nullptr;
    QCheckBox* chbAdresKontrahenta = nullptr;
    QCheckBox* chbNIPKontrahenta = nullptr;
    QLineEdit* edNIPKontrahenta = nullptr;
    QLineEdit* edSzukanyCiagZnakow = nullptr;
    QCheckBox* chbZapamietajWarWyszukiwania = nullptr;
    QPushButton* btnSzukaj = nullptr;
    QPushButton* btnWczytaj = nullptr;
    QPushButton* btnAnuluj = nullptr;

    // True when Query1 holds the result of a search with a condition.
    bool wynik_wyszukiwania = false;

    void FormCreate();
    void rgOpcjeSzukaniaClick();
    void chbNIPKontrahentaClick();
    void btnSzukajClick();
    void btnWczytajClick();
    void btnAnulujClick();
    void SzukajPoNumerze();
    void SzukajPoKontrahencie();
    void SzukajPoPozycjach();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void Wszystkie();
    void ZwezKolumny(int dzielnik);
    void UstawKolumny();
    void OgraniczPola();
    void ZapiszUstawienia();

    TTabFaktury& o;
};
