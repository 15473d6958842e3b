#pragma once

// The goods-issue dialog "Wydanie towaru": the lines of the invoice on which Faktury stands, copied into
// the table POZYCJEWD of the desk's work database, ticked for this issue, and printed as the goods-issue
// packing list; the lines it prints are marked issued (WYDANO = 1) in WYST_POZYCJE before it prints.

#include "data/PoleceniaDokumentow.h"
#include "shell/PracaNiezapisana.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TForm_MainFaktury;
class TQR_Wydanie;

class TForm_Wydanie : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Wydanie(TForm_MainFaktury& okno, QWidget* owner = nullptr);

    QLineEdit* DB_Numer = nullptr;
    QLineEdit* DB_Firma = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Panel1 = nullptr;
    QPushButton* pnZaznacz = nullptr;
    QPushButton* pnOdznacz = nullptr;
    // One row per line: "Pozycja", "Nazwa towaru", "Ilość" and the "Wydaj" box.
    QTableWidget* DBCtrlGrid1 = nullptr;
    QComboBox* cbDrukowanie = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* btnAnuluj = nullptr;

    // Loads the lines; runs each time the dialog is shown.
    void FormShow();
    void SpeedButton1Click();
    void pnZaznaczClick();
    void pnOdznaczClick();
    void btnPodgladClick();
    void btnDrukujClick();
    void btnAnulujClick();

    ~TForm_Wydanie() override;

    // The packing list of the preview or print under way; nullptr between them.
    TQR_Wydanie* Raport() const { return m_raport.get(); }

    // The copy mark printed for an entry of cbDrukowanie.
    static QString NapisKopii(const QString& wpis);

    // Esc, "Anuluj" and the close button: the choices made are not dropped without the question.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Buduj();
    // Fills the work database's POZYCJEWD with the invoice's lines (all of them, or only those not issued
    // yet), dropping what an earlier opening left there.
    void Kopiuj(bool wszystkie);
    void Zaznacz(int wartosc);
    // Shows POZYCJEWD in the grid.
    void Pokaz();
    void ZmianaZaznaczenia(int wiersz, int kolumna);
    QString Numer() const;
    // The lines ticked in the work database, as they print.
    QList<LiniaWydania> DoDruku() const;
    // Marks the lines ticked issued before they go out (OznaczWydane). Refused (told in a box): lines another
    // desk issued are unticked, lines a save changed are read again. Failed (told in a box): the lines and
    // ticks stay as they were, for another try.
    enum class Oznaczenie { Oznaczono, Odmowa, Blad };
    Oznaczenie Oznacz(QMap<int, QVariant>& oznaczone);
    // Gives the lines marked back when their list did not go out; a refusal's reason is added to `tekst`.
    // False when a failure was reported already.
    bool Cofnij(const QMap<int, QVariant>& oznaczone, QString& tekst);

    TForm_MainFaktury& m_okno;
    std::unique_ptr<TQR_Wydanie> m_raport;
    bool m_wypelnianie = false;
    WskazanaFaktura m_faktura; // the invoice as read when the dialog was shown
    QList<int> m_wydaneWczesniej; // lines already issued when they were read: printed again, not issued
    PracaNiezapisana m_praca{*this};
};
