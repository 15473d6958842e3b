// Handlers of the reference data tabs ("Sprzedawcy", "Kontrahenci", "Towary") that the rest of the main
// window uses.

#include "shell/MainFaktury.h"

void TForm_MainFaktury::LSprzedawcyAfterScroll(k7::db::DataSet*) {}
void TForm_MainFaktury::LKontrahenciAfterScroll(k7::db::DataSet*) {}
void TForm_MainFaktury::LTowaryAfterScroll(k7::db::DataSet*) {}
void TForm_MainFaktury::checkKolorClick(QObject*) {}

void TForm_MainFaktury::DBGrid_TowaryTitleClick(TDBGrid* siatka, int kolumna)
{
    if (siatka)
        siatka->setBoldTitleColumn(kolumna);
}

void TForm_MainFaktury::DBGrid_KontrahenciTitleClick(int kolumna) { DBGrid_Kontrahenci->setBoldTitleColumn(kolumna); }
void TForm_MainFaktury::DBGrid_SprzedawcyTitleClick(int kolumna) { DBGrid_Sprzedawcy->setBoldTitleColumn(kolumna); }
void TForm_MainFaktury::pnEdytujSprzedawceClick(QObject*) {}
void TForm_MainFaktury::pnEdytujKontrahentaClick(QObject*) {}
void TForm_MainFaktury::pnEdytujTowaryClick(QObject*) {}
void TForm_MainFaktury::pnSzukajKontrahentaClick(QObject*) {}
void TForm_MainFaktury::pnSzukajTowaryClick(QObject*) {}
void TForm_MainFaktury::pnWczytajKontrahentaClick(QObject*) {}
