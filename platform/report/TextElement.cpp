#include "platform/report/TextElement.h"

#include "platform/report/Band.h"
#include "platform/report/LayoutContext.h"
#include "platform/report/Report.h"

#include <cmath>

namespace k7::report {

namespace {

// The longest prefix of text that fits into width.
QString cutToWidth(FontMetricsCache::Entry& e, const QString& text, double width)
{
    if (e.metrics.horizontalAdvance(text) <= width)
        return text;
    int lo = 0, hi = text.size();
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (e.metrics.horizontalAdvance(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

void wrapParagraph(FontMetricsCache::Entry& e, const QString& para, double width, QStringList& out)
{
    if (para.isEmpty() || e.width(para) <= width) {
        out << para;
        return;
    }
    const QStringList words = para.split(QLatin1Char(' '));
    QString line;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (e.width(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        // A word wider than the element is broken where it no longer fits.
        while (!line.isEmpty() && e.width(line) > width) {
            QString head = cutToWidth(e, line, width);
            if (head.isEmpty())
                head = line.left(1);
            out << head;
            line = line.mid(head.size());
        }
    }
    if (!line.isEmpty() || out.isEmpty())
        out << line;
}

} // namespace

int TextElement::width() const
{
    return Element::width();
}

void TextElement::setWidth(int px)
{
    Element::setWidth(px);
}

const QFont& TextElement::layoutFont(double dpi) const
{
    const QFont f = font();
    if (!m_entry || dpi != m_dpiSeen || !(f == m_fontSeen)) {
        m_fontSeen = f;
        m_dpiSeen = dpi;
        m_layoutFont = FontMetricsCache::layoutFont(f, dpi);
        m_entry = &FontMetricsCache::entry(m_layoutFont);
    }
    return m_layoutFont;
}

FontMetricsCache::Entry& TextElement::metrics(double dpi) const
{
    layoutFont(dpi);
    return *m_entry;
}

int TextElement::textWidth(const QString& text) const
{
    return int(std::ceil(metrics(report()->conversionDpi()).width(text) - 0.01));
}

int TextElement::fullTextHeight() const
{
    FontMetricsCache::Entry& e = metrics(report()->conversionDpi());
    const double w = alignToBand() ? band()->width() : width();
    QString t = text();
    t.remove(QLatin1Char('\r'));
    QStringList lines;
    for (const QString& para : t.split(QLatin1Char('\n')))
        appendLines(e, para, w, lines);
    return int(std::ceil(lines.size() * e.metrics.height() - 0.01));
}

QStringList TextElement::layoutLines(const QString& text, double* lineHeight) const
{
    FontMetricsCache::Entry& e = metrics(report()->conversionDpi());
    const double w = alignToBand() ? band()->width() : width();
    const int key = height() * 8 + (m_autoSize ? 1 : 0) + (m_wordWrap ? 2 : 0) + (m_autoStretch ? 4 : 0);
    if (&e == m_linesEntry && key == m_linesKey && w == m_linesWidth && text == m_linesText) {
        *lineHeight = m_linesHeight;
        return m_lines;
    }
    *lineHeight = e.metrics.height();
    QStringList lines;
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        appendLines(e, text, w, lines);
    } else {
        QString t = text;
        t.remove(QLatin1Char('\r'));
        for (const QString& para : t.split(QLatin1Char('\n')))
            appendLines(e, para, w, lines);
    }
    if (!m_autoStretch) {
        // Lines below the element's height are cut off; the first line always shows.
        const int fit = std::max(1, int(std::floor(height() / *lineHeight + 0.01)));
        if (lines.size() > fit)
            lines = lines.mid(0, fit);
    }
    m_linesEntry = &e;
    m_linesKey = key;
    m_linesWidth = w;
    m_linesText = text;
    m_lines = lines;
    m_linesHeight = *lineHeight;
    return lines;
}

void TextElement::appendLines(FontMetricsCache::Entry& e, const QString& para, double w, QStringList& lines) const
{
    if (m_autoSize)
        lines << para; // auto size wins over wrapping: the element is as wide as its text
    else if (m_wordWrap)
        wrapParagraph(e, para, w, lines);
    else
        lines << cutToWidth(e, para, w);
}

int TextElement::layoutHeight(LayoutContext& ctx)
{
    if (!m_autoStretch)
        return height();
    double lh = 0;
    const QStringList lines = layoutLines(text(), &lh);
    return std::max(height(), int(std::ceil(lines.size() * lh - 0.01)));
}

void TextElement::place(LayoutContext& ctx, double bandLeft, double bandTop)
{
    const QString t = text();
    double lh = 0;
    const QStringList lines = layoutLines(t, &lh);
    double boxLeft = bandLeft + left();
    double boxWidth = width();
    if (alignToBand()) {
        boxLeft = bandLeft;
        boxWidth = ctx.bandWidth;
    }
    double h = height();
    if (m_autoStretch)
        h = std::max(h, std::ceil(lines.size() * lh - 0.01));
    const QRectF rect(boxLeft, bandTop + top(), boxWidth, h);
    placeFrameAndBackground(ctx, rect);

    const QFont& lf = layoutFont(ctx.dpi);
    FontMetricsCache::Entry& e = *m_entry;
    PageItem& item = ctx.add(PageItem::Kind::Text, name(), rect, lf);
    item.text = t;
    item.color = fontColor();
    item.alignment = alignment();
    item.wordWrap = m_wordWrap;
    const double ascent = e.metrics.ascent();
    item.lines.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const double w = e.width(lines[i]);
        double x = boxLeft;
        if (alignment() & Qt::AlignRight)
            x = boxLeft + boxWidth - w;
        else if (alignment() & Qt::AlignHCenter)
            x = boxLeft + (boxWidth - w) / 2.0;
        item.lines.push_back(TextLine{lines[i], QPointF(x, rect.top() + i * lh + ascent), w});
    }
}

void TextElement::replaceText(PageItem& item, const QString& text) const
{
    layoutFont(item.dpi);
    FontMetricsCache::Entry& e = *m_entry;
    const double w = e.width(text);
    const QRectF& box = item.rect;
    double x = box.left();
    if (item.alignment & Qt::AlignRight)
        x = box.left() + box.width() - w;
    else if (item.alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - w) / 2.0;
    item.text = text;
    item.lines = {TextLine{text, QPointF(x, box.top() + e.metrics.ascent()), w}};
}

void TextElement::textChanged(const QString& oldText)
{
    Q_UNUSED(oldText);
}

} // namespace k7::report
