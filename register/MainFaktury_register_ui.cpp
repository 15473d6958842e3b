// Widgets of the "Faktury" tab with their design values.

#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include "platform/widgets/SpinButton.h"

#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

using namespace kontrolki;

QWidget* TForm_MainFaktury::BudujFaktury()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab, 4);

    // ---- period and filters of the lists
    auto [gOkres, g] = ramka(QStringLiteral("Okres i filtry"), tab, 3);
    CB_OdKiedy = poleDaty(gOkres);
    CB_OdKiedy->setDate(QDate(2000, 1, 1));
    CB_DoKiedy = poleDaty(gOkres);
    CB_DoKiedy->setDate(QDate::currentDate().addDays(1));
    cbbOkres = lista(gOkres,
                     {QStringLiteral("dowolny"), QStringLiteral("bieżący miesiąc"),
                      QStringLiteral("poprzedni miesiąc"), QStringLiteral("bieżący kwartał"),
                      QStringLiteral("bieżący rok"), QStringLiteral("poprzedni rok")},
                     false);
    chkFiltruj = new QCheckBox(QStringLiteral("Filtruj"), gOkres);
    checkPrzelew = new QCheckBox(QStringLiteral("tylko faktury przelewowe"), gOkres);
    checkRodzaj = new QCheckBox(QStringLiteral("według rodzaju"), gOkres);
    ComboBox4 = lista(gOkres, QStringList{QStringLiteral("wszystkie")} + RodzajeDokumentow(), false);
    checkSprzed = new QCheckBox(QStringLiteral("według sprzedawcy"), gOkres);
    CB_Sprzed = lista(gOkres);
    checkKontr = new QCheckBox(QStringLiteral("według kontrahenta"), gOkres);
    CB_Kontr = lista(gOkres);
    checkNieZaplac = new QCheckBox(QStringLiteral("niezapłacone"), gOkres);
    checkpoterm = new QCheckBox(QStringLiteral("termin minął!"), gOkres);
    chkSprzed = new QCheckBox(QStringLiteral("według daty sprzedaży"), gOkres);
    chkKP = new QCheckBox(QStringLiteral("uwzględniaj wpłaty KP"), gOkres);
    checkKolor1 = new QCheckBox(QStringLiteral("Koloruj niezapłacone"), gOkres);
    edtPozostalo = pole(gOkres, {}, true);
    edtPozostalo->setAlignment(Qt::AlignRight);
    dodajPary(g, 0,
              {{QStringLiteral("Od"), CB_OdKiedy},
               {QStringLiteral("Do"), CB_DoKiedy},
               {QStringLiteral("Okres"), cbbOkres}});
    g->addWidget(chkFiltruj, 0, 6);
    g->addWidget(checkKolor1, 0, 7);
    g->addWidget(checkRodzaj, 1, 0, 1, 2);
    g->addWidget(ComboBox4, 1, 2, 1, 2);
    g->addWidget(checkSprzed, 1, 4);
    g->addWidget(CB_Sprzed, 1, 5);
    g->addWidget(checkKontr, 1, 6);
    g->addWidget(CB_Kontr, 1, 7);
    g->addWidget(checkNieZaplac, 2, 0, 1, 2);
    g->addWidget(checkpoterm, 2, 2, 1, 2);
    g->addWidget(chkSprzed, 2, 4, 1, 2);
    g->addWidget(checkPrzelew, 2, 6);
    g->addWidget(chkKP, 2, 7);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    v->addWidget(gOkres);

    // ---- the eight lists
    pgcFaktury = new QTabWidget(tab);
    pgcFaktury->setObjectName(QStringLiteral("pgcFaktury"));
    // Eight lists: in a narrow window the tab bar scrolls.
    pgcFaktury->setUsesScrollButtons(true);
    auto lista_ = [&](const QString& caption, QWidget*& sheet, TDBGrid*& grid, const char* gridName) {
        sheet = new QWidget;
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(2, 2, 2, 2);
        l->setSpacing(3);
        grid = siatka(sheet);
        grid->setObjectName(QString::fromLatin1(gridName));
        l->addWidget(grid, 1);
        pgcFaktury->addTab(sheet, caption);
        return l;
    };
    lista_(QStringLiteral("Faktury Podstawowe"), tsFaktury0, dbgrdFaktury0, "dbgrdFaktury0");
    lista_(QStringLiteral("Faktury Pro-Forma"), tsFaktury1, dbgrdFaktury1, "dbgrdFaktury1");
    lista_(QStringLiteral("Faktury Eksportowe"), tsKalvento2, dbgrdKalvento2, "dbgrdKalvento2");
    lista_(QStringLiteral("Faktury Zaliczkowe"), tsKalvento3, dbgrdKalvento3, "dbgrdKalvento3");
    auto* lKor =
        lista_(QStringLiteral("Faktury Korygujące"), FakturyKorygujce, dbgrdFaktury4, "dbgrdFaktury4");
    CheckBox_Uwzgledniaj =
        new QCheckBox(QStringLiteral("Uwzględniaj w rejestrze i zestawieniu"), FakturyKorygujce);
    lKor->addWidget(CheckBox_Uwzgledniaj);
    auto* lZak = lista_(QStringLiteral("Faktury Zakupowe"), TabSheet9, dbgrdKalvento7, "dbgrdKalvento7");
    {
        auto* h = wiersz();
        chkFiltrujZakup = new QCheckBox(QStringLiteral("Filtruj"), TabSheet9);
        ZSprzedawca = lista(TabSheet9);
        ZKontrahent = lista(TabSheet9);
        DateTimePickerZOD = poleDaty(TabSheet9);
        DateTimePickerZOD->setDate(QDate(2000, 1, 1));
        DateTimePickerZDO = poleDaty(TabSheet9);
        DateTimePickerZDO->setDate(QDate::currentDate().addDays(1));
        h->addWidget(chkFiltrujZakup);
        h->addWidget(etykieta(QStringLiteral("Sprzedawca"), TabSheet9));
        h->addWidget(ZSprzedawca, 1);
        h->addWidget(etykieta(QStringLiteral("Kontrahent"), TabSheet9));
        h->addWidget(ZKontrahent, 1);
        h->addWidget(etykieta(QStringLiteral("Od"), TabSheet9));
        h->addWidget(DateTimePickerZOD);
        h->addWidget(etykieta(QStringLiteral("Do"), TabSheet9));
        h->addWidget(DateTimePickerZDO);
        lZak->insertLayout(0, h);
    }
    lista_(QStringLiteral("Noty Korygujące"), TabSheet7, dbgrdKalvento5, "dbgrdKalvento5");
    auto* lKP = lista_(QStringLiteral("Wpłaty KP"), TabSheet8, dbgrdKalvento6, "dbgrdKalvento6");
    {
        auto* h = wiersz();
        chkFiltry1 = new QCheckBox(QStringLiteral("Filtruj"), TabSheet8);
        RadioGroup1 = new TRadioGroup(
            QStringLiteral(" Kwota "),
            {QStringLiteral("Mniejsza"), QStringLiteral("Równa"), QStringLiteral("Większa")}, TabSheet8, 3);
        RadioGroup1->setItemIndex(2);
        Edit2 = pole(TabSheet8, QStringLiteral("0"));
        Edit2->setMaximumWidth(90);
        Filtr1 = pole(TabSheet8);
        DateTimePicker4 = poleDaty(TabSheet8);
        DateTimePicker4->setDate(QDate(2000, 1, 1));
        DateTimePicker5 = poleDaty(TabSheet8);
        DateTimePicker5->setDate(QDate::currentDate().addDays(1));
        h->addWidget(chkFiltry1);
        h->addWidget(RadioGroup1);
        h->addWidget(Edit2);
        h->addWidget(etykieta(QStringLiteral("Tekst"), TabSheet8));
        h->addWidget(Filtr1, 1);
        h->addWidget(etykieta(QStringLiteral("Od"), TabSheet8));
        h->addWidget(DateTimePicker4);
        h->addWidget(etykieta(QStringLiteral("Do"), TabSheet8));
        h->addWidget(DateTimePicker5);
        lKP->insertLayout(0, h);
    }
    v->addWidget(pgcFaktury, 1);

    auto* dol = wiersz();
    btnWczytajFakture = przycisk(QStringLiteral("Wczytaj"), tab);
    btnWczytajKopie = przycisk(QStringLiteral("Kopiuj fakturę"), tab);
    SpeedButton27 = przycisk(QStringLiteral("Podgląd"), tab);
    SpeedButton28 = przycisk(QStringLiteral("Druk"), tab);
    checkUsun = new QCheckBox(QStringLiteral("usuń pozycje z archiwum po zapisie faktury"), tab);
    dodajPrzyciski(dol, {btnWczytajFakture, btnWczytajKopie, SpeedButton27, SpeedButton28});
    dol->addSpacing(10);
    dol->addWidget(checkUsun);
    dol->addStretch(1);
    dol->addWidget(etykieta(QStringLiteral("Pozostało do zapłaty"), tab));
    dol->addWidget(edtPozostalo);
    v->addLayout(dol);
    return tab;
}
