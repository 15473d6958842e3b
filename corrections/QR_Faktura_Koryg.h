#pragma once

// The corrective invoice printout, created at start-up and kept for the whole run.

#include <QWidget>

class TQR_Faktura_Koryg : public QWidget
{
    Q_OBJECT
public:
    explicit TQR_Faktura_Koryg(QWidget* owner = nullptr);

    // Header style of the printout, taken from the main window's styl_naglowka.
    int styl_naglowka = 1;
};

extern TQR_Faktura_Koryg* QR_Faktura_Koryg;
