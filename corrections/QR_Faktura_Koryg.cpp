#include "corrections/QR_Faktura_Koryg.h"

#include "shell/MainFaktury.h"

TQR_Faktura_Koryg* QR_Faktura_Koryg = nullptr;

TQR_Faktura_Koryg::TQR_Faktura_Koryg(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("QR_Faktura_Koryg"));
    if (Form_MainFaktury)
        styl_naglowka = Form_MainFaktury->styl_naglowka;
}
