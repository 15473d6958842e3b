/*
 * Answers lookups over finished pages by linear search in placement order, from a single page up
 * to the whole document. Returned pointers refer into the page's own vectors, so they last only
 * while those vectors are not changed.
 */
#include "platform/report/PageModel.h"

namespace k7::report {

QRectF PageItem::rectMm() const
{
    // An inch is 25.4 mm: at 96 dpi, 192 pixels become 50.8 mm. The item's dpi must not be zero.
    const double f = 25.4 / dpi;
    return QRectF(rect.left() * f, rect.top() * f, rect.width() * f, rect.height() * f);
}

const PageItem* Page::item(const QString& element) const
{
    for (const PageItem& i : items)
        if (i.element == element)
            return &i;
    return nullptr;
}

std::vector<const PageItem*> Page::itemsOf(const QString& element) const
{
    std::vector<const PageItem*> out;
    for (const PageItem& i : items)
        if (i.element == element)
            out.push_back(&i);
    return out;
}

QStringList Page::bandNames() const
{
    QStringList out;
    for (const BandPlacement& b : bands)
        out << b.band;
    return out;
}

const BandPlacement* Page::band(const QString& name) const
{
    for (const BandPlacement& b : bands)
        if (b.band == name)
            return &b;
    return nullptr;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text)
            out << i.text;
    return out;
}

const PageItem* Document::item(const QString& element) const
{
    for (const Page& p : pages)
        if (const PageItem* i = p.item(element))
            return i;
    return nullptr;
}

QString Document::text(const QString& element) const
{
    const PageItem* i = item(element);
    // Empty text can also come from an item that was placed; printed() tells the cases apart.
    return i ? i->text : QString();
}

QString Document::allText() const
{
    QStringList out;
    // A page without text items adds no entry, hence no blank line.
    for (const Page& p : pages)
        out << p.texts();
    return out.join(QLatin1Char('\n'));
}

} // namespace k7::report
