// The sales charts from their dialog on stored invoices: the series of each chart per month and year,
// the four groupings of the collective bars, the order of the previews, the dialog's messages, and the
// chart drawn into the page, a PDF and a picture.

#include "rejestr_fixture.h"

#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "reports/Dlg_Wykres.h"
#include "reports/QR_Wykresy.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QKeyEvent>
#include <QLineSeries>
#include <QPercentBarSeries>
#include <QProcess>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <functional>

using namespace rejestrtest;
using k7::report::Report;

namespace {

// What one preview showed: the title, the series of the report (design series first) and the Qt chart.
struct Podglad
{
    QString tytul;
    std::vector<SeriaWykresu> serie;
    QStringList typySerii; // class names of the Qt series on the chart
    QStringList zestawy;   // bar set labels, in chart order
    QString znaczniki;     // the marks drawn on the page, one a line
    double osYMax = 0;
};

class Wykresy : public Rejestry
{
protected:
    void SetUp() override
    {
        Rejestry::SetUp();
        dlg = std::make_unique<TDlg_Wykres>(E());
        Report::setPreviewHook([this](k7::report::PreviewWindow& w) {
            TQR_Wykresy& r = *dlg->QR_Wykresy;
            Podglad p;
            p.tytul = r.QRLabel1.caption();
            p.serie = r.serie;
            for (QAbstractSeries* s : r.QRDBChart1.chart()->series()) {
                p.typySerii << QString::fromLatin1(s->metaObject()->className());
                if (auto* b = qobject_cast<QAbstractBarSeries*>(s))
                    for (QBarSet* z : b->barSets())
                        p.zestawy << z->label();
                else
                    p.zestawy << s->name();
            }
            if (const auto* i = w.report().document().page(1).item(QStringLiteral("QRDBChart1")))
                p.znaczniki = i->text;
            for (QAbstractAxis* a : r.QRDBChart1.chart()->axes(Qt::Vertical))
                if (auto* v = qobject_cast<QValueAxis*>(a))
                    p.osYMax = v->max();
            podglady.push_back(p);
            // Pictures of every preview, looked at by hand.
            if (qEnvironmentVariableIsSet("K7_ZRZUTY"))
                k7::report::Renderer::toImage(w.report().document().page(1), 80)
                    .save(qEnvironmentVariable("K7_ZRZUTY") +
                          QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(test_info_())).arg(++obrazy));
            if (wPodgladzie)
                wPodgladzie(r);
        });
    }
    void TearDown() override
    {
        Report::setPreviewHook(nullptr);
        dlg.reset();
    }

    void fakturaWalutowa(const QString& nr, const QDate& data, double netto, const QString& waluta,
                         double kurs)
    {
        E().DB->execSql(
            QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, "
                           "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, WALUTA, KURS, LICZOD) VALUES "
                           "(:NR, 'O''Brien', 'KLIENT', :N, 0, :N, :D, :D, :W, :K, 'netto')"),
            {{"NR", nr}, {"N", netto}, {"D", data}, {"W", waluta}, {"K", kurs}});
    }

    // Invoices of three years: 2022 only in March; 2023 two in January and one in December; 2024 in
    // March and May, one of them in euro at 4,30.
    void trzyLata()
    {
        faktura("1/2022", QDate(2022, 3, 2), {{"23", 100, 23}});
        faktura("2/2022", QDate(2022, 3, 30), {{"23", 50, 11.5}});
        faktura("1/2023", QDate(2023, 1, 10), {{"23", 40, 9.2}});
        faktura("2/2023", QDate(2023, 1, 31), {{"8", 10, 0.8}});
        faktura("3/2023", QDate(2023, 12, 31), {{"23", 50, 11.5}});
        faktura("1/2024", QDate(2024, 3, 1), {{"23", 200, 46}});
        fakturaWalutowa("E/1/2024", QDate(2024, 5, 15), 100, "EUR", 4.3);
    }

    // Shows the dialog, ticks the charts and presses "Podgląd".
    void podglad(bool roczny, bool slupki, bool linie, int grupowanie = 0)
    {
        dlg->show();
        dlg->chkWkrRoczneZestawienie->setChecked(roczny);
        dlg->chkZbiorczyWkrSlupkowy->setChecked(slupki);
        dlg->chkZbiorczyWkrLiniowy->setChecked(linie);
        dlg->cbbBarType->setCurrentIndex(grupowanie);
        dlg->btnPodglad->click();
    }

    static std::vector<double> wartosci(const SeriaWykresu& s)
    {
        std::vector<double> v;
        for (const PunktSerii& p : s.punkty)
            v.push_back(p.y);
        return v;
    }

    static const char* test_info_()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    std::unique_ptr<TDlg_Wykres> dlg;
    std::vector<Podglad> podglady;
    int obrazy = 0;
    std::function<void(TQR_Wykresy&)> wPodgladzie;
};

