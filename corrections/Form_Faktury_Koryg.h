#pragma once

// The corrective invoice editor, created at start-up and kept for the whole run.

#include <QDialog>

class TForm_Faktury_Koryg : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Faktury_Koryg(QWidget* owner = nullptr);
};

extern TForm_Faktury_Koryg* Form_Faktury_Koryg;
