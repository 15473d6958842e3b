#pragma once

// The export invoice printout, created at start-up and kept for the whole run.

#include <QWidget>

class TQR_Faktura_Expo : public QWidget
{
    Q_OBJECT
public:
    explicit TQR_Faktura_Expo(QWidget* owner = nullptr);
};

extern TQR_Faktura_Expo* QR_Faktura_Expo;