TEST_F(Wykresy, CollectiveBarsHaveTwelveMonthsPerYearInTheOrderOfTheYears)
{
    trzyLata();
    podglad(false, true, false, 1);
    ASSERT_EQ(podglady.size(), 1u);
    const Podglad& p = podglady[0];
    EXPECT_EQ(p.tytul, "Zbiorcze zestawienie sprzedaży");
    ASSERT_EQ(p.serie.size(), 4u);
    EXPECT_FALSE(p.serie[0].aktywna); // the design series stays out of the collective charts
    EXPECT_EQ(p.serie[1].tytul, "2022");
    EXPECT_EQ(p.serie[2].tytul, "2023");
    EXPECT_EQ(p.serie[3].tytul, "2024");
    using V = std::vector<double>;
    EXPECT_EQ(wartosci(p.serie[1]), (V{0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(wartosci(p.serie[2]), (V{50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50}));
    // The euro invoice at its own rate: 100 EUR x 4,30.
    EXPECT_EQ(wartosci(p.serie[3]), (V{0, 0, 200, 0, 430, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.serie[3].punkty[0].etykieta, "styczeń");
    EXPECT_EQ(p.serie[3].punkty[11].etykieta, "grudzień");
    EXPECT_EQ(p.serie[3].punkty[4].x, 5);
    // Side by side: one Qt bar series holding a set per year, and a mark on every bar that is not 0.
    EXPECT_EQ(p.typySerii, QStringList{"QBarSeries"});
    EXPECT_EQ(p.zestawy, (QStringList{"2022", "2023", "2024"}));
    // By month, then by year: January 2023, March 2022 and 2024, May 2024, December 2023.
    EXPECT_EQ(p.znaczniki.split('\n'), (QStringList{"50 %", "100 %", "31,75 %", "68,25 %", "50 %"}));
    // After the preview only the design series is left, and the report is gone with the click.
    EXPECT_EQ(dlg->QR_Wykresy, nullptr);
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(Wykresy, EachGroupingDrawsTheYearsItsOwnWay)
{
    trzyLata();
    // May: 300 in 2023 under the 430 of 2024, so a stack reaches 730 where a single bar reaches 430.
    faktura("4/2023", QDate(2023, 5, 5), {{"23", 300, 69}});
    struct Przypadek
    {
        int indeks;
        QStringList typy;
        double osOd, osDo; // the top of the value axis lies between
    };
    const Przypadek przypadki[] = {
        {0, {"QAreaSeries", "QAreaSeries", "QAreaSeries"}, 430, 600}, // bars one behind the other
        {1, {"QBarSeries"}, 430, 600},
        {2, {"QStackedBarSeries"}, 730, 1000},
        {3, {"QPercentBarSeries"}, 100, 100},
    };
    for (const Przypadek& c : przypadki) {
        podglady.clear();
        podglad(false, true, false, c.indeks);
        ASSERT_EQ(podglady.size(), 1u) << c.indeks;
        const Podglad& p = podglady[0];
        EXPECT_EQ(p.typySerii, c.typy) << c.indeks;
        EXPECT_EQ(p.zestawy, (QStringList{"2022", "2023", "2024"})) << c.indeks;
        EXPECT_GE(p.osYMax, c.osOd) << c.indeks;
        EXPECT_LE(p.osYMax, c.osDo) << c.indeks;
        // Every bar that is not 0 keeps its mark, whatever the grouping.
        EXPECT_EQ(p.znaczniki.split('\n').size(), 6) << c.indeks;
        for (std::size_t s = 1; s < p.serie.size(); ++s)
            EXPECT_EQ(int(p.serie[s].grupowanie), c.indeks);
    }
}

TEST_F(Wykresy, YearlyChartHasABarPerMonthWithInvoicesOfTheChosenYear)
{
    trzyLata();
    dlg->show();
    // The last year is chosen when the dialog shows.
    EXPECT_EQ(dlg->dblkcbbSelectYear->currentText(), "2024");
    EXPECT_EQ(dlg->dblkcbbSelectYear->count(), 3);
    dlg->dblkcbbSelectYear->setKeyValue(2022);
    dlg->btnPodglad->click();
    ASSERT_EQ(podglady.size(), 1u);
    const Podglad& p = podglady[0];
    EXPECT_EQ(p.tytul, "Sprzedaż w roku 2022");
    ASSERT_EQ(p.serie.size(), 1u);
    EXPECT_EQ(p.serie[0].tytul, "Wykres1");
    ASSERT_EQ(p.serie[0].punkty.size(), 1u);
    EXPECT_EQ(p.serie[0].punkty[0].etykieta, "3");
    EXPECT_EQ(p.serie[0].punkty[0].y, 150);
    EXPECT_EQ(p.zestawy, QStringList{"Wykres1"});
    EXPECT_EQ(p.znaczniki, "100 %");

    // 2024: March and the euro invoice of May in złoty.
    podglady.clear();
    dlg->dblkcbbSelectYear->setKeyValue(2024);
    dlg->btnPodglad->click();
    ASSERT_EQ(podglady.size(), 1u);
    ASSERT_EQ(podglady[0].serie[0].punkty.size(), 2u);
    EXPECT_EQ(podglady[0].serie[0].punkty[1].etykieta, "5");
    EXPECT_DOUBLE_EQ(podglady[0].serie[0].punkty[1].y, 430);
    EXPECT_EQ(podglady[0].znaczniki.split('\n'), (QStringList{"31,75 %", "68,25 %"}));
}

// By hand: 12 345,00 HUF net at 23 %, 1,2345 zł per 100 HUF: 12 345 × 1,2345 / 100 = 152,399025, filed as
// 152,40 zł. Two such invoices in one month are 304,80 zł as the register files them (their unrounded sum is
// 304,79805; at a unit of 1 it would be 30 479,81); a euro invoice without lines at its header's rate.
TEST_F(Wykresy, AForintInvoiceCountsItsNetAsTheRegisterFilesIt)
{
    for (const char* nr : {"H/1/2024", "H/2/2024"}) {
        faktura(QString::fromLatin1(nr), QDate(2024, 6, 3), {{"23", 12345, 2839.35}});
        E().DB->execSql(QStringLiteral("UPDATE FAKTURY SET WALUTA = 'HUF', KURS = 1.2345, PRZELICZNIK = 100 "
                                       "WHERE NR_FAKTURY = :NR"),
                        {{"NR", QString::fromLatin1(nr)}});
        ZapiszStawkiDokumentu(*E().DB, Rodzina::Faktura, QString::fromLatin1(nr));
    }
    fakturaWalutowa("E/1/2024", QDate(2024, 7, 1), 100.01, "EUR", 4.3333);
    const double rejestr =
        E().DB->selectValue(QStringLiteral("SELECT SUM(KWOTA_NETTO) FROM V_REJESTR_FAKTUR_VATN WHERE "
                                           "NR_FAKTURY STARTING WITH 'H/'"))
            .toDouble();
    EXPECT_DOUBLE_EQ(rejestr, 304.80);

    dlg->show();
    dlg->dblkcbbSelectYear->setKeyValue(2024);
    dlg->chkZbiorczyWkrLiniowy->setChecked(true);
    dlg->btnPodglad->click();
    ASSERT_EQ(podglady.size(), 2u);
    // The yearly chart: June and July; the collective line: the same months among twelve.
    ASSERT_EQ(podglady[0].serie[0].punkty.size(), 2u);
    EXPECT_DOUBLE_EQ(podglady[0].serie[0].punkty[0].y, rejestr);
    // 100,01 × 4,3333 = 433,373333 → 433,37 zł.
    EXPECT_DOUBLE_EQ(podglady[0].serie[0].punkty[1].y, 433.37);
    ASSERT_EQ(podglady[1].serie.size(), 2u);
    EXPECT_DOUBLE_EQ(podglady[1].serie[1].punkty[5].y, 304.80);
    EXPECT_DOUBLE_EQ(podglady[1].serie[1].punkty[6].y, 433.37);
}

TEST_F(Wykresy, AllThreeChartsShowOneAfterAnotherEachFromTheDesignSeriesAlone)
{
    trzyLata();
    std::vector<std::size_t> serieWRaporcie;
    wPodgladzie = [&](TQR_Wykresy& r) { serieWRaporcie.push_back(r.serie.size()); };
    podglad(true, true, true, 1);
    ASSERT_EQ(podglady.size(), 3u);
    EXPECT_EQ(podglady[0].tytul, "Sprzedaż w roku 2024");
    EXPECT_EQ(podglady[0].typySerii, QStringList{"QBarSeries"});
    EXPECT_EQ(podglady[1].tytul, "Zbiorcze zestawienie sprzedaży");
    EXPECT_EQ(podglady[1].zestawy, (QStringList{"2022", "2023", "2024"}));
    EXPECT_EQ(podglady[2].tytul, "Zbiorcze zestawienie sprzedaży");
    EXPECT_EQ(podglady[2].typySerii, (QStringList{"QLineSeries", "QLineSeries", "QLineSeries"}));
    // The line chart did not inherit the bar series: the design series and its own three.
    EXPECT_EQ(serieWRaporcie, (std::vector<std::size_t>{1, 4, 4}));
    EXPECT_EQ(podglady[2].serie[2].typ, TypSerii::Linia);
    EXPECT_EQ(podglady[2].serie[2].punkty[11].y, 50);
    EXPECT_EQ(podglady[2].serie[2].punkty[11].x, 12);
}

TEST_F(Wykresy, MessagesOfTheDialog)
{
    // No invoices at all.
    podglad(true, false, false);
    EXPECT_EQ(boxes->texts(), QStringList{"Brak danych w celu sporządzenia wykresów!"});
    EXPECT_EQ(boxes->records().front().caption, "Info!");
    EXPECT_EQ(boxes->records().front().icon, k7::MessageIcon::Information);
    dlg->hide();

    faktura("1/2024", QDate(2024, 3, 1), {{"23", 200, 46}});
    boxes->clear();
    podglad(false, false, false);
    EXPECT_EQ(boxes->texts(), QStringList{"Nie wybrano rodzaju wykresu!"});
    EXPECT_TRUE(podglady.empty());

    // No year chosen for the yearly chart: its message, then the line chart still runs.
    boxes->clear();
    dlg->show();
    dlg->dblkcbbSelectYear->setKeyValue(QVariant());
    dlg->chkWkrRoczneZestawienie->setChecked(true);
    dlg->chkZbiorczyWkrLiniowy->setChecked(true);
    dlg->btnPodglad->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Nie wybrano roku dla zestawienia!"});
    ASSERT_EQ(podglady.size(), 1u);
    EXPECT_EQ(podglady[0].typySerii, QStringList{"QLineSeries"});
}

TEST_F(Wykresy, TheDialogKeepsItsTicksAndChoosesTheYearAnewEachTimeItShows)
{
    faktura("1/2023", QDate(2023, 3, 1), {{"23", 200, 46}});
    dlg->show();
    EXPECT_TRUE(dlg->dblkcbbSelectYear->isEnabled());
    EXPECT_FALSE(dlg->cbbBarType->isEnabled());
    dlg->chkWkrRoczneZestawienie->click();
    dlg->chkZbiorczyWkrSlupkowy->click();
    EXPECT_FALSE(dlg->dblkcbbSelectYear->isEnabled());
    EXPECT_TRUE(dlg->cbbBarType->isEnabled());
    dlg->cbbBarType->setCurrentIndex(2);
    if (qEnvironmentVariableIsSet("K7_ZRZUTY"))
        dlg->grab().save(qEnvironmentVariable("K7_ZRZUTY") + QStringLiteral("/okno-wykresow.png"));

    // Esc in one of the controls closes it, and the year query with it.
    QTest::keyClick(dlg->chkZbiorczyWkrLiniowy, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->ibcqrySelectYear.isActive());

    faktura("1/2025", QDate(2025, 1, 7), {{"23", 10, 2.3}});
    dlg->show();
    EXPECT_EQ(dlg->dblkcbbSelectYear->currentText(), "2025");
    EXPECT_FALSE(dlg->chkWkrRoczneZestawienie->isChecked());
    EXPECT_EQ(dlg->cbbBarType->currentIndex(), 2);
    dlg->btnZamknij->click();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(Wykresy, TheChartPrintsIntoAPdfAndAPicture)
{
    trzyLata();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("wykres.pdf");
    QImage obraz;
    wPodgladzie = [&](TQR_Wykresy& r) {
        ASSERT_TRUE(r.QuickRep1.exportPdf(pdf));
        obraz = k7::report::Renderer::toImage(r.QuickRep1.document().page(1), 80);
    };
    podglad(false, true, false, 1);
    ASSERT_EQ(podglady.size(), 1u);

    const QString t = tekstPdf(pdf);
    for (const char* s : {"Zbiorcze zestawienie sprzedaży", "Miesiące", "Wartość sprzedaży", "styczeń",
                          "marzec", "grudzień", "2022", "2023", "2024", "31,75 %", "68,25 %", "w złotych"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

    // Landscape, and the bars of each year in their own colour.
    ASSERT_FALSE(obraz.isNull());
    EXPECT_GT(obraz.width(), obraz.height());
    int zielone = 0, zolte = 0, niebieskie = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            zielone += c == QColor(0x00, 0x90, 0x00);
            zolte += c == QColor(0xE0, 0xB0, 0x00);
            niebieskie += c == QColor(0x00, 0x40, 0xD0);
        }
    EXPECT_GT(zielone, 50);
    EXPECT_GT(zolte, 50);
    EXPECT_GT(niebieskie, 50);
    if (qEnvironmentVariableIsSet("K7_DOCS")) {
        QProcess p;
        p.start("pdftoppm", {"-png", "-r", "80", "-f", "1", "-singlefile", pdf,
                             qEnvironmentVariable("K7_DOCS") + "/wykres"});
        p.waitForFinished(60000);
    }
}

} // namespace
