#pragma once

// Checks of a generated page model that a reader of the sheet would notice: two texts printed over one
// another, a text running out of its band or the printable area, a text cut short. Each finding is one
// readable sentence, so that a test prints what is wrong and where.

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace k7test {

// The ink of one drawn line: the glyphs' own outline placed at the line's baseline.
inline QRectF inkOf(const k7::report::PageItem& item, const k7::report::TextLine& line)
{
    const QFontMetricsF fm(item.font);
    return fm.tightBoundingRect(line.text).translated(line.origin);
}

inline QString squeezed(QString s)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return s.remove(blanks);
}

// What is wrong with the layout of a generated document whose pages have the margins m (millimetres);
// empty when nothing is. The elements of cutOnPurpose are one-line fields that the form cuts to their
// width by design.
inline QStringList layoutFaults(const k7::report::Document& doc, const QMarginsF& m,
                                const QStringList& cutOnPurpose = {})
{
    using k7::report::PageItem;
    const double px = doc.dpi / 25.4;
    QStringList faults;
    const double tol = 1.0; // antialiasing and rounding of positions: a pixel at 96 per inch
    for (const k7::report::Page& p : doc.pages) {
        const QRectF area(m.left() * px, m.top() * px, p.sizePx.width() - (m.left() + m.right()) * px,
                          p.sizePx.height() - (m.top() + m.bottom()) * px);
        struct Ink
        {
            const PageItem* item;
            QRectF rect;
            QString text;
        };
        std::vector<Ink> inks;
        for (const PageItem& i : p.items) {
            if (i.kind != PageItem::Kind::Text || i.text.trimmed().isEmpty())
                continue;
            const QString where = QStringLiteral("page %1, %2 (%3)").arg(p.number).arg(i.element, i.band);
            QString drawn;
            for (const k7::report::TextLine& l : i.lines)
                drawn += l.text;
            if (squeezed(drawn) != squeezed(i.text) && !cutOnPurpose.contains(i.element))
                faults << QStringLiteral("%1 is cut: \"%2\" of \"%3\"").arg(where, drawn, i.text);
            const k7::report::BandPlacement* band = nullptr;
            for (const k7::report::BandPlacement& b : p.bands)
                if (b.band == i.band && i.rect.top() >= b.top - tol && i.rect.top() <= b.top + b.height + tol)
                    band = &b;
            for (const k7::report::TextLine& l : i.lines) {
                if (l.text.trimmed().isEmpty())
                    continue;
                const QRectF ink = inkOf(i, l);
                // Across, the layout places advances: a glyph's overhang past its advance is no fault.
                if (l.origin.x() < area.left() - tol || l.origin.x() + l.width > area.right() + tol ||
                    ink.top() < area.top() - tol || ink.bottom() > area.bottom() + tol)
                    faults << QStringLiteral(
                                  "%1 \"%2\" runs past the printable area (the text %3, %4 to %5, %6)")
                                  .arg(where, l.text)
                                  .arg(ink.left())
                                  .arg(ink.top())
                                  .arg(ink.right())
                                  .arg(ink.bottom());
                else if (band &&
                         (ink.top() < band->top - tol || ink.bottom() > band->top + band->height + tol))
                    faults << QStringLiteral("%1 \"%2\" runs past its band (%3..%4, the text %5..%6)")
                                  .arg(where, l.text)
                                  .arg(band->top)
                                  .arg(band->top + band->height)
                                  .arg(ink.top())
                                  .arg(ink.bottom());
                inks.push_back({&i, ink, l.text});
            }
        }
        for (size_t a = 0; a < inks.size(); ++a)
            for (size_t b = a + 1; b < inks.size(); ++b) {
                if (inks[a].item == inks[b].item)
                    continue;
                const QRectF both = inks[a].rect.intersected(inks[b].rect);
                if (both.width() > tol && both.height() > tol)
                    faults << QStringLiteral("page %1: \"%2\" (%3) and \"%4\" (%5) overlap by %6 x %7")
                                  .arg(p.number)
                                  .arg(inks[a].text, inks[a].item->element, inks[b].text,
                                       inks[b].item->element)
                                  .arg(both.width(), 0, 'f', 1)
                                  .arg(both.height(), 0, 'f', 1);
            }
    }
    return faults;
}

// The same for the report's last generation.
inline QStringList layoutFaults(const k7::report::Report& report, const QStringList& cutOnPurpose = {})
{
    return layoutFaults(report.document(), report.page().marginsMm(), cutOnPurpose);
}

// The lines of the named elements as drawn (a party block's lines, wrapped as printed).
inline QStringList drawnLines(const k7::report::Document& doc, const QStringList& elements)
{
    QStringList out;
    for (const k7::report::Page& p : doc.pages)
        for (const k7::report::PageItem& i : p.items)
            if (elements.contains(i.element))
                for (const k7::report::TextLine& l : i.lines)
                    if (!l.text.trimmed().isEmpty())
                        out << l.text.simplified();
    return out;
}

// The lines of `lines` that a PDF's extracted text lacks (blanks compared loosely).
inline QStringList missingFromPdf(const QString& pdfText, const QStringList& lines)
{
    QStringList missing;
    const QString text = pdfText.simplified();
    for (const QString& l : lines)
        if (!text.contains(l.simplified()))
            missing << l;
    return missing;
}

} // namespace k7test
