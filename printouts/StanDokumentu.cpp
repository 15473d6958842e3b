/*
 * Produces the StanDokumentu that the printouts read, from either of two sources: the open editor,
 * or a stored document together with the print options. StanWydruku takes the facts from the
 * document and the print choices from the ZadanieWydruku inside the options. ZadanieZeStanu goes
 * the other way and picks those choices out of a state again. A new print choice therefore has to
 * be added to both.
 */
#include "printouts/StanDokumentu.h"

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/Dokument.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"

#include "shell/IEdytorDokumentu.h"
#include "shell/IKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QRadioButton>

#include <algorithm>

// OpiszDokument runs first and the editor's computed values are written over its result, so for
// the fields assigned below the values from Wartosci win.
StanDokumentu OdczytajStanDokumentu(const TForm_MainFaktury& o)
{
    StanDokumentu s;
    o.Uslugi().edytor->OpiszDokument(s);
    s.przelicznik = o.Uslugi().edytor->Wartosci().przelicznik;
    s.suma_netto = o.Uslugi().edytor->Wartosci().suma_netto;
    s.suma_vat = o.Uslugi().edytor->Wartosci().suma_vat;
    s.suma_brutto = o.Uslugi().edytor->Wartosci().suma_brutto;
    s.rabat = o.Uslugi().edytor->Wartosci().rabat;
    s.rozliczenie_zaliczek = o.Uslugi().edytor->Wartosci().rozliczenie_zaliczek;
    s.do_zaplaty = o.Uslugi().edytor->Wartosci().do_zaplaty;
    s.kwota_funduszu = o.Uslugi().edytor->Wartosci().kwota_funduszu;
    s.poprzedniaZaliczka = o.Uslugi().edytor->Wartosci().poprzedniaZaliczka;

    return s;
}

// Works only from its arguments and leaves the editor alone. The amount in words is given the
// stored currency, "zł", not the "PLN" that is shown. A stored basis other than "brutto" counts as
// net.
StanDokumentu StanWydruku(const Dokument& d, const UstawieniaWydruku& u)
{
    const NaglowekDokumentu& n = d.naglowek;
    const ZadanieWydruku& z = u.zadanie;
    StanDokumentu s;
    s.rodzaj = n.rodzajTekst.isEmpty() ? RodzajeWKolejnosciZapisu().value(n.rodzaj) : n.rodzajTekst;
    s.rodzajIndeks = n.rodzaj;
    s.numer = n.numer;
    s.dataWystawienia = n.dataWystawienia;
    s.terminPlatnosci = n.dataPlatnosci;
    s.dataSprzedazy = n.dataSprzedazy;
    s.miejsce = n.miejsceWystawienia;
    s.formaPlatnosci = n.formaPlatnosci;
    s.terminTekst = n.terminPlatnosci;
    // The home currency is stored as "zł" and shown as "PLN".
    s.waluta = n.waluta == QStringLiteral("zł") ? QStringLiteral("PLN") : n.waluta;
    // A document without a rate gets an empty text, not a zero.
    s.kurs = n.kurs ? k7::floatToStr(*n.kurs) : QString();
    s.dataKursu = n.kursZ.trimmed();
    // A stored 0 or negative unit becomes 1, while 100 stays 100.
    s.przelicznik = std::max(1, n.przelicznik); // the unit stored with the rate, not today's table's
    // These three are the amounts as formatted text; suma_netto, suma_vat and suma_brutto below
    // keep the same figures as plain numbers.
    s.netto = wydruk::Kwota2(n.netto);
    s.vat = wydruk::Kwota2(n.vat);
    s.brutto = wydruk::Kwota2(n.brutto);
    // A document without lines has no amount to write out.
    s.slownie = d.pozycje.empty() ? QString() : KwotaSlownieWaluty(wydruk::Kwota2(n.brutto), n.waluta);
    s.wplacono = k7::floatToStr(n.wplacono);
    s.pozostalo = wydruk::Kwota2(n.pozostalo);
    s.zamowienie = n.zamowienie;
    s.uwagi = n.uwagi;
    s.tekst = z.tekst;
    s.osobaWystawiajaca = z.osobaWystawiajaca;
    s.osobaOdbierajaca = z.osobaOdbierajaca;
    s.suma_netto = n.netto;
    s.suma_vat = n.vat;
    // The four lists grow together, so one index stands for the same rate in all of them. Adding
    // to one alone would shift the rows against each other.
    for (const SumaStawki& t : d.sumy) {
        s.vatStawek.push_back(t.vat);
        s.nettoStawek.push_back(t.netto);
        s.vatZlStawek.push_back(t.vatZl);
        s.nettoZlStawek.push_back(t.nettoZl);
    }
    s.suma_brutto = n.brutto;
    s.rabat = n.rabat;
    s.sprzedawca = n.idSprzedawcy;
    s.proforma = d.rodzina == Rodzina::Proforma;
    s.duplikat = z.duplikat;
    s.miesiacSprzedazy = n.miesiacSprzedazy != 0;
    s.drukujKurs = z.drukujKurs;
    s.drukujWplacono = z.drukujWplacono;
    s.pominNazwisko = z.pominNazwisko;
    // Pro formas and advances store no basis: the editor's box says it.
    s.liczOdNetto = n.liczOd.isEmpty() ? z.liczOdNetto : n.liczOd != QLatin1String("brutto");
    s.slownieWidoczne = z.slownieWidoczne;
    s.dataSprzedazyWidoczna = z.dataSprzedazyWidoczna;
    s.formaKopii = z.formaKopii;
    s.liczbaKopii = z.liczbaKopii;
    s.czysc = z.czysc;
    s.rozliczenie_zaliczek = n.koncowa != 0;
    s.poprzedniaZaliczka = n.nrPoprzedniej;
    s.do_zaplaty = n.wplacono;
    // Relies on s.rodzaj as settled at the top, including the name looked up when the document
    // stores no text. Other kinds keep the default kwota_funduszu.
    if (s.rodzaj == QLatin1String(RodzajRRFundusz)) {
        // The fund's levy: 0.1 % of the per-rate net totals, in whole złoty, as the editor's totals take it
        // off.
        double netto = 0;
        for (const SumaStawki& t : d.sumy)
            netto += t.netto;
        // Net totals of 10 000 and 2 345 give 12 345 * 0.1 * 0.01 = 12.345, so 12 is kept.
        // Rounding comes after the summing, because rounding per rate could give another result.
        s.kwota_funduszu = Zaokraglij(netto * 0.1 * 0.01, 0);
    }
    return s;
}

ZadanieWydruku ZadanieZeStanu(const StanDokumentu& s)
{
    ZadanieWydruku z;
    z.duplikat = s.duplikat;
    z.formaKopii = s.formaKopii;
    z.liczbaKopii = s.liczbaKopii;
    z.czysc = s.czysc;
    z.drukujKurs = s.drukujKurs;
    z.drukujWplacono = s.drukujWplacono;
    z.pominNazwisko = s.pominNazwisko;
    z.slownieWidoczne = s.slownieWidoczne;
    z.dataSprzedazyWidoczna = s.dataSprzedazyWidoczna;
    // This is the basis already settled in the state. After StanWydruku it can be the document's
    // own basis rather than the option first passed in.
    z.liczOdNetto = s.liczOdNetto;
    z.osobaWystawiajaca = s.osobaWystawiajaca;
    z.osobaOdbierajaca = s.osobaOdbierajaca;
    z.tekst = s.tekst;
    return z;
}
