#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace k7::report {

// The result of one generation of a report: pages of placed items. Positions are layout pixels
// (layoutDpi per inch, 96 unless a test forces another value) from the top-left corner of the
// sheet; the *Mm readers give the same in millimetres. The preview, the printer, the PDF writer and
// the text exports all draw from this model, and tests assert on it.

// One line of a text item, already broken and aligned by the layout.
struct TextLine
{
    QString text;
    QPointF origin; // the left end of the baseline, layout pixels on the sheet
    double width = 0.0;
};

struct PageItem
{
    enum class Kind { Text, Line, Rect, Ellipse, Image, Drawing };

    Kind kind = Kind::Text;
    QString element; // name of the element that placed it (the band's own name for band frames)
    QString band;
    QRectF rect;     // layout pixels on the sheet
    double dpi = 96.0;

    // Text
    QString text;           // the whole text as the element holds it (memo lines joined by "\n")
    QList<TextLine> lines;  // what is drawn: broken, cut to the element and aligned
    QFont font;             // pixel-sized at the layout resolution
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;

    // Line, Rect, Ellipse (and a text's background when brush is set)
    QPen pen; // black, 1 pixel (the default pen is shared, not allocated per item)
    QBrush brush = Qt::NoBrush;
    QLineF line; // Line: its two ends on the sheet

    // Image: the decoded picture, drawn into rect (stretched or at its own size, as laid out)
    QImage image;
    QSize pictureSize; // the picture's own size in pixels
    // Drawing: vector content recorded in layout pixels relative to rect's top-left (charts)
    std::shared_ptr<QPicture> drawing;

    PageItem() = default;
    // With its font given at once (a default QFont is a copy of the application's font, under a lock).
    explicit PageItem(const QFont& f) : font(f) {}
    PageItem(const PageItem&) = default;
    PageItem& operator=(const PageItem&) = default;
    // Pages grow item by item: moving must not fall back to copying.
    PageItem(PageItem&&) noexcept = default;
    PageItem& operator=(PageItem&&) noexcept = default;

    QRectF rectMm() const;
    double leftMm() const { return rectMm().left(); }
    double topMm() const { return rectMm().top(); }
};

// Where a band was placed: page (1-based), top and height in layout pixels on the sheet.
struct BandPlacement
{
    QString band;
    int page = 0;
    double top = 0.0;
    double height = 0.0;
};

struct Page
{
    int number = 0;      // 1-based
    QSizeF sizePx;       // the sheet, layout pixels
    QSizeF sizeMm;
    std::vector<PageItem> items;
    std::vector<BandPlacement> bands;

    // First item placed by the named element on this page; nullptr when none.
    const PageItem* item(const QString& element) const;
    std::vector<const PageItem*> itemsOf(const QString& element) const;
    QStringList bandNames() const; // in placement order, a band repeated once per placement
    const BandPlacement* band(const QString& name) const;
    QStringList texts() const;     // the texts of the page's text items, in placement order
};

struct Document
{
    QString title;
    double dpi = 96.0;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    const Page& page(int number) const { return pages.at(number - 1); } // 1-based
    // The first item of the named element on any page (nullptr when none was placed).
    const PageItem* item(const QString& element) const;
    // Text of the first such item; empty when it did not print.
    QString text(const QString& element) const;
    bool printed(const QString& element) const { return item(element) != nullptr; }
    // All texts of all pages, one per line, in placement order.
    QString allText() const;
};

} // namespace k7::report
