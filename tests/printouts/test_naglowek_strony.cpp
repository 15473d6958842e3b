// The page heading the sales forms share, on each form's pages: the letterhead's blank top, the stamp box
// by the header style, and the row of dates with the month of sale.

#include "printouts/faktura_fixture.h"

#include "data/Dokument.h"
#include "printouts/QR_Faktura_RR.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/QR_Faktura_VAT_z_Przelewem.h"
#include "printouts/QR_Rachunek.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/UslugiOkna.h"

#include <functional>

namespace {

using k7::report::Report;

class NaglowekStrony : public wydruktest::Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        if (HasFatalFailure())
            return;
        linie({{"Usługa projektowa", 2, 150, "23"}});
        Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    }

    // The editor's document of the kind, printed by the form with the heading's options changed.
    template <class Forma>
    const k7::report::Document& drukuj(const char* kind, Forma& forma, bool papier, int styl)
    {
        rodzaj(kind);
        DrukujDokumentEdytora(*o, 0);
        Dokument d = o->Uslugi().edytor->DokumentDoWydruku();
        d.naglowek.miesiacSprzedazy = 1;
        d.naglowek.dataSprzedazy = QDate(2024, 3, 5);
        UstawieniaWydruku u = o->UstawieniaWydrukow();
        u.papierFirmowy = papier;
        u.wysokoscPapieru = QStringLiteral("3");
        u.styl_naglowka = styl;
        forma.UstawBaze(*e());
        forma.Wczytaj(d, u);
        forma.Przygotuj();
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        return forma.QuickRep1.document();
    }

    // The heading's checks for one form: the letterhead's top on every page only when asked, the stamp
    // box at the title band's right edge in the mirrored style and at its left otherwise.
    template <class Forma>
    void naglowek(const char* kind, Forma& forma, const k7::report::Band& tytul, bool ramkaZLewej = true)
    {
        SCOPED_TRACE(kind);
        for (const bool papier : {true, false})
            for (const int styl : {0, 1}) {
                const k7::report::Document& d = drukuj(kind, forma, papier, styl);
                ASSERT_FALSE(d.pages.empty());
                const k7::report::BandPlacement* gora =
                    d.pages.front().band(QStringLiteral("QRRodzajPapieru"));
                EXPECT_EQ(gora != nullptr, papier) << styl;
                if (gora)
                    EXPECT_NEAR(forma.QRRodzajPapieru.heightMm(), 30.0, 0.5);
                if (!ramkaZLewej)
                    continue;
                const int prawa = forma.QRShape9.left() + forma.QRShape9.width();
                if (styl == 1)
                    EXPECT_EQ(prawa, tytul.width() - 1);
                else
                    EXPECT_EQ(forma.QRShape9.left(), 8);
                EXPECT_EQ(forma.QRLabel55.left(), forma.QRShape9.left() + 10);
            }
    }
};

TEST_F(NaglowekStrony, LetterheadTopAndStampBoxOnEveryForm)
{
    naglowek("faktura VAT", wydruki().FakturaVat(), wydruki().FakturaVat().QRBand1);
    naglowek("VAT RR", wydruki().FakturaRR(), wydruki().FakturaRR().QRBand1);
    naglowek("rachunek", wydruki().Rachunek(), wydruki().Rachunek().QRBand2);
    // The transfer form keeps its stamp box at the right in either style.
    naglowek("faktura VAT z przelewem", wydruki().FakturaZPrzelewem(), wydruki().FakturaZPrzelewem().QRBand1,
             false);
}

TEST_F(NaglowekStrony, MonthOfSaleUnderItsCaption)
{
    struct Przypadek
    {
        const char* kind;
        std::function<const k7::report::Document&()> druk;
        const char *napis, *wartosc, *tekstNapisu, *tekstWartosci;
    };
    const Przypadek przypadki[] = {
        {"faktura VAT", [&]() -> const auto& {return drukuj("faktura VAT", wydruki().FakturaVat(), false, 1);
}
, "QRLabel51", "QRLabel52", "Miesiąc sprzedaży", "marzec 2024"
} // namespace
, {"VAT RR", [&]() -> const auto& {return drukuj("VAT RR", wydruki().FakturaRR(), false, 1);
}
, "QRLabel51", "QRLabel52", "Miesiąc zakupu", "marzec 2024"
}
, {"rachunek", [&]() -> const auto& {return drukuj("rachunek", wydruki().Rachunek(), false, 1);
}
, "QRLabel69", "QRLabel70", "Miesiąc sprzedaży", "marzec 2024"
}
,
}
;
for (const Przypadek& p : przypadki) {
    SCOPED_TRACE(p.kind);
    const k7::report::Document& d = p.druk();
    const k7::report::PageItem* napis = d.item(QString::fromLatin1(p.napis));
    const k7::report::PageItem* wartosc = d.item(QString::fromLatin1(p.wartosc));
    ASSERT_TRUE(napis && wartosc);
    EXPECT_EQ(d.text(QString::fromLatin1(p.napis)), QString::fromUtf8(p.tekstNapisu));
    EXPECT_EQ(d.text(QString::fromLatin1(p.wartosc)), QString::fromUtf8(p.tekstWartosci));
    EXPECT_NEAR(napis->rect.left(), wartosc->rect.left(), 0.01);
    EXPECT_GT(wartosc->rect.top(), napis->rect.top());
}
const k7::report::Document& d = drukuj("faktura VAT z przelewem", wydruki().FakturaZPrzelewem(), false, 1);
EXPECT_EQ(d.text(QStringLiteral("QRLabel84")), QStringLiteral("Data sprzedaży: marzec 2024"));
}

} // namespace
