/*
 * Requests the registry's FakturaExpo form, then calls krok, which must be non-empty.
 */
#include "printouts/FormyWydrukow.h"

#include "printouts/RejestrWydrukow.h"

void UtworzFormyWydrukow(TForm_MainFaktury& okno, const std::function<void()>& krok)
{
    TRejestrWydrukow::Okna(okno).FakturaExpo();
    krok();
}
