#pragma once

#include "platform/report/Element.h"
#include "platform/report/LayoutContext.h"

#include <QStringList>

namespace k7::report {

// What labels, data texts, memos and system fields share: a text drawn as plain text (no markup is
// ever interpreted), auto size, word wrap and stretching.
//
// - autoSize (not word-wrapped): the width follows the text and font; the edge given by the
//   alignment stays where it is (a right-aligned label grows to the left). The width is readable as
//   soon as the text is set.
// - wordWrap: lines are broken at blanks to the width; without autoStretch the lines below the
//   element's height are cut off.
// - autoStretch (with wordWrap): the element grows downwards to hold every line and its band grows
//   with it, pushing the bands below.
// - neither: one line cut to the width (a fixed single line).
class TextElement : public Element
{
public:
    using Element::Element;

    // The text that prints when the band is placed now.
    virtual QString text() const = 0;

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool on) { m_autoStretch = on; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }

    int width() const override;
    void setWidth(int px) override;

    // The width of a text in this element's font, layout pixels (cached per font).
    int textWidth(const QString& text) const;
    // The height of every line of the current text broken at the element's width as a stretching element
    // would print it, in layout pixels: what a fixed box must hold not to cut it.
    int fullTextHeight() const;

    int layoutHeight(LayoutContext& ctx) override;
    void place(LayoutContext& ctx, double bandLeft, double bandTop) override;
    // A placed text of this element given another text: one line, aligned in the item's box. Only for
    // a fixed single line (neither auto-sized, wrapped nor stretching), whose box no text changes.
    bool fixedSingleLine() const { return !m_autoSize && !m_wordWrap && !m_autoStretch; }
    void replaceText(PageItem& item, const QString& text) const;

protected:
    // Lines broken and cut as they will print, with the line height in layout pixels.
    QStringList layoutLines(const QString& text, double* lineHeight) const;
    // The element's font at the layout resolution and its metrics, kept while the font stays.
    const QFont& layoutFont(double dpi) const;
    FontMetricsCache::Entry& metrics(double dpi) const;
    void appendLines(FontMetricsCache::Entry& e, const QString& para, double width, QStringList& lines) const;
    // Auto-size keeps the aligned edge: called when the text or font changes.
    void textChanged(const QString& oldText);

private:
    mutable QFont m_fontSeen;
    mutable double m_dpiSeen = 0;
    mutable QFont m_layoutFont;
    mutable FontMetricsCache::Entry* m_entry = nullptr;
    // The lines of the last text laid out (a stretching element is measured, then placed).
    mutable QString m_linesText;
    mutable double m_linesWidth = -1;
    mutable int m_linesKey = -1; // height and flags the lines were made for
    mutable FontMetricsCache::Entry* m_linesEntry = nullptr;
    mutable QStringList m_lines;
    mutable double m_linesHeight = 0;
    bool m_autoSize = true;
    bool m_autoStretch = false;
    bool m_wordWrap = true;
};

} // namespace k7::report
