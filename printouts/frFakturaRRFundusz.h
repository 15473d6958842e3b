#pragma once

// The VAT RR invoice with the promotion-fund levy: the RR printout with the totals before the levy, the
// levy as a row of its own, the totals after it and the statement that the buyer withheld it.

#include "printouts/QR_Faktura_RR.h"

class TfrFakturaRRFundusz : public TQR_Faktura_RR
{
public:
    // The header style is the window's at creation and stays for the run.
    explicit TfrFakturaRRFundusz(int stylNaglowka);

    // The fund rows under "Razem:".
    B QRChildBand2{&QuickRep1, QStringLiteral("QRChildBand2"), T::Child};
    L QRLabel28{&QRChildBand2, QStringLiteral("QRLabel28")};
    L QRLabel54{&QRChildBand2, QStringLiteral("QRLabel54")};
    L QRLabel67{&QRChildBand2, QStringLiteral("QRLabel67")};
    L QRLabel68{&QRChildBand2, QStringLiteral("QRLabel68")};
    L QRLabel69{&QRChildBand2, QStringLiteral("QRLabel69")};
    L QRLabel70{&QRChildBand2, QStringLiteral("QRLabel70")};

    // The statement on the levy.
    B QRChildBand3{&QuickRep1, QStringLiteral("QRChildBand3"), T::Child};
    M QRMemo3{&QRChildBand3, QStringLiteral("QRMemo3")};

protected:
    void Sumy(const StanDokumentu& s) override;
    QString LiniaDowodu(const k7::db::DataSet& rolnik) const override;
    QString AdresNabywcy(const k7::db::DataSet& nabywca) const override;
    int CzcionkaLustrzana() const override { return int(skala_wydruku * 13); }
    void FormaPlatnosci(const QString& forma) override;
    void CzcionkaSymbolu(int) override {}
};
