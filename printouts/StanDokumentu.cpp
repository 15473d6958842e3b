#include "printouts/StanDokumentu.h"

#include "shell/IEdytorDokumentu.h"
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

    s.styl_naglowka = o.styl_naglowka;
    s.precyzja = Precyzja;
    s.precyzjaTekst = o.CB_Precyzja->currentText();
    s.rozmiarCzcionki = o.CB_Rozmiar->currentText();
    s.fakturaBrutto = o.chkFakturaBrutto->isChecked();
    s.umowneCeny = o.chkUmowne->isChecked();
    s.infoProgramu = o.cbInfoMerivane->isChecked();
    s.papierFirmowy = o.rgWydrukNaPapierze->itemIndex() == 1;
    s.wysokoscPapieru = o.Edpapier->text();
    s.terminSlownie = o.chkData->isChecked();
    s.podatekOdWartosciDodanej = o.chbPodatekOdWartoscDodanej->isChecked();
    s.logo = o.checkLogo->isChecked();
    s.bezPieczeci = o.checkPieczec->isChecked();
    s.podpis = o.dr_podpis->isChecked();
    s.uwagiNaFakturze = o.rgUwagiNaFakturze->itemIndex();
    s.uwagaStala = o.Edit1->text();
    s.uwagaStalaWlaczona = o.checkUwagi->isChecked();
    s.odwrotneObciazenie = o.chkzlom->isChecked();
    s.naglowekPKWiU = o.chkNaglowek->isChecked();
    s.tekstPKWiU = o.edtNaglowek->text();
    s.naglowekMiary = o.chkNaglowek1->isChecked();
    s.tekstMiary = o.edtNaglowek1->text();
    return s;
}
