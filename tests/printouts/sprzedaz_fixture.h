#pragma once

// The invoice of faktura_fixture.h printed by the forms of the other sales kinds: previews recorded as
// page models, lines made in bulk, and what every form must survive.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "platform/report/PreviewWindow.h"
#include "printouts/QR_Faktura_RR.h"
#include "printouts/QR_Faktura_VAT_z_Przelewem.h"
#include "printouts/QR_Faktura_Zaliczkowa.h"
#include "printouts/QR_Rachunek.h"
#include "printouts/frFakturaRRFundusz.h"
#include "printouts/frParagonFiskalny.h"

#include <deque>
#include <string>

namespace wydruktest {

class Sprzedaz : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        k7::report::Report::setPreviewHook([this](k7::report::PreviewWindow&) { ++podgladow; });
    }

    // The report of the form that prints the current kind.
    k7::report::Report* raport() const
    {
        const QString r = Zakladka<TTabWystaw>(*o).CB_Rodzaj->currentText();
        if (r == QStringLiteral("faktura VAT z przelewem"))
            return &wydruki().FakturaZPrzelewem().QuickRep1;
        if (r == QStringLiteral("faktura zaliczkowa"))
            return &wydruki().FakturaZaliczkowa().QuickRep1;
        if (r == QStringLiteral("VAT RR"))
            return &wydruki().FakturaRR().QuickRep1;
        if (r == QStringLiteral("VAT RR fundusz"))
            return &wydruki().FakturaRRFundusz().QuickRep1;
        if (r == QStringLiteral("rachunek"))
            return &wydruki().Rachunek().QuickRep1;
        if (r == QStringLiteral("paragon"))
            return &wydruki().Paragon().QuickRep1;
        return &wydruki().FakturaVat().QuickRep1;
    }
    // Previews the document; the page model of that generation (empty when nothing was shown).
    const k7::report::Document& podglad()
    {
        const int przed = podgladow;
        DrukujDokumentEdytora(*o, 0);
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        EXPECT_EQ(podgladow, przed + 1);
        static const k7::report::Document pusty;
        return raport() ? raport()->document() : pusty;
    }
    QString tekst(const char* element) { return raport()->document().text(QString::fromLatin1(element)); }
    bool drukuje(const char* element) { return raport()->document().printed(QString::fromLatin1(element)); }
    QStringList teksty(const char* element)
    {
        QStringList t;
        for (const k7::report::Page& p : raport()->document().pages)
            for (const k7::report::PageItem* i : p.itemsOf(QString::fromLatin1(element)))
                t << i->text;
        return t;
    }

    // n lines named after their number, at the given rate.
    void wieleLinii(int n, const char* vat = "23")
    {
        nazwy.clear();
        std::vector<Linia> l;
        for (int i = 1; i <= n; ++i) {
            nazwy.push_back("Towar " + std::to_string(i));
            l.push_back({nazwy.back().c_str(), 1, 10, vat});
        }
        linie(l);
    }

    // The bottom of the printable area of a page, in layout pixels from the sheet's top.
    static double dolStrony(const k7::report::Page& p, double marginesMm)
    {
        return p.sizePx.height() - marginesMm / 25.4 * 96.0;
    }

    std::deque<std::string> nazwy;
    int podgladow = 0;
};

} // namespace wydruktest
