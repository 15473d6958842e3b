#include "printouts/StanDokumentu.h"

#include "shell/IEdytorDokumentu.h"
#include "shell/IKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QRadioButton>

StanDokumentu OdczytajStanDokumentu(const TForm_MainFaktury& o)
{
    StanDokumentu s;
    o.Uslugi().edytor->OpiszDokument(s);
    s.przelicznik = o.Uslugi().edytor->Wartosci().przelicznik;
    s.suma_netto = o.Uslugi().edytor->Wartosci().suma_netto;
    s.suma_vat = o.Uslugi().edytor->Wartosci().suma_vat;
    s.suma_brutto = o.Uslugi().edytor->Wartosci().suma_brutto;
    s.rabat = o.Uslugi().edytor->Wartosci().rabat;
    s.flaga_wydruku = o.Uslugi().edytor->Wartosci().flaga_wydruku;
    s.rozliczenie_zaliczek = o.Uslugi().edytor->Wartosci().rozliczenie_zaliczek;
    s.do_zaplaty = o.Uslugi().edytor->Wartosci().do_zaplaty;
    s.kwota_funduszu = o.Uslugi().edytor->Wartosci().kwota_funduszu;
    s.poprzedniaZaliczka = o.Uslugi().edytor->Wartosci().poprzedniaZaliczka;

    return s;
}
