#pragma once

// The list of purchase invoices as the purchase list of the "Faktury" tab shows them (its filters and
// order): the supplier, the amounts in złoty, the amount still to be paid and the supplier's document
// number, with page sums and totals. Created on first use and kept.

#include "data/Dokument.h"
#include "printouts/PoleDaty.h"
#include "reports/WzorZestawienia.h"

#include <QHash>

class TForm_Engine_FireBird;

class TQR_ZZakup : public TWzorZestawieniaKwot
{
public:
    explicit TQR_ZZakup(TForm_Engine_FireBird& engine);

    D QRDBText1{&QRBand4, QStringLiteral("QRDBText1")};
    D QRDBText2{&QRBand4, QStringLiteral("QRDBText2")};
    D QRDBText3{&QRBand4, QStringLiteral("QRDBText3")};
    wydruk::PoleDaty QRDBText4{&QRBand4, QStringLiteral("QRDBText4")};
    D qrdbtxtZAMOWIENIE{&QRBand4, QStringLiteral("qrdbtxtZAMOWIENIE")};

    // The caption names the period of the basic list's pickers; the rows are the purchase list's query
    // as the list built it.
    void Wczytaj(const QDate& od, const QDate& do_);

private:
    void QRBand4BeforePrint();
    TForm_Engine_FireBird& m_engine;
    QHash<QString, SumaStawki> m_zlote; // each purchase invoice's złoty sums of its stored rate rows
};
