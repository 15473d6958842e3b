#include "printouts/QR_Faktura_Expo.h"

TQR_Faktura_Expo* QR_Faktura_Expo = nullptr;

TQR_Faktura_Expo::TQR_Faktura_Expo(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("QR_Faktura_Expo"));
}
