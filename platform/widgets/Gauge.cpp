/*
 * Draws progress as a bar or pie and keeps the value within its range. The range setters may move
 * the opposite bound and then pass the current value through setProgress, the one place that
 * clamps and signals. paintEvent derives both the filled area and the text from percentDone.
 */
#include "platform/widgets/Gauge.h"

#include <QPainter>

namespace k7 {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

int Gauge::percentDone() const
{
    // An empty range would otherwise divide by zero below.
    if (m_max <= m_min)
        return 0;
    // With range 0..3 and progress 2, 200 / 3 gives 66.
    return int((qint64(m_progress - m_min) * 100) / (qint64(m_max) - m_min));
}

void Gauge::setMinValue(int v)
{
    m_min = v;
    if (m_max < m_min)
        m_max = m_min;
    // Clamps the old value to the new range, signalling only if it moves. The repaint below is
    // still needed: raising the minimum from 0 to 50 at progress 50 changes 50% to 0% without a
    // signal.
    setProgress(m_progress);
    update();
}

void Gauge::setMaxValue(int v)
{
    m_max = v;
    if (m_min > m_max)
        m_min = m_max;
    setProgress(m_progress);
    update();
}

void Gauge::setProgress(int v)
{
    v = qBound(m_min, v, m_max);
    if (v == m_progress)
        return;
    m_progress = v;
    update();
    emit progressChanged(m_progress);
}

void Gauge::setKind(Kind k)
{
    m_kind = k;
    update();
}

void Gauge::setShowText(bool on)
{
    m_showText = on;
    update();
}

void Gauge::setForeColor(const QColor& c)
{
    m_fore = c;
    update();
}

void Gauge::setBackColor(const QColor& c)
{
    m_back = c;
    update();
}

QSize Gauge::sizeHint() const
{
    return m_kind == Kind::Pie ? QSize(100, 100) : QSize(150, 20);
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const int pct = percentDone();
    switch (m_kind) {
    case Kind::HorizontalBar:
    case Kind::VerticalBar: {
        p.fillRect(r, m_back);
        QRect filled = r;
        if (m_kind == Kind::HorizontalBar)
            filled.setWidth(r.width() * pct / 100);
        else
            filled.setTop(r.bottom() - r.height() * pct / 100);
        p.fillRect(filled, m_fore);
        p.setPen(Qt::black);
        p.drawRect(r);
        break;
    }
    case Kind::Pie: {
        const int side = qMin(r.width(), r.height());
        const QRect sq(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        p.setPen(Qt::black);
        p.setBrush(m_back);
        p.drawEllipse(sq);
        p.setBrush(m_fore);
        // Qt angles are in 1/16 degree, counter-clockwise from three o'clock; fill clockwise from twelve.
        p.drawPie(sq, 90 * 16, -int(360.0 * 16 * pct / 100));
        break;
    }
    }
    if (m_showText) {
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("%1%").arg(pct));
    }
}

} // namespace k7
