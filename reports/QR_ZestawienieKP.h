#pragma once

// The list of cash receipts (KP) as the "Wpłaty KP" list shows them, with its filters and order: one
// receipt a line, the sum of each page, the total on the last. Created on first use and kept.

#include "printouts/PoleDaty.h"
#include "reports/WzorZestawienia.h"

class TForm_Engine_FireBird;

class TQR_ZestawienieKP : public TWzorZestawienia
{
public:
    explicit TQR_ZestawienieKP(TForm_Engine_FireBird& engine);

    D qrdbtxtID{&QRBand4, QStringLiteral("qrdbtxtID")};
    D qrdbtxtFAKTURA{&QRBand4, QStringLiteral("qrdbtxtFAKTURA")};
    D qrdbtxtMIEJSCE{&QRBand4, QStringLiteral("qrdbtxtMIEJSCE")};
    wydruk::PoleDaty qrdbtxtDATA{&QRBand4, QStringLiteral("qrdbtxtDATA")};
    L* QRLabel21 = nullptr; // the amount
    L* QRLabel9 = nullptr;  // the sum

    // The period of the list's own pickers for the caption (a warning when reversed) and the report on
    // the list's query as the list built it.
    void Wczytaj(const QDate& od, const QDate& do_);

private:
    void QRBand4BeforePrint();
    TForm_Engine_FireBird& m_engine;
};
