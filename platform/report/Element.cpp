#include "platform/report/Element.h"

#include "platform/report/Band.h"
#include "platform/report/LayoutContext.h"
#include "platform/report/Report.h"

namespace k7::report {

Element::Element(Band* band, const QString& name) : m_band(band), m_name(name)
{
    Q_ASSERT(band);
    m_band->addElement(this);
}

Element::~Element()
{
    m_band->removeElement(this);
}

Report* Element::report() const
{
    return m_band->report();
}

void Element::setGeometry(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    setWidth(width);
    m_height = height;
}

double Element::leftMm() const { return report()->pixelsToMm(left()); }
double Element::topMm() const { return report()->pixelsToMm(top()); }
double Element::widthMm() const { return report()->pixelsToMm(width()); }
double Element::heightMm() const { return report()->pixelsToMm(height()); }
void Element::setLeftMm(double mm) { setLeft(report()->mmToPixels(mm)); }
void Element::setTopMm(double mm) { setTop(report()->mmToPixels(mm)); }
void Element::setWidthMm(double mm) { setWidth(report()->mmToPixels(mm)); }
void Element::setHeightMm(double mm) { setHeight(report()->mmToPixels(mm)); }

QFont Element::font() const
{
    return m_parentFont ? m_band->font() : m_font;
}

void Element::setFont(const QFont& f)
{
    m_font = f;
    m_parentFont = false;
}

void Element::setFontFamily(const QString& family)
{
    QFont f = font();
    f.setFamily(family);
    setFont(f);
}

void Element::setFontSize(int points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

int Element::fontSize() const
{
    const QFont f = font();
    return f.pointSize() > 0 ? f.pointSize() : qRound(f.pixelSize() * 72.0 / 96.0);
}

void Element::setFontBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void Element::setFontItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

void Element::setFontUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void Element::placeFrameAndBackground(LayoutContext& ctx, const QRectF& rect)
{
    if (!m_transparent) {
        PageItem& bg = ctx.add(PageItem::Kind::Rect, m_name, rect);
        bg.pen = Qt::NoPen;
        bg.brush = QBrush(m_color);
    }
    if (!m_frame.any())
        return;
    QPen pen(m_frame.color, m_frame.width, m_frame.style);
    const double h = m_frame.width / 2.0;
    auto line = [&](QPointF a, QPointF b) {
        PageItem& i = ctx.add(PageItem::Kind::Line, m_name, QRectF(a, b).normalized());
        i.line = QLineF(a, b);
        i.pen = pen;
    };
    if (m_frame.top)
        line({rect.left(), rect.top() + h}, {rect.right(), rect.top() + h});
    if (m_frame.bottom)
        line({rect.left(), rect.bottom() - h}, {rect.right(), rect.bottom() - h});
    if (m_frame.left)
        line({rect.left() + h, rect.top()}, {rect.left() + h, rect.bottom()});
    if (m_frame.right)
        line({rect.right() - h, rect.top()}, {rect.right() - h, rect.bottom()});
}

} // namespace k7::report
