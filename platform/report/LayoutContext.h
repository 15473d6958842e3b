#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>

namespace k7::report {

class Report;

// Text measurement for the layout, cached per font: the metrics object and the widths of the texts
// already measured. Fonts are pixel-sized at the layout resolution, so measurements do not depend on
// the screen.
class FontMetricsCache
{
public:
    struct Entry
    {
        explicit Entry(const QFont& f);
        QFontMetricsF metrics;
        // A text's width is the sum of its characters' advances (kerning is off in layout fonts), so
        // each character is measured once; texts with surrogates or combining marks are shaped whole.
        double width(const QString& text);

    private:
        double advance(QChar c);
        double m_latin[0x250];
        QHash<char16_t, double> m_other;
    };

    // The font an element prints with at the given layout resolution: sizes in points become pixel
    // heights, rounded as the forms' design expects (10 pt = 13 px at 96 per inch).
    static QFont layoutFont(const QFont& f, double dpi);
    static Entry& entry(const QFont& layoutFont);
    static void clear();
};

// What an element needs while it is placed on a page.
class LayoutContext
{
public:
    LayoutContext(Report& r, Page& p, double d) : report(r), page(&p), dpi(d) {}

    Report& report;
    Page* page;
    double dpi;
    QString bandName;
    double bandWidth = 0.0;  // layout pixels
    double bandHeight = 0.0; // as placed (after stretching)

    PageItem& add(PageItem::Kind kind, const QString& element, const QRectF& rect, const QFont& font = noFont())
    {
        page->items.emplace_back(font);
        PageItem& i = page->items.back();
        i.kind = kind;
        i.element = element;
        i.band = bandName;
        i.rect = rect;
        i.dpi = dpi;
        return i;
    }

    // The font of items that draw no text: one shared object.
    static const QFont& noFont()
    {
        static const QFont f;
        return f;
    }
};

} // namespace k7::report
