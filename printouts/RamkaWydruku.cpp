/*
 * Carries a filled form to paper, preview or PDF, and does the size arithmetic that the forms
 * share. Przygotuj lays the report out once to learn the page count, and WyslijRaport may then
 * send those same pages with corrected page labels instead of laying them out again. That shortcut
 * rests on shared state: a flag, the report title at preparation and the page label remembered by
 * UstawNumerStrony. The picture methods work in design pixels multiplied by skala_wydruku, so the
 * scale has to be set before they run.
 */
#include "printouts/RamkaWydruku.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/PlikPdf.h"

#include <QImage>

// Only stores what it is given. The report is held by reference and must live as long as the form,
// while a label may be null and is then skipped.
TRamkaWydruku::TRamkaWydruku(k7::report::Report& raport, k7::report::Label* tytul, k7::report::Label* numer,
                             k7::report::Label* napis)
    : m_raport(raport), m_tytul(tytul), m_numer(numer), m_napis(napis)
{
}

// The size is set first and then read back, since the check is on what the page reports
// afterwards. The limits are 210 and 297 mm plus or minus 5 %, and the limits themselves still
// pass. A page read back as 215.9 x 279.4 mm has a good width but falls short of 282.15 in length,
// so it becomes the custom size.
void TRamkaWydruku::SprawdzA4(k7::report::PageSetup& strona)
{
    strona.setPaperSize(k7::report::PaperSize::A4);
    const double w = strona.paperWidthMm();
    const double l = strona.paperLengthMm();
    if (w < 199.5 || w > 220.5 || l < 282.15 || l > 311.85) {
        strona.setPaperWidthMm(210);
        strona.setPaperLengthMm(297);
    }
}

int TRamkaWydruku::ZmierzDpi() const
{
    return m_raport.layoutDpi();
}

// A missing label leaves its part empty but keeps the separating spaces. WyslijRaport compares
// this text to tell whether prepared pages still fit, so it must keep containing the copy caption.
QString TRamkaWydruku::TytulRaportu() const
{
    return (m_tytul ? m_tytul->caption() : QString()) + QLatin1Char(' ') +
           (m_numer ? m_numer->caption() : QString()) + QLatin1Char(' ') +
           (m_napis ? m_napis->caption() : QString());
}

void TRamkaWydruku::UstawNapisKopii(const QString& napis)
{
    if (m_napis)
        m_napis->setCaption(napis);
}

void TRamkaWydruku::UstawTytul()
{
    m_raport.setReportTitle(TytulRaportu());
}

// Remembers the label so that WyslijRaport can rewrite its text on the prepared pages. With
// several labels only the last one passed in is remembered.
void TRamkaWydruku::UstawNumerStrony(k7::report::Label& etykieta)
{
    m_etykietaStrony = &etykieta;
    etykieta.setCaption(QStringLiteral("Strona %1/%2").arg(m_raport.pageNumber()).arg(liczba_stron));
}

// Changes the platform's shared formats rather than anything in this form, so the value stays in
// force for later amounts.
void TRamkaWydruku::UstawMiejscaDziesietne(const QString& precyzja)
{
    k7::formats().currencyDecimals = k7::strToIntDef(precyzja, 2);
}

// The first call after the counter was set to 0 enables the elements and raises it to 1; later
// calls disable them. The counter is not reset here, so without a reset at the header band the
// next printing would show no caption at all.
void TRamkaWydruku::PierwszyWierszStawki(std::initializer_list<k7::report::Element*> etykiety)
{
    const bool pierwszy = licznik_wierszy_vat == 0;
    for (k7::report::Element* e : etykiety)
        e->setEnabled(pierwszy);
    if (pierwszy)
        ++licznik_wierszy_vat;
}

// At scale 1 and a box of 200 x 100, a 400 x 300 picture has the ratio 0.75 and becomes 133 x 100,
// while a 600 x 200 one has 0.33 and becomes 200 x 66. A ratio of exactly 0.5 goes by the width.
// The early return also keeps the divisions from meeting a zero.
QSize TRamkaWydruku::DopasujRozmiar(QSize obraz, int szerokosc, int wysokosc) const
{
    const int w = obraz.width();
    const int h = obraz.height();
    if (w == 0 || h == 0)
        return obraz;
    if (double(h) / double(w) > 0.5) {
        const int nh = S(wysokosc);
        return {int(double(nh) / h * w), nh};
    }
    const int nw = int(szerokosc * skala_wydruku);
    return {nw, int(double(nw) / w * h)};
}

void TRamkaWydruku::DopasujObraz(k7::report::PictureElement& obraz, int szerokosc, int wysokosc) const
{
    // Stretching is off while the element takes the bitmap's own size, because that size is the
    // input of the fitting. It goes back on so that the picture fills the fitted box.
    obraz.setStretch(false);
    obraz.sizeToPicture();
    obraz.setStretch(true);
    const QSize s = DopasujRozmiar(QSize(obraz.width(), obraz.height()), szerokosc, wysokosc);
    obraz.setWidth(s.width());
    obraz.setHeight(s.height());
}

