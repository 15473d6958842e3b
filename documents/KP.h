#pragma once

// The cash receipt (KP): one A4 sheet carrying the receipt twice, "Oryginał" above and "Kopia" below.
// The supplementary documents' room makes it on first use and keeps it with its window; the callers fill
// it with WczytajWplate (a payment of an invoice) or set every field themselves (a payment tied to no
// invoice), then preview or print QuickRep1.

#include "platform/report/Report.h"

#include <QString>

#include <memory>
#include <vector>

class TForm_Engine_FireBird;

class TQR_KP
{
public:
    TQR_KP();
    ~TQR_KP();

    using L = k7::report::Label;
    using M = k7::report::Memo;

    k7::report::Report QuickRep1{QStringLiteral("QuickRep1")};
    k7::report::Band TitleBand1{&QuickRep1, QStringLiteral("TitleBand1"), k7::report::BandType::Title};

    // Filled by the callers and Wczytaj: upper half, then lower half.
    L QRLabel29{&TitleBand1, QStringLiteral("QRLabel29")}; // KP number
    L QRLabel58{&TitleBand1, QStringLiteral("QRLabel58")};
    L QRLabel6{&TitleBand1, QStringLiteral("QRLabel6")}; // date and place of issue
    L QRLabel54{&TitleBand1, QStringLiteral("QRLabel54")};
    M DaneWystawcy{&TitleBand1, QStringLiteral("DaneWystawcy")};
    M DaneWystawcy2{&TitleBand1, QStringLiteral("DaneWystawcy2")};
    M DaneKontrahenta{&TitleBand1, QStringLiteral("DaneKontrahenta")};
    M DaneKontrahenta2{&TitleBand1, QStringLiteral("DaneKontrahenta2")};
    L QRLabel15{&TitleBand1, QStringLiteral("QRLabel15")}; // what the payment is for
    L QRLabel38{&TitleBand1, QStringLiteral("QRLabel38")};
    L QRLabel16{&TitleBand1, QStringLiteral("QRLabel16")}; // amount in the "Kasa" column
    L QRLabel49{&TitleBand1, QStringLiteral("QRLabel49")};
    L QRLabel18{&TitleBand1, QStringLiteral("QRLabel18")}; // total
    L QRLabel48{&TitleBand1, QStringLiteral("QRLabel48")};
    L QRLabel21{&TitleBand1, QStringLiteral("QRLabel21")}; // amount in words
    L QRLabel40{&TitleBand1, QStringLiteral("QRLabel40")};

    // The paid amount exactly as it prints.
    QString kwota_wplaty = QStringLiteral("0");

    // Fills the issuer, payer, what-for, amount and words of a payment of the invoice on which
    // Faktury stands; leaves Kontrahenci and Sprzedawcy on its parties and the currency at "zł".
    void Wczytaj(TForm_Engine_FireBird& engine);
    // The number and the "date, place" line in both halves, the amount, then Wczytaj.
    void WczytajWplate(const QString& numer, const QString& dataIMiejsce, const QString& kwota,
                       TForm_Engine_FireBird& engine);

private:
    void Uklad();
    // The static captions, rules and frames of both halves.
    std::vector<std::unique_ptr<k7::report::Element>> m_stale;
};
