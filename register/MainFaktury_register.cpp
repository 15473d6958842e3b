// Handlers of the document register (the "Faktury" tab) that the rest of the main window uses.

#include "data/DB_Engine_FireBird.h"
#include "shell/MainFaktury.h"

void TForm_MainFaktury::pgcFakturyChange(QObject*)
{
    if (ZmianaZakladki) {
        PoprzZakladka = AktZakladka;
        AktZakladka = NastZakladka = PageControl1->currentIndex();
    }
    PoprzPodzakladka = AktPodzakladka;
    AktPodzakladka = NastPodzakladka = pgcFaktury->currentIndex();
}

void TForm_MainFaktury::fakturyAfterScroll(k7::db::DataSet*) {}
void TForm_MainFaktury::LFakturyAfterScroll(k7::db::DataSet*) {}
void TForm_MainFaktury::btnWczytajFaktureClick(QObject*) {}

void TForm_MainFaktury::btnWczytajKopieClick(QObject* Sender)
{
    wczytywanie_kopii = true;
    btnWczytajFaktureClick(Sender);
    wczytywanie_kopii = false;
}

void TForm_MainFaktury::WczytajFakture(const QString&) {}
void TForm_MainFaktury::SpeedButton27Click(QObject*) {}
void TForm_MainFaktury::SpeedButton28Click(QObject*) {}
void TForm_MainFaktury::ZapiszJako(int) {}

void TForm_MainFaktury::dbgrdFaktury0TitleClick(int kolumna) { dbgrdFaktury0->setBoldTitleColumn(kolumna); }
void TForm_MainFaktury::dbgrdFaktury1TitleClick(int kolumna) { dbgrdFaktury1->setBoldTitleColumn(kolumna); }
void TForm_MainFaktury::dbgrdKalvento2TitleClick(int kolumna) { dbgrdKalvento2->setBoldTitleColumn(kolumna); }
void TForm_MainFaktury::dbgrdKalvento3TitleClick(int kolumna) { dbgrdKalvento3->setBoldTitleColumn(kolumna); }
void TForm_MainFaktury::dbgrdFaktury4TitleClick(int kolumna) { dbgrdFaktury4->setBoldTitleColumn(kolumna); }

void TForm_MainFaktury::checkKolor1Click(QObject*) {}

void TForm_MainFaktury::CheckBox_UwzgledniajClick(QObject*)
{
    UwzgledniajWRejestrze = CheckBox_Uwzgledniaj->isChecked();
}

void TForm_MainFaktury::FiltrujListe(QObject*) {}
