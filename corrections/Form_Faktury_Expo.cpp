#include "corrections/Form_Faktury_Expo.h"

TForm_Faktury_Expo* Form_Faktury_Expo = nullptr;

TForm_Faktury_Expo::TForm_Faktury_Expo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Faktury_Expo"));
    setWindowTitle(QStringLiteral("Invoice"));
}
