/*
 * Common base of the printed summaries: page layout, ruled columns, page sums and the grand total.
 * A concrete summary sets its columns first, because row and sum labels are placed by the column
 * edges, and then puts each record's amounts into wartosciWiersza. A printed line adds them to the
 * page sums, and the page foot adds those to the totals. The foot knows the last page only by
 * comparing its number with liczbaStron, so a counting pass has to set that before the preview.
 */
#include "reports/WzorZestawienia.h"

#include "common/Util.h"
#include "platform/dataset/DataSet.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "printouts/ElementyWydruku.h"

#include <algorithm>

namespace {

// Band heights in layout pixels.
constexpr int WysNaglowka = 72, WysKolumn = 34, WysWiersza = 18, WysStopki = 40;

// Gives a text a fixed one-line box. With auto-size off a longer caption cannot change the box, so
// right-aligned amounts keep a common edge.
void Tekst(k7::report::TextElement& e, int x, int y, int szer, int wys, Qt::Alignment a)
{
    e.setAutoSize(false);
    e.setWordWrap(false);
    e.setGeometry(x, y, szer, wys);
    e.setAlignment(a);
}

} // namespace

TWzorZestawienia::TWzorZestawienia(bool poziomo, const QString& tytul, int liczbaSum, int sumaSlownie)
    : m_liczbaSum(liczbaSum), m_sumaSlownie(sumaSlownie)
{
    auto& strona = QuickRep1.page();
    strona.setPaperSize(k7::report::PaperSize::A4);
    if (poziomo)
        strona.setOrientation(k7::report::Orientation::Landscape);
    // The size is read back, and A4 is forced when either side is more than 5% off. Letter in
    // portrait, 215.9 by 279.4 mm, passes on width (199.5 to 220.5) but fails on length (282.15 to
    // 311.85).
    const double w = strona.paperWidthMm(), l = strona.paperLengthMm();
    const double szer = poziomo ? 297 : 210, dl = poziomo ? 210 : 297;
    if (w < szer * 0.95 || w > szer * 1.05 || l < dl * 0.95 || l > dl * 1.05) {
        strona.setPaperWidthMm(szer);
        strona.setPaperLengthMm(dl);
    }
    strona.setMargins(100, 100, 100, 100);
    QuickRep1.setFont(QFont(QStringLiteral("Arial"), 8));
    QuickRep1.setFirstPageHeader(true);
    QuickRep1.setLastPageFooter(true);
    QuickRep1.setReportTitle(tytul);
    QuickRep1.setExportFormats(
        {k7::report::ExportFormat::Text, k7::report::ExportFormat::Html, k7::report::ExportFormat::Csv});

    // Read after paper, orientation and margins are set, since the width depends on them.
    const int szerokosc = QuickRep1.printableWidth();
    QRBand1.setHeight(WysNaglowka);
    Tekst(QRLabel1, 0, 2, szerokosc, 30, Qt::AlignHCenter);
    QRLabel1.setFontSize(18);
    QRLabel1.setFontBold(true);
    QRLabel1.setCaption(tytul);
    Tekst(QRLabel3, 0, 38, szerokosc, 24, Qt::AlignHCenter);
    QRLabel3.setFontSize(14);
    QRLabel3.setCaption(QStringLiteral("za okres od YYYY-MM-DD do YYYY-MM-DD"));
    Tekst(QRLabel2, szerokosc - 120, 0, 120, 14, Qt::AlignRight);
    QRLabel2.setCaption(QStringLiteral("Strona 1/1"));

    QRBand2.setHeight(WysKolumn);
    QRBand2.frame().top = QRBand2.frame().bottom = true;
    QRBand2.setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    QRBand4.setHeight(WysWiersza);
    QRBand4.frame().bottom = true;

    QRBand3.setHeight(WysStopki);
    QRBand3.frame().top = true;
    QRLabel7.setFontBold(true);
    QRLabel7.setCaption(QStringLiteral("Podsumowanie strony:"));
    Tekst(QRLabel8, 0, 22, 60, 14, Qt::AlignLeft);
    QRLabel8.setFontBold(true);
    QRLabel8.setCaption(QStringLiteral("Słownie:"));

    QuickRep1.setBeforePrint([this](R&, bool&) { QuickRep1BeforePrint(); });
    QuickRep1.setStartPage([this](R&) { QuickRep1StartPage(); });
    // Only lines that really got printed count towards the sums.
    QRBand4.setAfterPrint([this](B&, bool wydrukowany) {
        if (wydrukowany)
            QRBand4AfterPrint();
    });
    QRBand3.setBeforePrint([this](B&, bool&) { QRBand3BeforePrint(); });
}

