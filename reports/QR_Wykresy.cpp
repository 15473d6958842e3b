/*
 * Lays out a one-page sales chart and redraws it from plain series values each time the report is
 * generated. A caller fills the design series from an opened query or adds further series, and the
 * before-print callback then clears the chart and sorts the active, non-empty series into bars and
 * lines. Bars win: line series are drawn only when there is no bar series to show. Both drawing
 * paths collect a value range and percent marks while they create the Qt series, then hand axes
 * and marks to one shared last step. That step comes last because axes can only be attached to
 * series already in the chart.
 */
#include "reports/QR_Wykresy.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/system/Formats.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPercentBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>


namespace {

const QString Tahoma = QStringLiteral("Tahoma");

// The chart's default colours, in the order series take them; the first is the design series' red.
const QColor Paleta[] = {QColor(0xE0, 0x00, 0x00), QColor(0x00, 0x90, 0x00), QColor(0xE0, 0xB0, 0x00),
                         QColor(0x00, 0x40, 0xD0), QColor(0x80, 0x80, 0x80), QColor(0xC0, 0x00, 0xC0),
                         QColor(0x00, 0x90, 0x90), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
                         QColor(0x60, 0xC0, 0x00), QColor(0x80, 0x80, 0x00), QColor(0x80, 0x00, 0x80)};

// Amounts count as zero below half of the fourth decimal: 0.00004 is zero, 0.01 is not. This keeps
// rounding residue of summed doubles from getting a mark or serving as a divisor.
bool zero(double v)
{
    return std::fabs(v) < 0.00005;
}

// An empty span is widened by 1, so a chart whose values are all 0 still gets the axis 0 to 1. The
// nice numbers may then move both ends outwards to round ticks. The axis has no owner until
// UstawOsie adds it to the chart.
QValueAxis* osWartosci(double od, double do_)
{
    auto* os = new QValueAxis;
    if (zero(do_ - od))
        do_ = od + 1;
    os->setRange(od, do_);
    os->applyNiceNumbers();
    os->setLabelFormat(QStringLiteral("%.0f"));
    os->setTitleText(QStringLiteral("Wartość sprzedaży"));
    return os;
}

} // namespace

// Negative points reduce the total: 300 and -100 give 200.
double SeriaWykresu::suma() const
{
    double s = 0;
    for (const PunktSerii& p : punkty)
        s += p.y;
    return s;
}

TQR_Wykresy::TQR_Wykresy(TForm_Engine_FireBird& engine) : ibcqrySumaNetto(engine.DB)
{
    using namespace k7::report;
    QuickRep1.page().setPaperSize(PaperSize::A4);
    QuickRep1.page().setOrientation(Orientation::Landscape);
    QuickRep1.page().setMargins(127, 127, 127, 127);
    QuickRep1.setFirstPageHeader(true);
    QuickRep1.setLastPageFooter(true);
    QuickRep1.setFont(QFont(Tahoma, 10));
    QuickRep1.setReportTitle(QStringLiteral("Wykres sprzedaży"));

    // Read only after paper, orientation and margins are set, because the printable size follows
    // from them.
    const int szer = QuickRep1.printableWidth();
    // The chart takes the whole page under its title.
    QRBand1.setHeight(QuickRep1.printableHeight() - 2);
    // Without auto size both labels keep the full page width, over which their text is centred.
    QRLabel1.setAutoSize(false);
    QRLabelWaluta.setAutoSize(false);
    QRLabel1.setGeometry(0, 4, szer, 30);
    QRLabel1.setFont(QFont(Tahoma, 18));
    QRLabel1.setAlignment(Qt::AlignHCenter);
    QRLabel1.setCaption(QStringLiteral("Sprzedaż w roku"));
    QRLabelWaluta.setGeometry(0, 38, szer, 18);
    QRLabelWaluta.setFont(QFont(Tahoma, 9));
    QRLabelWaluta.setAlignment(Qt::AlignHCenter);
    QRLabelWaluta.setCaption(QStringLiteral(
        "Wartości netto w złotych; faktury w innych walutach przeliczone po kursie z faktury"));
    // The chart starts 60 below the band's top and is 62 shorter than the band, so it ends 2 above
    // the band's bottom.
    QRDBChart1.setGeometry(0, 60, szer, QRBand1.height() - 62);

    QChart* c = QRDBChart1.chart();
    c->setFont(QFont(Tahoma, 9));
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->setFont(QFont(Tahoma, 9));
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::Polish, QLocale::Poland));

    // The design series must exist from the start, since Series1() returns the front of the vector
    // unchecked. It takes colour 0, so the first added series gets colour 1.
    SeriaWykresu s1;
    s1.tytul = QStringLiteral("Wykres1");
    s1.kolor = Paleta[0];
    serie.push_back(s1);

    QuickRep1.setBeforePrint([this](k7::report::Report&, bool&) { Rysuj(); });
}

