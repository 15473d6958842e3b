#pragma once

// The corrective invoice printout, created at start-up and kept for the whole run.

#include "common/UstawieniaWydruku.h"

#include <QWidget>

class TQR_Faktura_Koryg : public QWidget
{
    Q_OBJECT
public:
    explicit TQR_Faktura_Koryg(const UstawieniaWydruku& ustawienia, QWidget* owner = nullptr);

    // Header style of the printout, as the main window had it at creation.
    int styl_naglowka = 1;
};

extern TQR_Faktura_Koryg* QR_Faktura_Koryg;