TWzorZestawienia::~TWzorZestawienia() = default;

QString TWzorZestawienia::Kwota(double v)
{
    // Precision 18: a total of hundreds of millions keeps its last digits. The registers add up złoty,
    // whatever currency the editor's document is in.
    k7::FormatSettings f = k7::formats();
    // Changes a local copy, so the program's own currency symbol stays as it was.
    f.currencyString = QStringLiteral("zł");
    return k7::floatToStrF(v, k7::FloatFormat::Currency, 18, 2, f);
}

// Stores the column edges in m_x, one more than there are columns: widths 60, 100 and 80 give 0,
// 60, 160, 240, and column k lies between m_x[k] and m_x[k + 1]. Call it once and before the label
// methods; a second call would add titles and lines again.
void TWzorZestawienia::UstawKolumny(const std::vector<Kolumna>& kolumny)
{
    m_x.clear();
    int x = 0;
    for (size_t k = 0; k < kolumny.size(); ++k) {
        m_x.push_back(x);
        auto* t = new L(&QRBand2, kolumny[k].nazwa.isEmpty() ? QStringLiteral("QRLabelKol%1").arg(k + 1)
                                                             : kolumny[k].nazwa);
        t->setAutoSize(false);
        t->setWordWrap(true);
        t->setGeometry(x + 2, 2, kolumny[k].szerokosc - 4, WysKolumn - 4);
        t->setAlignment(Qt::AlignHCenter);
        t->setCaption(kolumny[k].tytul);
        m_elementy.emplace_back(t);
        x += kolumny[k].szerokosc;
        // The columns are ruled in the titles and in every line.
        if (k + 1 < kolumny.size())
            for (B* b : {&QRBand2, &QRBand4}) {
                // Stands on the column's right edge; the last column gets none. The band's height
                // is taken now, so it must already be set.
                auto* linia = new k7::report::Shape(b, b->name() + QStringLiteral("Linia%1").arg(k + 1));
                linia->setShape(k7::report::Shape::Type::VerticalLine);
                linia->setGeometry(x, 0, 1, b->height());
                m_elementy.emplace_back(linia);
            }
    }
    m_x.push_back(x);

    // The label of the foot is narrowed by the sum labels; the words run to the right edge.
    Tekst(QRLabel7, 0, 4, x - 8, 14, Qt::AlignRight);
    Tekst(QRLabel13, 62, 22, x - 62, 14, Qt::AlignLeft);
}

// Places a text in column k of the line, 4 pixels in from both edges: edges 60 and 160 give x 64
// and width 92. The index is not checked against the columns set.
void TWzorZestawienia::PoleWiersza(k7::report::TextElement& e, int k, Qt::Alignment a)
{
    Tekst(e, m_x[k] + 4, 2, m_x[k + 1] - m_x[k] - 8, WysWiersza - 4, a);
}

TWzorZestawienia::L* TWzorZestawienia::EtykietaWiersza(const QString& nazwa, int k)
{
    auto* e = new L(&QRBand4, nazwa);
    PoleWiersza(*e, k, Qt::AlignRight);
    m_elementy.emplace_back(e);
    return e;
}

// Adds a foot label for column k that shows the sum with index suma. Each call can only narrow
// QRLabel7, never below 60 pixels, so the order of the calls does not matter: a sum column
// starting at 300 limits it to 294.
TWzorZestawienia::L* TWzorZestawienia::EtykietaSumy(const QString& nazwa, int k, int suma)
{
    auto* e = new L(&QRBand3, nazwa);
    Tekst(*e, m_x[k] + 2, 4, m_x[k + 1] - m_x[k] - 4, 14, Qt::AlignRight);
    e->setFontBold(true);
    e->setCaption(Kwota(0));
    m_elementy.emplace_back(e);
    m_etykietySum.emplace_back(e, suma);
    // The label of the foot ends where the first sum column begins.
    QRLabel7.setWidth(std::min(QRLabel7.width(), std::max(60, e->left() - 8)));
    return e;
}

