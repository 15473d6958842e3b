#include "platform/report/ChartElement.h"

#include "platform/report/LayoutContext.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPainter>
#include <QPicture>
#include <QXYSeries>

#include <memory>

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

// A recorded text is played back in its font's points on the target device and again scaled with
// the page: sized in layout pixels it scales once, like the lines.
static QFont inPixels(QFont f)
{
    if (f.pixelSize() <= 0)
        f.setPixelSize(qMax(1, qRound(f.pointSizeF() * 96 / 72.0)));
    return f;
}

void ChartElement::pixelFonts()
{
    m_chart->setTitleFont(inPixels(m_chart->titleFont()));
    m_chart->legend()->setFont(inPixels(m_chart->legend()->font()));
    for (QAbstractAxis* a : m_chart->axes()) {
        a->setLabelsFont(inPixels(a->labelsFont()));
        a->setTitleFont(inPixels(a->titleFont()));
    }
    for (QAbstractSeries* s : m_chart->series())
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : b->barSets())
                set->setLabelFont(inPixels(set->labelFont()));
        } else if (auto* x = qobject_cast<QXYSeries*>(s)) {
            x->setPointLabelsFont(inPixels(x->pointLabelsFont()));
        }
}

void ChartElement::place(LayoutContext& ctx, double bandLeft, double bandTop)
{
    const QRectF box(bandLeft + left(), bandTop + top(), width(), height());
    placeFrameAndBackground(ctx, box);
    // The chart is recorded as vector drawing at the element's size, so it prints sharp.
    QGraphicsScene scene;
    scene.addItem(m_chart);
    m_chart->setGeometry(QRectF(0, 0, box.width(), box.height()));
    pixelFonts();
    // The marks and the legend need the layout of this size, which the chart makes on a later event
    // otherwise.
    // The items of axes and series taken off the chart go on a later event as well: not drawn now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (m_chart->layout())
        m_chart->layout()->activate();
    if (m_chart->legend()->layout())
        m_chart->legend()->layout()->activate();
    std::vector<std::unique_ptr<QGraphicsItem>> marks;
    QStringList drawn;
    QFont markFont(m_chart->font().family());
    markFont.setPixelSize(qRound(7 * 96 / 72.0));
    const QFontMetricsF fm(markFont);
    for (const ChartMark& m : m_marks) {
        if (!m.series || !m_chart->series().contains(m.series) || m.text.isEmpty())
            continue;
        const QPointF at = m_chart->mapToPosition(m.value, m.series);
        if (!m_chart->plotArea().adjusted(-1, -1, 1, 1).contains(at))
            continue;
        const QSizeF size(fm.horizontalAdvance(m.text) + 6, fm.height() + 2);
        QRectF r(at.x() - size.width() / 2, at.y() - size.height() - 3, size.width(), size.height());
        // Kept inside the plot area, so a mark over the highest value is not cut off.
        if (r.top() < m_chart->plotArea().top())
            r.moveTop(m_chart->plotArea().top());
        auto frame = std::make_unique<QGraphicsRectItem>(r);
        frame->setBrush(QColor(255, 255, 225));
        frame->setPen(QPen(Qt::gray, 0.5));
        frame->setZValue(1000);
        auto* text = new QGraphicsSimpleTextItem(m.text, frame.get());
        text->setFont(markFont);
        text->setPos(r.left() + 3, r.top() + 1);
        scene.addItem(frame.get());
        marks.push_back(std::move(frame));
        drawn << m.text;
    }
    auto pic = std::make_shared<QPicture>();
    {
        QPainter p(pic.get());
        p.setRenderHint(QPainter::Antialiasing);
        scene.render(&p, QRectF(0, 0, box.width(), box.height()), QRectF(0, 0, box.width(), box.height()));
    }
    for (auto& m : marks)
        scene.removeItem(m.get());
    marks.clear();
    scene.removeItem(m_chart);
    PageItem& item = ctx.add(PageItem::Kind::Drawing, name(), box);
    item.drawing = pic;
    item.text = drawn.join(QLatin1Char('\n'));
}

} // namespace k7::report
