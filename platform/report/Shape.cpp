#include "platform/report/Shape.h"

#include "platform/report/LayoutContext.h"

namespace k7::report {

Shape::Shape(Band* band, const QString& name) : Element(band, name)
{
}

void Shape::setBrushColor(const QColor& c)
{
    m_brush = QBrush(c, Qt::SolidPattern);
}

void Shape::place(LayoutContext& ctx, double bandLeft, double bandTop)
{
    const QRectF box(bandLeft + left(), bandTop + top(), width(), height());
    const double pw = m_pen.style() == Qt::NoPen ? 0.0 : std::max(1, m_pen.width());
    // The outline lies inside the box, as the shape was designed.
    const QRectF inner = box.adjusted(pw / 2, pw / 2, -pw / 2, -pw / 2);
    QPen pen = m_pen;
    pen.setWidthF(pw);
    auto line = [&](QPointF a, QPointF b) {
        PageItem& i = ctx.add(PageItem::Kind::Line, name(), box);
        i.line = QLineF(a, b);
        i.pen = pen;
    };
    switch (m_type) {
    case Type::Rectangle:
    case Type::RoundRect: {
        PageItem& i = ctx.add(PageItem::Kind::Rect, name(), inner);
        i.pen = pen;
        i.brush = m_brush;
        break;
    }
    case Type::Circle: {
        PageItem& i = ctx.add(PageItem::Kind::Ellipse, name(), inner);
        i.pen = pen;
        i.brush = m_brush;
        break;
    }
    case Type::HorizontalLine: {
        const double y = box.top() + box.height() / 2.0;
        line({box.left(), y}, {box.right(), y});
        break;
    }
    case Type::VerticalLine: {
        const double x = box.left() + box.width() / 2.0;
        line({x, box.top()}, {x, box.bottom()});
        break;
    }
    case Type::TopAndBottom:
        line({box.left(), inner.top()}, {box.right(), inner.top()});
        line({box.left(), inner.bottom()}, {box.right(), inner.bottom()});
        break;
    case Type::RightAndLeft:
        line({inner.left(), box.top()}, {inner.left(), box.bottom()});
        line({inner.right(), box.top()}, {inner.right(), box.bottom()});
        break;
    }
}

} // namespace k7::report