// Reversed dates bring only a warning: they are kept and the caller carries on. A single day, with
// both dates equal, is accepted.
void TWzorZestawienia::UstawOkres(const QDate& od, const QDate& do_)
{
    dataOd = wydruk::DataWydruku(od);
    dataDo = wydruk::DataWydruku(do_);
    QRLabel3.setCaption(QStringLiteral("za okres od ") + dataOd + QStringLiteral(" do ") + dataDo);
    if (od > do_)
        k7::messageBox(QStringLiteral("Uwaga !"), QStringLiteral("Niewłaściwe daty"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

void TWzorZestawienia::ZerujSumy()
{
    sumyStrony.fill(0);
    sumyRazem.fill(0);
    wartosciWiersza.fill(0);
}

// Starts every run from zero and from the first record, because the counting pass and the preview
// use the same object. Without the reset a total of 500 would grow to 1000 on the second run.
void TWzorZestawienia::QuickRep1BeforePrint()
{
    QuickRep1.setReportTitle(QStringLiteral("Zestawienie od ") + dataOd + QStringLiteral(" do ") + dataDo);
    sumyStrony.fill(0);
    sumyRazem.fill(0);
    if (k7::db::DataSet* d = QuickRep1.dataSet(); d && d->isActive())
        d->first();
}

void TWzorZestawienia::QuickRep1StartPage()
{
    sumyStrony.fill(0);
    QRLabel2.setCaption(QStringLiteral("Strona: %1/%2").arg(QuickRep1.pageNumber()).arg(liczbaStron));
}

// Runs after the line is printed, so wartosciWiersza must still hold that line's amounts.
void TWzorZestawienia::QRBand4AfterPrint()
{
    for (int i = 0; i < m_liczbaSum; ++i)
        sumyStrony[i] += wartosciWiersza[i];
}

// Adds the page to the totals, so it must run once per page. The last page shows the totals in
// place of its own sums: with pages of 100 and 50, the first foot shows 100 and the second
// "RAZEM:" 150. Sums stay unrounded; only the shown value is rounded.
void TWzorZestawienia::QRBand3BeforePrint()
{
    for (int i = 0; i < m_liczbaSum; ++i)
        sumyRazem[i] += sumyStrony[i];
    const bool ostatnia = QuickRep1.pageNumber() == liczbaStron;
    QRLabel7.setCaption(ostatnia ? QStringLiteral("RAZEM:") : QStringLiteral("Podsumowanie strony:"));
    const Sumy& pokazane = ostatnia ? sumyRazem : sumyStrony;
    for (const auto& [e, suma] : m_etykietySum)
        e->setCaption(Kwota(Zaokraglij(pokazane[suma], 2)));
    const double slownie = Zaokraglij(pokazane[m_sumaSlownie], 2);
    // QString::number() writes a point whatever the locale, so 1234.5 is passed on as "1234.50".
    QRLabel13.setCaption(KwotaSlownieWaluty(QString::number(slownie, 'f', 2), QStringLiteral("zł")));
}

// Needs at least eight columns. Sum indexes do not follow column order: column 5 shows index 2 and
// column 6 index 1.
void TWzorZestawieniaKwot::UstawKolumnyKwot()
{
    QRLabel21 = EtykietaWiersza(QStringLiteral("QRLabel21"), 4);
    QRLabel20 = EtykietaWiersza(QStringLiteral("QRLabel20"), 5);
    QRLabel19 = EtykietaWiersza(QStringLiteral("QRLabel19"), 6);
    QRLabel17 = EtykietaWiersza(QStringLiteral("QRLabel17"), 7);
    QRLabel9 = EtykietaSumy(QStringLiteral("QRLabel9"), 4, 0);
    QRLabel6 = EtykietaSumy(QStringLiteral("QRLabel6"), 5, 2);
    QRLabel10 = EtykietaSumy(QStringLiteral("QRLabel10"), 6, 1);
    QRLabel16 = EtykietaSumy(QStringLiteral("QRLabel16"), 7, 3);
}

// Keeps the same pairing as the foot, so each amount stands above its own sum. Fill
// wartosciWiersza for the record before calling it.
void TWzorZestawieniaKwot::WypiszKwotyWiersza()
{
    QRLabel21->setCaption(Kwota(wartosciWiersza[0]));
    QRLabel19->setCaption(Kwota(wartosciWiersza[1]));
    QRLabel20->setCaption(Kwota(wartosciWiersza[2]));
    QRLabel17->setCaption(Kwota(wartosciWiersza[3]));
}
