#pragma once

// The invoice summary: the stored sales invoices chosen by the filters of the basic list, one a line,
// with their net, VAT and gross amounts in złoty and the amount still to be paid. Created on first use
// by the "Zestawienie" button and kept for the whole run.

#include "printouts/PoleDaty.h"
#include "reports/WzorZestawienia.h"

class TForm_Engine_FireBird;

// What the summary reads of the basic list of the "Faktury" tab.
struct ParametryZestawienia
{
    QDate odKiedy, doKiedy;
    QDate dzis; // the day against which "termin minął!" compares the payment date
    bool niezaplacone = false;
    bool poTerminie = false;
    bool przelew = false;
    bool rodzaj = false;
    QString tekstRodzaju; // text of the kind combo
    bool sprzedawca = false;
    QString identSprzedawcy;
    bool kontrahent = false;
    QString identKontrahenta;
    bool wgDatySprzedazy = false;    // "według daty sprzedaży"
    bool wplatyKP = false;           // "uwzględniaj wpłaty KP"
    bool uwzgledniajKorekty = false; // "Uwzględniaj w rejestrze i zestawieniu"
};

class TQR_Zestawienie : public TWzorZestawieniaKwot
{
public:
    explicit TQR_Zestawienie(TForm_Engine_FireBird& engine);

    D QRDBText1{&QRBand4, QStringLiteral("QRDBText1")};
    D QRDBText2{&QRBand4, QStringLiteral("QRDBText2")};
    D QRDBText3{&QRBand4, QStringLiteral("QRDBText3")};
    wydruk::PoleDaty QRDBText4{&QRBand4, QStringLiteral("QRDBText4")};
    wydruk::PoleDaty QRDBText5{&QRBand4, QStringLiteral("QRDBText5")};
    L* QRLabel12 = nullptr; // title of the date column

    // Builds and opens the statement on the data module's work query and binds the report to it. A
    // statement the database refuses is logged and shown; the report then runs over no rows.
    void Wczytaj(const ParametryZestawienia& p);

private:
    void QRBand4BeforePrint();
    void Zamknij();

    TForm_Engine_FireBird& m_engine;
    QString m_sql;
};
