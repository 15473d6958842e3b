#pragma once

#include "platform/report/Element.h"

class QChart;

namespace k7::report {

// A Qt Charts chart drawn into its band at the element's size. The element owns the chart; the form
// adds series, axes and titles to chart() as it likes before the report runs.
class ChartElement : public Element
{
public:
    ChartElement(Band* band, const QString& name);
    ~ChartElement() override;

    QChart* chart() const { return m_chart; }

    void place(LayoutContext& ctx, double bandLeft, double bandTop) override;

private:
    QChart* m_chart;
};

} // namespace k7::report
