#include "printouts/FormyWydrukow.h"

#include "printouts/QR_Faktura_Expo.h"
#include "printouts/QR_Faktura_RR.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/QR_Faktura_VAT_z_Przelewem.h"
#include "printouts/QR_Faktura_Zaliczkowa.h"
#include "printouts/QR_Rachunek.h"
#include "printouts/frFakturaRRFundusz.h"
#include "printouts/frParagonFiskalny.h"

void UtworzFormyWydrukow(const UstawieniaWydruku&, const std::function<void()>& krok)
{
    QR_Faktura_Expo = new TQR_Faktura_Expo();
    krok();
}

void ZwolnijFormyWydrukow()
{
    // The forms the dispatcher created on first use go with the others.
    delete QR_Faktura_VAT;
    QR_Faktura_VAT = nullptr;
    delete QR_Rachunek;
    QR_Rachunek = nullptr;
    delete frParagonFiskalny;
    frParagonFiskalny = nullptr;
    delete QR_Faktura_VAT_z_Przelewem;
    QR_Faktura_VAT_z_Przelewem = nullptr;
    delete QR_Faktura_Zaliczkowa;
    QR_Faktura_Zaliczkowa = nullptr;
    delete QR_Faktura_RR;
    QR_Faktura_RR = nullptr;
    delete frFakturaRRFundusz;
    frFakturaRRFundusz = nullptr;
    delete QR_Faktura_Expo;
    QR_Faktura_Expo = nullptr;
}
