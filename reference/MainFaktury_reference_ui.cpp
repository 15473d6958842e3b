// Widgets of the "Sprzedawcy", "Kontrahenci" and "Towary" tabs with their design values.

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

QWidget* TForm_MainFaktury::BudujSprzedawcy()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    DBGrid_Sprzedawcy = siatka(tab, QStringLiteral("DBGrid_Sprzedawcy"));
    v->addWidget(DBGrid_Sprzedawcy, 1);
    auto* h = wiersz();
    btnWczytaj = przycisk(QStringLiteral("Wczytaj sprzedawcę do faktury"), tab);
    pnEdytujSprzedawce = przycisk(QStringLiteral("Edytuj"), tab);
    dodajPrzyciski(h, {btnWczytaj, pnEdytujSprzedawce});
    h->addStretch(1);
    v->addLayout(h);
    return tab;
}

QWidget* TForm_MainFaktury::BudujKontrahenci()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    DBGrid_Kontrahenci = siatka(tab, QStringLiteral("DBGrid_Kontrahenci"));
    v->addWidget(DBGrid_Kontrahenci, 1);
    auto* h = wiersz();
    pnWczytajKontrahenta = przycisk(QStringLiteral("Wczytaj kontrahenta do faktury"), tab);
    pnEdytujKontrahenta = przycisk(QStringLiteral("Edytuj"), tab);
    pnSzukajKontrahenta = przycisk(QStringLiteral("Szukaj"), tab);
    dodajPrzyciski(h, {pnWczytajKontrahenta, pnEdytujKontrahenta, pnSzukajKontrahenta});
    h->addStretch(1);
    cbUlubionyKontrahent = lista(tab);
    cbUlubionyKontrahent->setMinimumContentsLength(16);
    h->addWidget(etykieta(QStringLiteral("Ulubiony kontrahent"), tab));
    h->addWidget(cbUlubionyKontrahent);
    v->addLayout(h);
    return tab;
}

QWidget* TForm_MainFaktury::BudujTowary()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    DBGrid_Towary = siatka(tab, QStringLiteral("DBGrid_Towary"));
    DBGrid_Magazyn = siatka(tab, QStringLiteral("DBGrid_Magazyn"));
    DBGrid_Magazyn->setVisible(false);
    v->addWidget(DBGrid_Towary, 1);
    v->addWidget(DBGrid_Magazyn, 1);
    auto* h = wiersz();
    pnWczytajTowar = przycisk(QStringLiteral("Wczytaj towar do faktury"), tab);
    pnEdytujTowary = przycisk(QStringLiteral("Edytuj"), tab);
    pnSzukajTowary = przycisk(QStringLiteral("Szukaj"), tab);
    dodajPrzyciski(h, {pnWczytajTowar, pnEdytujTowary, pnSzukajTowary});
    checkKolor = new QCheckBox(QStringLiteral("Pokaż stan magazynu"), tab);
    checkKolor->setVisible(false);
    h->addWidget(checkKolor);
    h->addStretch(1);
    cbUlubionyTowar = lista(tab);
    cbUlubionyTowar->setMinimumContentsLength(16);
    h->addWidget(etykieta(QStringLiteral("Ulubiony towar"), tab));
    h->addWidget(cbUlubionyTowar);
    v->addLayout(h);
    auto* n = wiersz();
    chkNaglowek = new QCheckBox(QStringLiteral("Alternatywny nagłówek kolumny \"PKWiU\""), tab);
    edtNaglowek = pole(tab, QStringLiteral("PKWiU"));
    edtNaglowek->setEnabled(false);
    chkNaglowek1 = new QCheckBox(QStringLiteral("Alternatywny nagłówek kolumny \"Miara\""), tab);
    edtNaglowek1 = pole(tab, QStringLiteral("Miara"));
    edtNaglowek1->setEnabled(false);
    n->addWidget(chkNaglowek);
    n->addWidget(edtNaglowek, 1);
    n->addSpacing(12);
    n->addWidget(chkNaglowek1);
    n->addWidget(edtNaglowek1, 1);
    v->addLayout(n);
    return tab;
}
