#pragma once

// The envelope printouts: the seller as the sender in the upper left corner (with the seller's logo above
// it on request) and the contractor as the addressee where the envelope's window is. C6, DL and C5 differ
// in paper and addressee block only; C5 laid on a landscape A4 sheet also moves the sender block right and
// is laid out at 80 %. Filled from the data module's current seller and contractor rows.

#include "platform/report/Report.h"

#include <QSize>
#include <QString>

class TForm_Engine_FireBird;

// The printed size of a logo of w x h pixels, in layout units (1/96 inch at the layout's scale): a tall
// logo (h / w above 0.5) is 100 units high, any other 200 units wide, the other side truncated; 0 x 0
// when the logo has no size.
QSize RozmiarLogaKoperty(int w, int h);

class TQR_Koperta : public k7::report::ElementTypes
{
public:
    explicit TQR_Koperta(TForm_Engine_FireBird& engine);
    virtual ~TQR_Koperta();
    TQR_Koperta(const TQR_Koperta&) = delete;
    TQR_Koperta& operator=(const TQR_Koperta&) = delete;

    R QuickRep1{QStringLiteral("QuickRep1")};
    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    I QRImage1{&QRBand1, QStringLiteral("QRImage1")};
    M QRMemo1{&QRBand1, QStringLiteral("QRMemo1")}; // sender
    M QRMemo2{&QRBand1, QStringLiteral("QRMemo2")}; // addressee

    // Fills the envelope from the current rows of Sprzedawcy and Kontrahenci. The print job and the
    // preview are named "Koperta_" + numer. A logo that cannot be read or decoded is logged and left out.
    void WypelnijKoperte(bool logo, const QString& numer);
    // After a fill: whether the addressee fits the envelope's window. A long one takes a smaller type, down
    // to the smallest an address is still read in; past that it grows below the window.
    bool AdresWOkienku() const { return m_adresWOkienku; }
    // The warning to show before printing an addressee that does not fit its window; empty when it fits.
    QString OstrzezenieAdresu() const;

protected:
    // Positions on the sheet in millimetres from its top-left corner; tops of the sender block in layout
    // units, as the fill sets them.
    struct Uklad
    {
        double papierSzer, papierDl;
        bool poziomo;
        double mmNaJednostke; // 0.2646 at 100 %, 0.3307 at 80 %
        double logoLewa, logoGora;
        double nadawcaLewa, nadawcaSzer, nadawcaWys;
        int nadawcaGoraZLogo, nadawcaGoraBezLoga;
        double adresLewa, adresGora, adresSzer, adresWys;
        int adresPt;
    };
    void Uloz(const Uklad& u);
    double Mm(int jednostki) const { return jednostki * m_uklad.mmNaJednostke; }
    // Band-relative position of a place given on the sheet.
    void UstawMm(k7::report::Element& e, double lewa, double gora, double szer, double wys);

    TForm_Engine_FireBird& m_engine;
    Uklad m_uklad{};
    bool m_adresWOkienku = true;
};

// DL, 220 x 110 mm.
class TQR_Koperta1 : public TQR_Koperta
{
public:
    explicit TQR_Koperta1(TForm_Engine_FireBird& engine);
};

// C5, 230 x 160 mm.
class TQR_Koperta2 : public TQR_Koperta
{
public:
    explicit TQR_Koperta2(TForm_Engine_FireBird& engine);
};

// C5 laid out on a landscape A4 sheet.
class TQR_Koperta3 : public TQR_Koperta
{
public:
    explicit TQR_Koperta3(TForm_Engine_FireBird& engine);
};