// Expects the query to be open already, with the columns in fixed positions. The old points go
// first, so a repeated call replaces them; a result without rows leaves the series empty and Rysuj
// skips it.
void TQR_Wykresy::WczytajSeries1()
{
    SeriaWykresu& s = Series1();
    s.punkty.clear();
    for (ibcqrySumaNetto.first(); !ibcqrySumaNetto.eof(); ibcqrySumaNetto.next()) {
        const int miesiac = ibcqrySumaNetto.field(1)->asInteger();
        s.punkty.push_back({double(miesiac), ibcqrySumaNetto.field(0)->asFloat(), QString::number(miesiac)});
    }
}

// The colour index is the number of series so far, wrapping after the 12 colours: with 12 present,
// the next one takes the first colour again. The returned reference holds only until the next
// series is added, as the vector may move its contents.
SeriaWykresu& TQR_Wykresy::DodajSerie(const QString& tytul, TypSerii typ)
{
    SeriaWykresu s;
    s.tytul = tytul;
    s.typ = typ;
    s.kolor = Paleta[serie.size() % std::size(Paleta)];
    serie.push_back(s);
    return serie.back();
}

// The design series keeps its points; references to the removed series become invalid.
void TQR_Wykresy::ZwolnijSerie()
{
    while (serie.size() > 1)
        serie.pop_back();
}

// 30 of 240 gives 12.5 percent. With negative points in the series a share can pass 100: for 300
// and -100 the total is 200 and the shares are 150 and -50.
QString TQR_Wykresy::ProcentPunktu(double y, double suma)
{
    if (zero(suma))
        return QString();
    return k7::formatFloat(QStringLiteral("##0.##"), y / suma * 100.0) + QStringLiteral(" %");
}

void TQR_Wykresy::Rysuj()
{
    QChart* c = QRDBChart1.chart();
    // Qt deletes the removed series itself, but removeAxis hands the axis back to the caller,
    // hence the delete below.
    c->removeAllSeries();
    for (QAbstractAxis* os : c->axes()) {
        c->removeAxis(os);
        delete os;
    }
    // The old marks refer to series that were just deleted, so they must go even when nothing new
    // is drawn.
    QRDBChart1.setMarks({});
    // Pointers into serie, valid for this call only; nothing may add or remove series while
    // drawing.
    std::vector<const SeriaWykresu*> slupki, linie;
    for (const SeriaWykresu& s : serie)
        if (s.aktywna && !s.punkty.empty())
            (s.typ == TypSerii::Slupki ? slupki : linie).push_back(&s);
    if (!slupki.empty())
        RysujSlupki(slupki);
    else if (!linie.empty())
        RysujLinie(linie);
}

