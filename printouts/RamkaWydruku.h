#pragma once

// What the report forms of the sales documents share: the A4 page check, the layout scale, the report
// title, the page label, the amount decimals after printing, the fitting of pictures, the "W tym:"
// switch of the per-rate rows, and the output through the report engine.

#include "platform/report/Report.h"
#include "printouts/FormaWydruku.h"
#include "printouts/WierszeDokumentu.h"

#include <QSize>

class TForm_Engine_FireBird;
namespace wydruk {
struct BlokTytulu;
struct MiejscaTytulu;
} // namespace wydruk

class TRamkaWydruku : public TFormaWydruku, public k7::report::ElementTypes
{
public:
    // Layout pixels per inch of the report page, and the scale of the design values (dpi / 96).
    int dpi_drukarki = 0;
    float skala_wydruku = 1.0f;
    // The form's copy of the window's header style: 1 mirrored, anything else standard.
    int styl_naglowka = 0;

    // The integer part of skala_wydruku x the design value.
    int S(double v) const { return int(skala_wydruku * v); }

    // The picture's size fitted by its aspect ratio into a box of design pixels: limited by the box
    // height when it is taller than half its width, by the box width otherwise. An empty size is
    // returned as it is.
    QSize DopasujRozmiar(QSize obraz, int szerokosc, int wysokosc) const;
    // Sizes the picture element to its bitmap, then fits it as DopasujRozmiar does.
    void DopasujObraz(k7::report::PictureElement& obraz, int szerokosc, int wysokosc) const;

    // The seller's logo (LOGO of the sellers' current row) in the title band: fitted into 200 x 100 and
    // centred in that height from gora. Left out when there is none or it does not decode; false when a
    // stored logo does not decode (the caller logs it).
    bool WczytajLogo(k7::report::DBImage& logo, k7::db::DataSet& sprzedawcy, int gora);
    // The stamp box and the logo beside it, by the options' "no stamp": then the box is drawn white
    // without its caption and the logo stands at the title band's edge (the right one in the mirrored
    // style); else the box is drawn with "Pieczęć wystawcy" and the logo centred in 200 design pixels
    // from obokPieczeci.
    void PieczecILogo(k7::report::Shape& ramka, k7::report::Label& napis, k7::report::DBImage& logo,
                      const k7::report::Band& tytul, bool bezPieczeci, int obokPieczeci);

    // The stored remarks picture (UWAGI_OBRAZ) for the remarks options "obraz" and "logo KRD" (2, 3):
    // loaded into the element, fitted into 247 x 88 and placed at the right of a band szerokoscPaska
    // wide (centred in its last 124 pixels when narrower). False, with the element left as it was,
    // when another option is chosen, nothing is stored, or what is stored is no picture (logged).
    bool ObrazUwag(int wybor, k7::report::DBImage& obraz, int szerokoscPaska, TForm_Engine_FireBird& engine,
                   const QString& origin);

    // ---- output through QuickRep1
    int Przygotuj() override;
    void ZapomnijPrzygotowanie() override { m_przygotowany = false; }
    void Podglad() override;
    void UstawDrukarke(const QString& nazwa) override;
    void Drukuj() override;
    QString TytulRaportu() const override;
    // The copy caption goes into the label the form named for it.
    void UstawNapisKopii(const QString& napis) override;
    void DrukujDoPdf(const QString& plik, const QStringList& napisy) override;

    k7::report::Report& raport() const { return m_raport; }

protected:
    // The title, number and copy-caption labels make the report title.
    TRamkaWydruku(k7::report::Report& raport, k7::report::Label* tytul, k7::report::Label* numer,
                  k7::report::Label* napis);

    // A4, unless the printer reads it back more than 5 % off: then a custom 210 x 297 mm page.
    static void SprawdzA4(k7::report::PageSetup& strona);
    // The engine's layout pixels per inch.
    int ZmierzDpi() const;
    // Sets the report title from the labels as they stand now.
    void UstawTytul();
    // "Strona n/N" on the page now started.
    void UstawNumerStrony(k7::report::Label& etykieta);
    // The platform's currency decimals from the precision combo's text (2 when it is no integer).
    static void UstawMiejscaDziesietne(const QString& precyzja);

    // The output right after Przygotuj sends the pages it laid out, with the page labels given the
    // count it found, instead of laying the whole report out again: only the labels of UstawNumerStrony
    // read the count. A form whose layout reads anything else that changes in between keeps it off.
    bool uklad_z_przygotowania = false;

    // "W tym:" on the first per-rate row after each printing of their header band.
    int licznik_wierszy_vat = 0;
    void PierwszyWierszStawki(std::initializer_list<k7::report::Element*> etykiety);

private:
    // One print job: the prepared pages when they still stand for this output, else a new layout.
    void WyslijRaport();

    bool m_przygotowany = false;
    QString m_tytulPrzygotowania;
    k7::report::Label* m_etykietaStrony = nullptr;

    k7::report::Report& m_raport;
    k7::report::Label* m_tytul;
    k7::report::Label* m_numer;
    k7::report::Label* m_napis;
};

// A sales form that prints a document value: what its fill keeps for the print events and the
// dispatcher's later steps.
class TRamkaDokumentu : public TRamkaWydruku
{
public:
    void UstawStanDokumentu(const StanDokumentu& stan, const UstawieniaWydruku& ust) override
    {
        m_stan = stan;
        m_ust = ust;
    }
    bool DrukujeDokument() const override { return true; }

protected:
    using TRamkaWydruku::TRamkaWydruku;

    // The fill's start: the document's state under the options, kept with the options, the data module
    // and whether a line names a PKWiU.
    const StanDokumentu& Przyjmij(const Dokument& d, const UstawieniaWydruku& u);

    StanDokumentu m_stan;
    UstawieniaWydruku m_ust;
    TForm_Engine_FireBird* m_engine = nullptr;
    bool m_pkwiu = false;
    // The document's lines and per-rate totals the data bands print.
    WierszeDokumentu m_wiersze;
};
