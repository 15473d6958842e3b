#pragma once

// The sales chart report: one landscape page whose title band holds the chart. The series are kept as
// plain values, one point per bar or per month, and drawn into the chart on every generation, so the
// preview's print draws what the preview shows.

#include "platform/dataset/Query.h"
#include "platform/report/Report.h"

#include <QAbstractAxis>
#include <QColor>
#include <QString>

#include <vector>

class TForm_Engine_FireBird;

enum class TypSerii { Slupki, Linia };

// How the bars of several series share a month, in the order of the dialog's grouping combo.
enum class GrupowanieSlupkow { KazdyOsobno = 0, ObokSiebie = 1, JedenNaDrugim = 2, Procentowo = 3 };

struct PunktSerii
{
    double x = 0;
    double y = 0;
    QString etykieta;
};

struct SeriaWykresu
{
    QString tytul;
    TypSerii typ = TypSerii::Slupki;
    GrupowanieSlupkow grupowanie = GrupowanieSlupkow::KazdyOsobno;
    QColor kolor;
    bool aktywna = true;
    int szerokoscSlupka = 70; // percent of the room a bar has
    std::vector<PunktSerii> punkty;

    double suma() const;
};

class TQR_Wykresy
{
public:
    explicit TQR_Wykresy(TForm_Engine_FireBird& engine);

    k7::report::Report QuickRep1{QStringLiteral("QuickRep1")};
    k7::report::Band QRBand1{&QuickRep1, QStringLiteral("QRBand1"), k7::report::BandType::Title};
    k7::report::Label QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    // What the amounts are: the chart adds invoices of several currencies.
    k7::report::Label QRLabelWaluta{&QRBand1, QStringLiteral("QRLabelWaluta")};
    k7::report::ChartElement QRDBChart1{&QRBand1, QStringLiteral("QRDBChart1")};

    // The query of the yearly chart; its statement and connection are set before every use.
    k7::db::Query ibcqrySumaNetto;

    // serie[0] is the design series Series1; the collective charts add theirs after it.
    std::vector<SeriaWykresu> serie;
    SeriaWykresu& Series1() { return serie.front(); }

    // Series1 from the rows of ibcqrySumaNetto (the sum first, the month second): one bar per row,
    // labelled with its month number.
    void WczytajSeries1();
    // A new series in the next colour of the chart's palette.
    SeriaWykresu& DodajSerie(const QString& tytul, TypSerii typ);
    // Frees every series but the design one, from the last one back.
    void ZwolnijSerie();

    // A mark's text: the point's share of its series' total ("25 %", "12,35 %"); empty for a total of 0.
    static QString ProcentPunktu(double y, double suma);

private:
    // The chart of the active series: axes, bars or lines, legend and the percent marks.
    void Rysuj();
    void RysujSlupki(const std::vector<const SeriaWykresu*>& aktywne);
    void RysujLinie(const std::vector<const SeriaWykresu*>& aktywne);
    void UstawOsie(QAbstractAxis* osX, QAbstractAxis* osY, std::vector<k7::report::ChartMark> znaczniki);
};
