#include "printouts/DrukDokumentu.h"

#include "printouts/QR_Faktura_Expo.h"
#include "printouts/RejestrWydrukow.h"
#include "shell/MainFaktury.h"

bool DrukujFaktureEksportowa(TForm_MainFaktury& okno, const Dokument& dokument, int tryb)
{
    TQR_Faktura_Expo& expo = TRejestrWydrukow::Okna(okno).FakturaExpo();
    expo.UstawBaze(*okno.Engine);
    expo.Wczytaj(dokument, okno.UstawieniaWydrukow());
    return expo.Wyjscie(tryb, okno);
}
