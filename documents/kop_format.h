#pragma once

// The envelope dialog: a format and the logo option, then a preview or print of one envelope for the
// document being edited, or of one envelope per selected invoice of the basic list.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
class TForm_MainFaktury;
class TQR_Koperta;
namespace k7 {
class DataGrid;
}

class Tkoperty_form : public QDialog
{
    Q_OBJECT
public:
    explicit Tkoperty_form(TForm_MainFaktury* okno);
    ~Tkoperty_form() override;

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // C6
    QRadioButton* RadioButton2 = nullptr; // DL
    QRadioButton* RadioButton3 = nullptr; // C5
    QRadioButton* RadioButton4 = nullptr; // C5 on a landscape sheet
    QCheckBox* chkLogo = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "drukuj"
    QToolButton* SpeedButton2 = nullptr; // "podgląd"
    QToolButton* sbAnuluj = nullptr;

    // Set by the caller before the dialog is shown.
    bool jedna_koperta = true;
    int ilosc_kopert = 0;
    // List mode: the invoices to print, in the list's order. Left empty, the first ilosc_kopert selected
    // rows of the basic invoice grid are taken.
    QStringList numery_faktur;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void sbAnulujClick(QObject* Sender);

    // The printout of the chosen format, new for each run.
    std::unique_ptr<TQR_Koperta> UtworzWydruk() const;

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Positions the seller and contractor on the given idents (exactly); false, after saying which one is
    // missing, when either is not there.
    bool UstawStrony(const QString& sprzedawca, const QString& kontrahent);
    // Before an envelope whose addressee does not fit its window goes to the printer.
    static void OstrzezZaDlugimAdresem(const TQR_Koperta& koperta);

    TForm_MainFaktury* m_okno;
    bool m_zamkniety = false;
};
