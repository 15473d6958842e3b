#include "printouts/FormyWydrukow.h"

#include "printouts/QR_Faktura_Expo.h"

void UtworzFormyWydrukow(const UstawieniaWydruku&, const std::function<void()>& krok)
{
    QR_Faktura_Expo = new TQR_Faktura_Expo();
    krok();
}

void ZwolnijFormyWydrukow()
{
    delete QR_Faktura_Expo;
    QR_Faktura_Expo = nullptr;
}
