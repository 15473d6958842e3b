#pragma once

#include "platform/report/Element.h"

#include <QBrush>
#include <QPen>

namespace k7::report {

// A drawn shape: rectangle, circle, or a line through the middle of its box (horizontal or
// vertical), or lines along two of its sides.
class Shape : public Element
{
public:
    enum class Type { Rectangle, Circle, HorizontalLine, VerticalLine, TopAndBottom, RightAndLeft, RoundRect };

    Shape(Band* band, const QString& name);

    Type shape() const { return m_type; }
    void setShape(Type t) { m_type = t; }

    QPen pen() const { return m_pen; }
    void setPen(const QPen& p) { m_pen = p; }
    void setPenColor(const QColor& c) { m_pen.setColor(c); }
    void setPenStyle(Qt::PenStyle s) { m_pen.setStyle(s); }
    void setPenWidth(int px) { m_pen.setWidth(px); }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush& b) { m_brush = b; }
    void setBrushColor(const QColor& c); // a solid fill of that colour
    void setBrushStyle(Qt::BrushStyle s) { m_brush.setStyle(s); }

    void place(LayoutContext& ctx, double bandLeft, double bandTop) override;

private:
    Type m_type = Type::Rectangle;
    QPen m_pen{Qt::black, 1};
    QBrush m_brush{Qt::white, Qt::SolidPattern};
};

} // namespace k7::report
