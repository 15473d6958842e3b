#pragma once

// The print options of the "Administracja" and "Towary" tabs as every printout reads them: filled in one
// place from the options at the moment of printing and handed to the forms with the request of the one
// printout, so that no form reaches into the window.

#include <QString>

// The "Forma wydruku" radio buttons.
enum class FormaKopii { OryginalIKopia, BezNapisu, OryginalKopia, OryginalPlus };

// What the editor's print box adds for one printout, beside the document: the copies, the switches of the
// printed parts, the persons and the closing text typed for it, and the currency's conversion unit.
struct ZadanieWydruku
{
    bool duplikat = false;                              // checkDuplikat
    FormaKopii formaKopii = FormaKopii::OryginalIKopia; // the "Forma wydruku" group
    QString liczbaKopii = QStringLiteral("2");          // ComboBox8
    bool czysc = true;                                  // checkCzysc: a new document after the print
    bool drukujKurs = false;                            // checkDrukujKurs
    bool drukujWplacono = false;                        // checkWplacono
    bool pominNazwisko = false;                         // checkPominNazw
    bool slownieWidoczne = true;                        // chkSlownie
    bool dataSprzedazyWidoczna = true;                  // chkDataSprzedazy
    bool liczOdNetto = true;                            // checkLiczOdNetto, for a document that stores none
    QString osobaWystawiajaca, osobaOdbierajaca;        // ED_ImieNazwS, ED_ImieNazwK
    QString tekst;                                      // ED_Tekst: the closing text
};

struct UstawieniaWydruku
{
    int styl_naglowka = 1;                               // header style of invoices
    int precyzja = 2;                                    // decimals of amounts
    QString precyzjaTekst = QStringLiteral("2");         // CB_Precyzja: decimals of prices
    QString rozmiarCzcionki = QStringLiteral("8");       // CB_Rozmiar: the line font size
    bool fakturaBrutto = false;                          // chkFakturaBrutto: unit prices gross
    bool umowneCeny = true;                              // chkUmowne
    bool infoProgramu = true;                            // cbInfoMerivane
    bool papierFirmowy = false;                          // rgWydrukNaPapierze item 1: letterhead paper
    QString wysokoscPapieru = QStringLiteral("2,00 cm"); // Edpapier: its blank top margin
    bool terminSlownie = false;                          // chkData
    bool podatekOdWartosciDodanej = false;               // chbPodatekOdWartoscDodanej
    bool logo = false;                                   // checkLogo: print the seller's logo
    bool bezPieczeci = true;                             // checkPieczec
    bool podpis = false;                                 // dr_podpis: the stored signature picture
    int uwagiNaFakturze = 0;                             // rgUwagiNaFakturze
    QString uwagaStala;                                  // Edit1
    bool uwagaStalaWlaczona = false;                     // checkUwagi
    bool odwrotneObciazenie = false;                     // chkzlom: reverse charge
    bool naglowekPKWiU = false, naglowekMiary = false;   // chkNaglowek, chkNaglowek1
    QString tekstPKWiU = QStringLiteral("PKWiU");        // edtNaglowek
    QString tekstMiary = QStringLiteral("Miara");        // edtNaglowek1
    QString drukarka;                                    // ComboBox2: default printer by name
    QString drukarkaPDF;                                 // ComboBox1: the PDF printer by name
    ZadanieWydruku zadanie;                              // this printout's request
};
