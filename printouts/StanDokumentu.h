#pragma once

// The texts and switches of a document as the printouts read them. The forms that print a document value
// derive them from it and the print request (StanWydruku); the corrective invoice's printout still takes
// them from the "Wystaw" tab and the window's totals at the moment of printing (OdczytajStanDokumentu).

#include "printouts/KopieWydruku.h"

#include <QDate>
#include <QString>

#include <vector>

class TForm_MainFaktury;
struct Dokument;

struct StanDokumentu
{
    // ---- the document ("Wystaw")
    QString rodzaj;         // CB_Rodzaj, as shown ("faktura VAT")
    int rodzajIndeks = 0;   // its item index (the stored kind)
    QString numer;          // ED_NrFaktury
    QDate dataWystawienia;  // DateTimePicker1
    QDate terminPlatnosci;  // DateTimePicker2
    QDate dataSprzedazy;    // DateTimePicker3
    QString miejsce;        // ED_MiejscWyst
    QString formaPlatnosci; // CB_FormaPl
    QString terminTekst;    // CB_TerminPl
    QString waluta;         // CB_Waluta
    QString kurs;           // ED_Kurs
    QString dataKursu;      // the date of the rate table the rate was taken from; empty for a typed rate
    int przelicznik = 1;
    QString netto, vat, brutto;                  // ED_Netto, ED_VAT, ED_Brutto
    QString slownie;                             // ED_Slownie
    QString wplacono, pozostalo;                 // ED_Wplacono, ED_Pozostalo
    QString zamowienie, uwagi, tekst;            // ED_Zamowienie, ED_Uwagi, ED_Tekst
    QString osobaWystawiajaca, osobaOdbierajaca; // ED_ImieNazwS, ED_ImieNazwK
    double suma_netto = 0, suma_vat = 0, suma_brutto = 0;
    // Each rate's tax and net in the document's currency (its rate table); empty: suma_vat, suma_netto.
    std::vector<double> vatStawek, nettoStawek;
    // The same rows in złoty as the rate table gives them (the rows its save stores, which the register
    // adds up); empty: the rows above converted one by one.
    std::vector<double> vatZlStawek, nettoZlStawek;
    int rabat = 0;      // the document's discount in percent
    QString sprzedawca; // CB_Sprzedawcy: IDENT of the seller
    bool proforma = false, duplikat = false, miesiacSprzedazy = false, drukujKurs = false;
    bool drukujWplacono = false, pominNazwisko = false, liczOdNetto = true, slownieWidoczne = true;
    bool dataSprzedazyWidoczna = true;
    FormaKopii formaKopii = FormaKopii::OryginalIKopia;
    QString liczbaKopii = QStringLiteral("2"); // ComboBox8
    bool czysc = true;                         // checkCzysc
    bool rozliczenie_zaliczek = false;         // the advance is the final settlement of its chain
    QString poprzedniaZaliczka;                // edtPoprzedniaFktZal
    double do_zaplaty = 0;                     // the amount paid as the editor keeps it
    double kwota_funduszu = 0;                 // the fund levy of a "VAT RR fundusz"
};

StanDokumentu OdczytajStanDokumentu(const TForm_MainFaktury& okno);

// The printed texts of a document under the print request (u.zadanie): the amounts as the editor shows
// them, the kind's text by its stored index when the value carries none, the home currency as "PLN".
StanDokumentu StanWydruku(const Dokument& d, const UstawieniaWydruku& u);

// The print box's part of an editor's state as the request of one printout.
ZadanieWydruku ZadanieZeStanu(const StanDokumentu& s);
