#pragma once

#include "platform/report/Element.h"

#include <QPointF>
#include <QString>

#include <vector>

class QChart;
class QAbstractSeries;

namespace k7::report {

// A small boxed text drawn above a value of a series once the chart is laid out (the value's
// share, a total ...): Qt Charts' own point labels cannot carry a text of the caller's choice.
struct ChartMark
{
    QAbstractSeries* series = nullptr; // the series whose axes map the value
    QPointF value;                     // in the series' own coordinates (a bar: category index, top)
    QString text;
};

// A Qt Charts chart drawn into its band at the element's size. The element owns the chart; the form
// adds series, axes and titles to chart() as it likes before the report runs.
class ChartElement : public Element
{
public:
    ChartElement(Band* band, const QString& name);
    ~ChartElement() override;

    QChart* chart() const { return m_chart; }

    // Marks drawn with the next placements; a mark whose series is not on the chart or whose value lies
    // outside the plot area is skipped. The page item's text lists the marks drawn, one a line.
    void setMarks(std::vector<ChartMark> marks) { m_marks = std::move(marks); }
    const std::vector<ChartMark>& marks() const { return m_marks; }

    void place(LayoutContext& ctx, double bandLeft, double bandTop) override;

private:
    void pixelFonts();

    QChart* m_chart;
    std::vector<ChartMark> m_marks;
};

} // namespace k7::report
