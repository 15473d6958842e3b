#include "printouts/StanDokumentu.h"

#include "shell/IKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QRadioButton>

StanDokumentu OdczytajStanDokumentu(const TForm_MainFaktury& o)
{
    StanDokumentu s;
    s.rodzaj = o.CB_Rodzaj->currentText();
    s.rodzajIndeks = o.CB_Rodzaj->currentIndex();
    s.numer = o.ED_NrFaktury->text();
    s.dataWystawienia = o.DateTimePicker1->date();
    s.terminPlatnosci = o.DateTimePicker2->date();
    s.dataSprzedazy = o.DateTimePicker3->date();
    s.miejsce = o.ED_MiejscWyst->text();
    s.formaPlatnosci = o.CB_FormaPl->currentText();
    s.terminTekst = o.CB_TerminPl->currentText();
    s.waluta = o.CB_Waluta->currentText();
    s.kurs = o.ED_Kurs->text();
    s.przelicznik = o.przelicznik;
    s.netto = o.ED_Netto->text();
    s.vat = o.ED_VAT->text();
    s.brutto = o.ED_Brutto->text();
    s.slownie = o.ED_Slownie->text();
    s.wplacono = o.ED_Wplacono->text();
    s.pozostalo = o.ED_Pozostalo->text();
    s.zamowienie = o.ED_Zamowienie->text();
    s.uwagi = o.ED_Uwagi->text();
    s.tekst = o.ED_Tekst->text();
    s.osobaWystawiajaca = o.ED_ImieNazwS->text();
    s.osobaOdbierajaca = o.ED_ImieNazwK->text();
    s.suma_netto = o.suma_netto;
    s.suma_vat = o.suma_vat;
    s.suma_brutto = o.suma_brutto;
    s.rabat = o.rabat;
    s.sprzedawca = o.CB_Sprzedawcy->currentText();
    s.proforma = o.checkProforma->isChecked();
    s.duplikat = o.checkDuplikat->isChecked();
    s.miesiacSprzedazy = o.checkMs->isChecked();
    s.drukujKurs = o.checkDrukujKurs->isChecked();
    s.drukujWplacono = o.checkWplacono->isChecked();
    s.pominNazwisko = o.checkPominNazw->isChecked();
    s.liczOdNetto = o.checkLiczOdNetto->isChecked();
    s.slownieWidoczne = o.chkSlownie->isChecked();
    s.dataSprzedazyWidoczna = o.chkDataSprzedazy->isChecked();
    if (o.checkBezNapisu->isChecked())
        s.formaKopii = FormaKopii::BezNapisu;
    else if (o.checkOrgKopia2->isChecked())
        s.formaKopii = FormaKopii::OryginalKopia;
    else if (o.checkOrgKopiaX->isChecked())
        s.formaKopii = FormaKopii::OryginalPlus;
    else
        s.formaKopii = FormaKopii::OryginalIKopia;
    s.liczbaKopii = kontrolki::liczbaKopii(o.ComboBox8->currentText());
    s.czysc = o.checkCzysc->isChecked();
    s.flaga_wydruku = o.flaga_wydruku;
    s.rozliczenie_zaliczek = o.rozliczenie_zaliczek;
    s.poprzedniaZaliczka = o.edtPoprzedniaFktZal->text();
    s.do_zaplaty = o.do_zaplaty;
    s.kwota_funduszu = o.kwota_funduszu;

    return s;
}
