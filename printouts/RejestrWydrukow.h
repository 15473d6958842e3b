#pragma once

// The printout forms of one main window. A form is created on the first print of its kind and then kept,
// with the layout it has taken, as long as the window stands; the registry is a child of the window, so
// the forms go with it. The print dispatcher, the rooms that print and the tests take their forms here.

#include <QObject>
#include <QString>

#include <memory>

class TForm_MainFaktury;
class TFormaWydruku;
class TQR_Faktura_VAT;
class TQR_Faktura_VAT_z_Przelewem;
class TQR_Faktura_Zaliczkowa;
class TQR_Faktura_RR;
class TfrFakturaRRFundusz;
class TQR_Rachunek;
class TfrParagonFiskalny;
class TQR_Faktura_Expo;

class TRejestrWydrukow : public QObject
{
public:
    // The window's registry, created on first use.
    static TRejestrWydrukow& Okna(TForm_MainFaktury& okno);
    ~TRejestrWydrukow() override;

    // The form that prints a lower-cased document kind; null when the kind has no printout.
    TFormaWydruku* DlaRodzaju(const QString& rodzajMaly);

    TQR_Faktura_VAT& FakturaVat();
    TQR_Faktura_VAT_z_Przelewem& FakturaZPrzelewem();
    TQR_Faktura_Zaliczkowa& FakturaZaliczkowa();
    TQR_Faktura_RR& FakturaRR();
    // Takes the window's header style when it is created and keeps it until the window goes.
    TfrFakturaRRFundusz& FakturaRRFundusz();
    TQR_Rachunek& Rachunek();
    TfrParagonFiskalny& Paragon();
    TQR_Faktura_Expo& FakturaExpo();

private:
    explicit TRejestrWydrukow(TForm_MainFaktury& okno);

    TForm_MainFaktury& m_okno;
    std::unique_ptr<TQR_Faktura_VAT> m_fakturaVat;
    std::unique_ptr<TQR_Faktura_VAT_z_Przelewem> m_fakturaZPrzelewem;
    std::unique_ptr<TQR_Faktura_Zaliczkowa> m_fakturaZaliczkowa;
    std::unique_ptr<TQR_Faktura_RR> m_fakturaRR;
    std::unique_ptr<TfrFakturaRRFundusz> m_fakturaRRFundusz;
    std::unique_ptr<TQR_Rachunek> m_rachunek;
    std::unique_ptr<TfrParagonFiskalny> m_paragon;
    std::unique_ptr<TQR_Faktura_Expo> m_fakturaExpo;
};
