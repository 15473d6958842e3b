#pragma once

// The options of the "Administracja" tab as the other rooms read them: a value taken when it is needed,
// so that no room reaches into that tab's controls.

#include <QString>

struct UstawieniaProgramu
{
    // Documents and the editor.
    bool wersjaMagazynowa = false;         // checkMagazyn: stock keeping
    bool ostrzegajPrzedNadpisaniem = true; // checkZapis
    bool nowaNumeracjaWMiesiacu = false;   // checkNowaNum
    bool domyslnyVat = false;              // chbVat: an empty VAT code takes stawkaDomyslnegoVat
    QString stawkaDomyslnegoVat;           // cbVat
    bool uwagiKontrahenta = false;         // checkUwagiKontr
    bool miejsceAlternatywne = false;      // checkMiejscAlt: the place of issue is miejsceWystawienia
    QString miejsceWystawienia;            // MiejsceWyst

    // Printing.
    QString drukarka;             // ComboBox2: the chosen entry's text, empty when none is chosen
    QString drukarkaPDF;          // ComboBox1: the same for the PDF printer
    int precyzja = 2;             // CB_Precyzja as accepted: decimals of calculations
    int precyzjaWyswietlania = 2; // decimals of the amounts shown
    QString precyzjaTekst = QStringLiteral("2");         // CB_Precyzja as typed
    QString rozmiarCzcionki = QStringLiteral("8");       // CB_Rozmiar
    bool papierFirmowy = false;                          // rgWydrukNaPapierze item 1
    QString wysokoscPapieru = QStringLiteral("2,00 cm"); // Edpapier
    bool fakturaBrutto = false;                          // chkFakturaBrutto
    bool umowneCeny = true;                              // chkUmowne
    bool infoProgramu = true;                            // cbInfoMerivane
    bool terminSlownie = false;                          // chkData
    bool podatekOdWartosciDodanej = true;                // chbPodatekOdWartoscDodanej
    bool logo = true;                                    // checkLogo
    bool bezPieczeci = true;                             // checkPieczec
    bool podpis = false;                                 // dr_podpis
    int uwagiNaFakturze = 0;                             // rgUwagiNaFakturze
    QString uwagaStala;                                  // Edit1
    bool uwagaStalaWlaczona = false;                     // checkUwagi
    bool odwrotneObciazenie = false;                     // chkzlom
};
