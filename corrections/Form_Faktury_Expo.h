#pragma once

// The export invoice editor, created at start-up and kept for the whole run.

#include <QDialog>

class TForm_Faktury_Expo : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Faktury_Expo(QWidget* owner = nullptr);
};

extern TForm_Faktury_Expo* Form_Faktury_Expo;
