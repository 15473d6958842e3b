#pragma once

// The VAT register dialog: the period and the parties of a sales or purchase register, which it builds
// and previews. Created on first use and kept (hidden when closed) with the room that opens it.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>

#include <functional>
#include <memory>

class TForm_Engine_FireBird;
class TQR_Rejestr;

// What the dialog reads of the main window, asked each time it is needed.
struct UstawieniaRejestru
{
    std::function<void(QComboBox*)> wczytajSprzedawcow;  // fills a combo with the seller idents
    std::function<void(QComboBox*)> wczytajKontrahentow; // fills a combo with the contractor idents
    std::function<bool()> uwzgledniajKorekty;            // corrective invoices in the sales register
    std::function<void(bool)> podgladOtwarty;            // the main window's preview flag
};

class TDlg_Rej_Sprzed : public QDialog
{
    Q_OBJECT
public:
    TDlg_Rej_Sprzed(TForm_Engine_FireBird& engine, UstawieniaRejestru ustawienia, QWidget* owner = nullptr);
    ~TDlg_Rej_Sprzed() override;

    QDateEdit* DTP_OdKiedy = nullptr;
    QDateEdit* DTP_DoKiedy = nullptr;
    QCheckBox* chkSprzed = nullptr;
    QComboBox* CB_Sprzedawcy = nullptr;
    QCheckBox* Kontr = nullptr;
    QComboBox* CB_Kontrahenci = nullptr;
    QPushButton* btnRejestr = nullptr;
    QPushButton* btnZamknij = nullptr;

    // The list of the "Faktury" tab the register is built for: 0 the basic list (sales), 5 the purchase
    // list (purchases). Set by the opener before showing.
    void UstawListe(int lista) { m_lista = lista; }
    int lista() const { return m_lista; }

    void FormShow();
    void DTP_OdKiedyChange();
    void DTP_DoKiedyChange();
    void btnZamknijClick();
    void btnRejestrClick();
    // The checks of btnRejestrClick with their messages: false when nothing is to be built.
    bool Sprawdz();
    // Loads the register; false when the load failed (it was reported).
    bool Zaladuj();

    // The register printout, created by the first load and kept with the dialog.
    std::unique_ptr<TQR_Rejestr> QR_Rejestr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool zakupy() const { return m_lista == 5; }

    TForm_Engine_FireBird& m_engine;
    UstawieniaRejestru m_ustawienia;
    int m_lista = 0;
};
