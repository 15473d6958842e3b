#include "platform/report/ChartElement.h"

#include "platform/report/LayoutContext.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QPicture>

namespace k7::report {

ChartElement::ChartElement(Band* band, const QString& name) : Element(band, name), m_chart(new QChart)
{
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundRoundness(0);
}

ChartElement::~ChartElement()
{
    delete m_chart;
}

void ChartElement::place(LayoutContext& ctx, double bandLeft, double bandTop)
{
    const QRectF box(bandLeft + left(), bandTop + top(), width(), height());
    placeFrameAndBackground(ctx, box);
    // The chart is recorded as vector drawing at the element's size, so it prints sharp.
    QGraphicsScene scene;
    scene.addItem(m_chart);
    m_chart->setGeometry(QRectF(0, 0, box.width(), box.height()));
    auto pic = std::make_shared<QPicture>();
    {
        QPainter p(pic.get());
        p.setRenderHint(QPainter::Antialiasing);
        scene.render(&p, QRectF(0, 0, box.width(), box.height()), QRectF(0, 0, box.width(), box.height()));
    }
    scene.removeItem(m_chart);
    PageItem& item = ctx.add(PageItem::Kind::Drawing, name(), box);
    item.drawing = pic;
}

} // namespace k7::report
