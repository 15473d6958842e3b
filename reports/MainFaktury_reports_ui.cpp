// Widgets of the "PKPiR" tab with their design values.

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

QWidget* TForm_MainFaktury::BudujPKPiR()
{
    auto* tab = new QWidget;
    auto* v = ukladZakladki(tab);
    auto [gKs, g] = ramka(QStringLiteral("Księga przychodów i rozchodów"), tab);
    cbbPKPiRSprzedawca = lista(gKs);
    dtpPKPiR1 = poleDaty(gKs);
    dtpPKPiR2 = poleDaty(gKs);
    cbbPKPiROkres = lista(gKs, {}, false);
    CheckBox1 = new QCheckBox(QStringLiteral("Strona tytułowa"), gKs);
    SpeedButton53 = przycisk(QStringLiteral("Odśwież dane"), gKs);
    dodajPary(g, 0,
              {{QStringLiteral("Sprzedawca"), cbbPKPiRSprzedawca},
               {QStringLiteral("Okres"), cbbPKPiROkres},
               {QStringLiteral("Od"), dtpPKPiR1},
               {QStringLiteral("Do"), dtpPKPiR2}});
    g->addWidget(CheckBox1, 0, 8);
    g->addWidget(SpeedButton53, 0, 9);
    g->setColumnStretch(1, 1);
    v->addWidget(gKs);

    auto* split = new QSplitter(Qt::Vertical, tab);
    DBGrid2 = siatka(split, QStringLiteral("DBGrid2"));
    auto* dolny = new QWidget(split);
    auto* h = new QHBoxLayout(dolny);
    h->setContentsMargins(0, 0, 0, 0);
    auto [gNowy, f] = ramka(QStringLiteral("Nowy wpis"), dolny);
    ComboBox6 = lista(gNowy);
    ComboBox7 = lista(gNowy);
    SpeedButton55 = przycisk(QStringLiteral("Nowa"), gNowy);
    f->addWidget(etykieta(QStringLiteral("Sprzedawca"), gNowy), 0, 0);
    f->addWidget(ComboBox6, 0, 1);
    f->addWidget(etykieta(QStringLiteral("Kontrahent"), gNowy), 1, 0);
    f->addWidget(ComboBox7, 1, 1);
    f->addWidget(SpeedButton55, 2, 1, Qt::AlignLeft);
    f->setColumnStretch(1, 1);
    f->setRowStretch(3, 1);
    h->addWidget(gNowy, 1);
    auto [gZd, z] = ramka(QStringLiteral("Zdarzenia gospodarcze"), dolny);
    dbgrdZdarzenia = siatka(gZd, QStringLiteral("dbgrdZdarzenia"));
    ComboBox3 = lista(gZd, {}, false);
    ComboBox5 = lista(gZd, {}, false);
    btn3 = przycisk(QStringLiteral("Odśwież zmiany"), gZd);
    z->addWidget(dbgrdZdarzenia, 0, 0, 1, 2);
    z->addWidget(etykieta(QStringLiteral("Domyślne dla sprzedaży"), gZd), 1, 0);
    z->addWidget(ComboBox3, 1, 1);
    z->addWidget(etykieta(QStringLiteral("Domyślne dla zakupów"), gZd), 2, 0);
    z->addWidget(ComboBox5, 2, 1);
    z->addWidget(btn3, 3, 1, Qt::AlignLeft);
    z->setColumnStretch(1, 1);
    h->addWidget(gZd, 1);
    split->addWidget(DBGrid2);
    split->addWidget(dolny);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);
    return tab;
}
