/*
 * Finds or creates the registry of a window and hands out its printout forms, one object per form
 * class. DlaRodzaju turns a document kind into a form, and the typed getters serve callers that
 * know which one they want. Both ways end in Utworzony, so they share the same instances.
 */
#include "printouts/RejestrWydrukow.h"

#include "printouts/QR_Faktura_Expo.h"
#include "printouts/QR_Faktura_RR.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/QR_Faktura_VAT_z_Przelewem.h"
#include "printouts/QR_Faktura_Zaliczkowa.h"
#include "printouts/QR_Rachunek.h"
#include "printouts/frFakturaRRFundusz.h"
#include "printouts/frParagonFiskalny.h"

#include "shell/MainFaktury.h"

#include <QStringList>

namespace {

// The arguments count only on the call that creates the form; later calls ignore them.
template <class T, class... Argumenty> T& Utworzony(std::unique_ptr<T>& forma, Argumenty&&... argumenty)
{
    if (!forma)
        forma = std::make_unique<T>(std::forward<Argumenty>(argumenty)...);
    return *forma;
}

} // namespace

TRejestrWydrukow::TRejestrWydrukow(TForm_MainFaktury& okno) : QObject(&okno), m_okno(okno) {}

// Defined here because the unique_ptr members need the complete form types, which the header only
// declares. When the window deletes its children its own members are already gone, so nothing run
// from here may use m_okno.
TRejestrWydrukow::~TRejestrWydrukow() = default;

TRejestrWydrukow& TRejestrWydrukow::Okna(TForm_MainFaktury& okno)
{
    for (QObject* dziecko : okno.children())
        if (auto* rejestr = dynamic_cast<TRejestrWydrukow*>(dziecko))
            return *rejestr;
    // Not a leak: the constructor makes the window the parent, which owns the object and lets the
    // loop above find it next time.
    return *new TRejestrWydrukow(okno);
}

// The comparison is exact, so "Rachunek" with a capital gives null. FakturaExpo is not reachable
// from here and has to be asked for directly.
TFormaWydruku* TRejestrWydrukow::DlaRodzaju(const QString& rodzajMaly)
{
    static const QStringList rodzajeVat{QStringLiteral("faktura vat"), QStringLiteral("vat mp"),
                                        QStringLiteral("vat marża"), QStringLiteral("vat wew."),
                                        QStringLiteral("faktura unijna")};
    if (rodzajeVat.contains(rodzajMaly))
        return &FakturaVat();
    if (rodzajMaly == QLatin1String("faktura vat z przelewem"))
        return &FakturaZPrzelewem();
    if (rodzajMaly == QLatin1String("faktura zaliczkowa"))
        return &FakturaZaliczkowa();
    if (rodzajMaly == QLatin1String("vat rr"))
        return &FakturaRR();
    if (rodzajMaly == QLatin1String("vat rr fundusz"))
        return &FakturaRRFundusz();
    if (rodzajMaly == QLatin1String("rachunek"))
        return &Rachunek();
    if (rodzajMaly == QLatin1String("paragon"))
        return &Paragon();
    return nullptr;
}

TQR_Faktura_VAT& TRejestrWydrukow::FakturaVat()
{
    return Utworzony(m_fakturaVat);
}
TQR_Faktura_VAT_z_Przelewem& TRejestrWydrukow::FakturaZPrzelewem()
{
    return Utworzony(m_fakturaZPrzelewem);
}
TQR_Faktura_Zaliczkowa& TRejestrWydrukow::FakturaZaliczkowa()
{
    return Utworzony(m_fakturaZaliczkowa);
}
TQR_Faktura_RR& TRejestrWydrukow::FakturaRR()
{
    return Utworzony(m_fakturaRR);
}
TfrFakturaRRFundusz& TRejestrWydrukow::FakturaRRFundusz()
{
    return Utworzony(m_fakturaRRFundusz, m_okno.styl_naglowka);
}
TQR_Rachunek& TRejestrWydrukow::Rachunek()
{
    return Utworzony(m_rachunek);
}
TfrParagonFiskalny& TRejestrWydrukow::Paragon()
{
    return Utworzony(m_paragon);
}
TQR_Faktura_Expo& TRejestrWydrukow::FakturaExpo()
{
    return Utworzony(m_fakturaExpo);
}
