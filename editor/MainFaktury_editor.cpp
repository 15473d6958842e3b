// Handlers of the "Wystaw" tab (the document editor). The start of work and the tab navigation call
// them; the editor fills them in.

#include "shell/MainFaktury.h"

void TForm_MainFaktury::btnNowaClick(QObject*) {}
void TForm_MainFaktury::btnZapiszClick(QObject*) {}
void TForm_MainFaktury::btnPotwierdzPozClick(QObject*) {}
void TForm_MainFaktury::btnDodajTowarClick(QObject*) {}
// Resets the numbering counters at a new year (or month) and starts a new document.
void TForm_MainFaktury::AktNumeracje() {}
void TForm_MainFaktury::WczytajWaluty() {}
void TForm_MainFaktury::PodpowiedziUwag() {}
void TForm_MainFaktury::CB_SprzedawcyChange(QObject*) {}
void TForm_MainFaktury::CB_KontrahenciChange(QObject*) {}
void TForm_MainFaktury::CB_FormaPlChange(QObject*) {}
void TForm_MainFaktury::DateTimePicker1Change(QObject*) {}
void TForm_MainFaktury::Wylicz() {}
void TForm_MainFaktury::WczytajSprzedawcow(QComboBox*) {}
void TForm_MainFaktury::WczytajKontrahentow(QComboBox*) {}
void TForm_MainFaktury::WczytajTowary(QComboBox*) {}
void TForm_MainFaktury::WczytajGrupyKontrahentow(QComboBox*) {}
void TForm_MainFaktury::WczytajGrupyTowarow(QComboBox*) {}
void TForm_MainFaktury::WczytajZdarzenia(QComboBox*) {}
