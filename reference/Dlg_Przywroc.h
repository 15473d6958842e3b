#pragma once

// "Przywróć kontrahentów": the hidden contractors, each with its "Usuniety" box ticked; "przywróć" shows
// again every contractor whose box the user cleared.

#include <QDialog>

class QPushButton;
class QTableWidget;
class TForm_MainFaktury;

class TDlg_Przywroc : public QDialog
{
public:
    explicit TDlg_Przywroc(TForm_MainFaktury* okno);

    QTableWidget* DBCtrlGrid1 = nullptr;
    QPushButton* btnPrzywroc = nullptr; // "przywróć"
    QPushButton* btnZamknij = nullptr;  // "anuluj"

    int exec() override;
    void FormShow();
    void btnPrzywrocClick();

private:
    TForm_MainFaktury* m_okno;
};