// Needs at least one series. The last active one decides the grouping and the common bar width for
// all; a single series is always drawn as plain bars.
void TQR_Wykresy::RysujSlupki(const std::vector<const SeriaWykresu*>& aktywne)
{
    QChart* c = QRDBChart1.chart();
    const GrupowanieSlupkow g =
        aktywne.size() > 1 ? aktywne.back()->grupowanie : GrupowanieSlupkow::KazdyOsobno;
    const int n = int(aktywne.size());
    // The bars of a month are found by their position: every series has its points in the same order.
    QStringList kategorie;
    // The first active series fixes the number of categories and their labels. Shorter series are
    // filled up with 0.
    for (const PunktSerii& p : aktywne.front()->punkty)
        kategorie << p.etykieta;
    const int liczba = int(kategorie.size());

    auto zestaw = [](const SeriaWykresu& s, int liczba) {
        auto* set = new QBarSet(s.tytul);
        for (int i = 0; i < liczba; ++i)
            set->append(i < int(s.punkty.size()) ? s.punkty[i].y : 0.0);
        set->setColor(s.kolor);
        set->setBorderColor(s.kolor.darker(140));
        return set;
    };

    // Range of the values and the Qt series that holds each of ours.
    double od = 0, do_ = 0;
    std::vector<QAbstractSeries*> wlasciciel(n);
    std::vector<k7::report::ChartMark> znaczniki;
    const double szerokosc = aktywne.back()->szerokoscSlupka / 100.0;
    // Bars of several Qt bar series always stand side by side: bars one behind the other are drawn as
    // areas in the shape of bars, the later ones in front and narrower, so the ones behind still show.
    const bool zaSoba = g == GrupowanieSlupkow::KazdyOsobno && n > 1;
    switch (g) {
    case GrupowanieSlupkow::KazdyOsobno:
        for (int j = 0; j < n; ++j) {
            const SeriaWykresu& a = *aktywne[j];
            if (!zaSoba) {
                auto* s = new QBarSeries;
                s->append(zestaw(a, liczba));
                s->setBarWidth(a.szerokoscSlupka / 100.0);
                c->addSeries(s);
                wlasciciel[j] = s;
                continue;
            }
            // Widths shrink from the full one towards half of it: at 70 percent and two series
            // they are 0.7 and 0.525.
            const double w = a.szerokoscSlupka / 100.0 * (1.0 - 0.5 * j / n);
            auto* gora = new QLineSeries;
            for (int i = 0; i < liczba; ++i) {
                const double y = i < int(a.punkty.size()) ? a.punkty[i].y : 0.0;
                // Each bar is traced as up, across and down to 0, and the line runs along 0 to the
                // next bar, so the filled area shows separate rectangles.
                gora->append({{i - w / 2, 0}, {i - w / 2, y}, {i + w / 2, y}, {i + w / 2, 0}});
            }
            auto* s = new QAreaSeries(gora);
            s->setName(a.tytul);
            s->setColor(a.kolor);
            s->setBorderColor(a.kolor.darker(140));
            c->addSeries(s);
            wlasciciel[j] = s;
        }
        break;
    case GrupowanieSlupkow::ObokSiebie:
    case GrupowanieSlupkow::JedenNaDrugim:
    case GrupowanieSlupkow::Procentowo: {
        QAbstractBarSeries* s =
            g == GrupowanieSlupkow::ObokSiebie      ? static_cast<QAbstractBarSeries*>(new QBarSeries)
            : g == GrupowanieSlupkow::JedenNaDrugim ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                                    : static_cast<QAbstractBarSeries*>(new QPercentBarSeries);
        for (const SeriaWykresu* a : aktywne)
            s->append(zestaw(*a, liczba));
        s->setBarWidth(szerokosc);
        c->addSeries(s);
        // One Qt series holds all the sets here, so every mark refers to the same one.
        std::fill(wlasciciel.begin(), wlasciciel.end(), s);
        break;
    }
    }

    // Each bar's top (or, stacked, its segment's middle) for the marks; the value range with it.
    for (int i = 0; i < liczba; ++i) {
        double dodatnie = 0, ujemne = 0, wszystkie = 0;
        for (const SeriaWykresu* a : aktywne)
            wszystkie += std::fabs(i < int(a->punkty.size()) ? a->punkty[i].y : 0.0);
        for (int j = 0; j < n; ++j) {
            const double y = i < int(aktywne[j]->punkty.size()) ? aktywne[j]->punkty[i].y : 0.0;
            double mx = i, my = y;
            switch (g) {
            case GrupowanieSlupkow::KazdyOsobno:
                break;
            case GrupowanieSlupkow::ObokSiebie:
                // Centre of the j-th of n equal slots within the group: with width 0.7 and two
                // series the bars of month 0 are centred at -0.175 and 0.175.
                mx = i - szerokosc / 2 + (j + 0.5) * szerokosc / n;
                break;
            case GrupowanieSlupkow::JedenNaDrugim:
            case GrupowanieSlupkow::Procentowo: {
                // Positive and negative segments pile up separately from 0. Values 100 and 300 put
                // their marks at 50 and 250; as percentages of 400 these become 12.5 and 62.5.
                double& stos = y < 0 ? ujemne : dodatnie;
                my = stos + y / 2;
                stos += y;
                if (g == GrupowanieSlupkow::Procentowo)
                    my = zero(wszystkie) ? 0 : my / wszystkie * 100.0;
                break;
            }
            }
            // Both limits start at 0, so the axis always includes the zero line. Stacked bars are
            // left out here, because their range depends on the finished piles.
            if (g != GrupowanieSlupkow::JedenNaDrugim && g != GrupowanieSlupkow::Procentowo) {
                od = std::min(od, y);
                do_ = std::max(do_, y);
            }
            // The share is taken of the series' total over all its months, not of the month's
            // pile, even in the percentage grouping.
            if (!zero(y))
                znaczniki.push_back({wlasciciel[j], QPointF(mx, my), ProcentPunktu(y, aktywne[j]->suma())});
        }
        if (g == GrupowanieSlupkow::JedenNaDrugim) {
            od = std::min(od, ujemne);
            do_ = std::max(do_, dodatnie);
        }
    }
    if (g == GrupowanieSlupkow::Procentowo) {
        od = 0;
        do_ = 100;
    }

    QAbstractAxis* osX = nullptr;
    // The area shapes lie at numeric positions 0, 1, 2 and so on, so they need an axis with
    // values; real bar series use the bar category axis.
    if (zaSoba) {
        auto* os = new QCategoryAxis;
        os->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (int i = 0; i < liczba; ++i)
            os->append(kategorie[i], i);
        os->setStartValue(-0.5);
        // Half a category of room on each side: three months span -0.5 to 2.5.
        os->setRange(-0.5, liczba - 0.5);
        os->setGridLineVisible(false);
        osX = os;
    } else {
        auto* os = new QBarCategoryAxis;
        os->append(kategorie);
        osX = os;
    }
    osX->setTitleText(QStringLiteral("Miesiące"));
    // "październik" fits its category at this size.
    osX->setLabelsFont(QFont(Tahoma, 7));
    // Room above the highest bar for its mark.
    QValueAxis* osY = osWartosci(od, g == GrupowanieSlupkow::Procentowo ? do_ : do_ * 1.08);
    UstawOsie(osX, osY, std::move(znaczniki));
}

