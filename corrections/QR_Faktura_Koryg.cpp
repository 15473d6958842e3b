#include "corrections/QR_Faktura_Koryg.h"

TQR_Faktura_Koryg* QR_Faktura_Koryg = nullptr;

TQR_Faktura_Koryg::TQR_Faktura_Koryg(const UstawieniaWydruku& ustawienia, QWidget* owner)
    : QWidget(owner), styl_naglowka(ustawienia.styl_naglowka)
{
    setObjectName(QStringLiteral("QR_Faktura_Koryg"));
}