bool TRamkaWydruku::WczytajLogo(k7::report::DBImage& logo, k7::db::DataSet& sprzedawcy, int gora)
{
    logo.setEnabled(true);
    logo.setStretch(false);
    logo.setDataSet(&sprzedawcy);
    logo.setDataField(QStringLiteral("LOGO"));
    logo.refresh();
    // Decoded as the printed element decodes it.
    const QImage obraz = logo.picture();
    if (!obraz.isNull()) {
        const QSize r = DopasujRozmiar(obraz.size(), 200, 100);
        logo.setWidth(r.width());
        logo.setHeight(r.height());
        // At scale 1 a logo 66 high gets (100 - 66) * 0.5 = 17 pixels above it, counted from gora.
        logo.setTop(int((skala_wydruku * 100 - logo.height()) * 0.5 + gora));
    }
    logo.setStretch(true);
    logo.setEnabled(!obraz.isNull());
    return !obraz.isNull() || sprzedawcy.fieldByName(QStringLiteral("LOGO"))->asBytes().isEmpty();
}

// Call it after WczytajLogo, because the position is worked out from the logo's final width. Both
// branches set the caption and the pen colour, so a reused form does not keep the previous choice.
// With the stamp, at scale 1, a logo 133 wide and obokPieczeci 200 lands at 33.5 + 200, cut to
// 233.
void TRamkaWydruku::PieczecILogo(k7::report::Shape& ramka, k7::report::Label& napis,
                                 k7::report::DBImage& logo, const k7::report::Band& tytul, bool bezPieczeci,
                                 int obokPieczeci)
{
    if (bezPieczeci) {
        napis.setCaption(QString());
        ramka.setPenColor(Qt::white);
        logo.setLeft(styl_naglowka == 1 ? tytul.width() - logo.width() - 3 : S(8));
    } else {
        napis.setCaption(QStringLiteral("Pieczęć wystawcy"));
        ramka.setPenColor(Qt::black);
        logo.setLeft(int((skala_wydruku * 200 - logo.width()) * 0.5 + skala_wydruku * obokPieczeci));
    }
}

bool TRamkaWydruku::ObrazUwag(int wybor, k7::report::DBImage& obraz, int szerokoscPaska,
                              TForm_Engine_FireBird& e, const QString& origin)
{
    if (wybor != 2 && wybor != 3)
        return false;
    k7::db::Table& t = *e.ibctblUwagiObraz;
    if (!t.isActive())
        t.open();
    if (t.recordCount() == 0)
        return false;
    t.refresh();
    t.first();
    obraz.setDataSet(&t);
    obraz.setDataField(QStringLiteral("OBRAZ"));
    obraz.refresh();
    if (obraz.picture().isNull()) {
        ZapiszLog(origin, QStringLiteral("Obraz uwag nie jest obrazem; drukowane są uwagi tekstowe."), false);
        return false;
    }
    obraz.setEnabled(true);
    DopasujObraz(obraz, 247, 88);
    const int w = obraz.width();
    // In a band 700 wide, a picture 200 wide starts at 498, two pixels short of the right edge.
    // One 100 wide starts at 576 + 12 = 588, centred in the last 124 pixels.
    obraz.setLeft(w >= 124 ? szerokoscPaska - w - 2 : szerokoscPaska - 124 + (124 - w) / 2);
    return true;
}

int TRamkaWydruku::Przygotuj()
{
    // Both are cleared before the layout, so a run that yields no pages or never names a page
    // label cannot leave the earlier run's pages marked as usable.
    m_przygotowany = false;
    m_etykietaStrony = nullptr;
    const int strony = m_raport.prepare();
    if (strony > 0 && uklad_z_przygotowania) {
        m_przygotowany = true;
        m_tytulPrzygotowania = TytulRaportu();
    }
    return strony;
}

void TRamkaWydruku::WyslijRaport()
{
    // Used once: a further copy has another caption, and the next dispatch prepares anew. The title
    // holds the copy caption, so an equal title means the same texts.
    const bool zPrzygotowania = m_przygotowany && m_etykietaStrony && TytulRaportu() == m_tytulPrzygotowania;
    m_przygotowany = false;
    // The label is dereferenced only after the check above has found it non-null. If the texts
    // cannot be replaced, control falls through to a full print, so the job is still sent.
    if (zPrzygotowania && m_raport.replaceTexts(*m_etykietaStrony, [this](int strona) {
            return QStringLiteral("Strona %1/%2").arg(strona).arg(liczba_stron);
        })) {
        m_raport.printPrepared();
        return;
    }
    m_raport.print();
}

void TRamkaWydruku::Podglad()
{
    m_przygotowany = false;
    m_raport.preview();
}

void TRamkaWydruku::UstawDrukarke(const QString& nazwa)
{
    if (nazwa.isEmpty())
        m_raport.setPrinterIndex(-1);
    m_raport.setPrinterName(nazwa);
}

void TRamkaWydruku::Drukuj()
{
    WyslijRaport();
}

// The title is read before the loop, so it holds the copy caption that stood at the call, not
// those in napisy. Each caption makes one print job, an empty list makes none, and the last
// caption stays on the form. The callback captures by reference and so has to run before this
// method returns.
void TRamkaWydruku::DrukujDoPdf(const QString& plik, const QStringList& napisy)
{
    DrukujDoPlikuPdf(m_raport, plik, TytulRaportu(), [&] {
        for (const QString& napis : napisy) {
            UstawNapisKopii(napis);
            WyslijRaport();
        }
    });
}

// The returned reference points at m_stan, so the next call or UstawStanDokumentu changes what it
// shows. The lines in m_wiersze are not filled here.
const StanDokumentu& TRamkaDokumentu::Przyjmij(const Dokument& d, const UstawieniaWydruku& u)
{
    m_stan = StanWydruku(d, u);
    m_ust = u;
    m_engine = m_baza;
    m_pkwiu = MaPKWiU(d);
    return m_stan;
}