// Both axes under every series of the chart, and the marks over the points.
void TQR_Wykresy::UstawOsie(QAbstractAxis* osX, QAbstractAxis* osY,
                            std::vector<k7::report::ChartMark> znaczniki)
{
    // The axes must belong to the chart before a series can attach to them, and the chart owns
    // them from then on. Callers add all their series first.
    QChart* c = QRDBChart1.chart();
    c->addAxis(osX, Qt::AlignBottom);
    c->addAxis(osY, Qt::AlignLeft);
    for (QAbstractSeries* s : c->series()) {
        s->attachAxis(osX);
        s->attachAxis(osY);
    }
    QRDBChart1.setMarks(std::move(znaczniki));
}

// Unlike the bars, points are placed by their x, so series with different months still line up.
void TQR_Wykresy::RysujLinie(const std::vector<const SeriaWykresu*>& aktywne)
{
    QChart* c = QRDBChart1.chart();
    double od = 0, do_ = 0, xOd = 0, xDo = 0;
    bool pierwszy = true;
    std::vector<k7::report::ChartMark> znaczniki;
    auto* osX = new QCategoryAxis;
    osX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const SeriaWykresu* a : aktywne) {
        auto* s = new QLineSeries;
        s->setName(a->tytul);
        QPen pioro(a->kolor);
        pioro.setWidthF(2);
        s->setPen(pioro);
        s->setPointsVisible(true);
        const double suma = a->suma();
        for (const PunktSerii& p : a->punkty) {
            s->append(p.x, p.y);
            od = std::min(od, p.y);
            do_ = std::max(do_, p.y);
            // The first point starts the x range, so it does not stretch back to 0 as the y range
            // does; months 3 to 9 give an axis from 2.5 to 9.5.
            xOd = pierwszy ? p.x : std::min(xOd, p.x);
            xDo = pierwszy ? p.x : std::max(xDo, p.x);
            pierwszy = false;
            // Several series can share a month, whose label is added only once.
            if (!osX->categoriesLabels().contains(p.etykieta))
                osX->append(p.etykieta, p.x);
            if (!zero(p.y))
                znaczniki.push_back({s, QPointF(p.x, p.y), ProcentPunktu(p.y, suma)});
        }
        c->addSeries(s);
    }
    osX->setStartValue(xOd - 0.5);
    osX->setRange(xOd - 0.5, xDo + 0.5);
    osX->setTitleText(QStringLiteral("Miesiące"));
    osX->setLabelsFont(QFont(Tahoma, 7));
    // The 8 percent leaves room for the topmost mark: a highest value of 1000 asks for 1080 before
    // rounding to nice numbers.
    QValueAxis* osY = osWartosci(od, do_ * 1.08);
    UstawOsie(osX, osY, std::move(znaczniki));
}
