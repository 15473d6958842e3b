#pragma once

// The corrective note printout, created at start-up and kept for the whole run.

#include <QWidget>

class TQR_Nota : public QWidget
{
    Q_OBJECT
public:
    explicit TQR_Nota(QWidget* owner = nullptr);
};

extern TQR_Nota* QR_Nota;
