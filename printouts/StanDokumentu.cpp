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
    s.przelicznik = o.przelicznik;
    s.suma_netto = o.suma_netto;
    s.suma_vat = o.suma_vat;
    s.suma_brutto = o.suma_brutto;
    s.rabat = o.rabat;
    s.flaga_wydruku = o.flaga_wydruku;
    s.rozliczenie_zaliczek = o.rozliczenie_zaliczek;
    s.do_zaplaty = o.do_zaplaty;
    s.kwota_funduszu = o.kwota_funduszu;
    s.poprzedniaZaliczka = o.edtPoprzedniaFktZal->text();

    return s;
}
