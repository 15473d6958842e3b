#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

namespace k7::report {

class Band;
class Report;
class LayoutContext;

// Which sides of a band or element carry a frame line.
struct Frame
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    QColor color = Qt::black;
    int width = 1; // layout pixels
    Qt::PenStyle style = Qt::SolidLine;

    bool any() const { return top || bottom || left || right; }
};

// Something printable that lies on a band, known by its name. Positions and sizes are layout
// pixels relative to the band (96 per inch unless a test forces the layout resolution); the *Mm
// members convert through the report's layout resolution. Everything can change at run time, also
// inside band and report events: what an element holds when its band is placed is what prints.
//
// The element registers itself with its band on construction and leaves it on destruction; a form
// declares its elements after their band, so they are destroyed first.
class Element
{
public:
    Element(Band* band, const QString& name);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    QString name() const { return m_name; }
    Band* band() const { return m_band; }
    Report* report() const;

    // ---- geometry (layout pixels, band-relative) ----
    int left() const { return m_left; }
    int top() const { return m_top; }
    virtual int width() const { return m_width; } // auto-sized text elements measure their text
    int height() const { return m_height; }
    void setLeft(int px) { m_left = px; }
    void setTop(int px) { m_top = px; }
    virtual void setWidth(int px) { m_width = px; }
    void setHeight(int px) { m_height = px; }
    void setGeometry(int left, int top, int width, int height);
    int right() const { return left() + width(); }
    int bottom() const { return top() + height(); }

    // Millimetres, through the report's layout resolution (rounded to whole pixels).
    double leftMm() const;
    double topMm() const;
    double widthMm() const;
    double heightMm() const;
    void setLeftMm(double mm);
    void setTopMm(double mm);
    void setWidthMm(double mm);
    void setHeightMm(double mm);

    // A disabled element does not print and takes no room in its band's stretching.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // ---- font: the band's font until the element is given its own ----
    QFont font() const;
    void setFont(const QFont& f);
    void setFontFamily(const QString& family);
    void setFontSize(int points); // 0 or less is ignored
    int fontSize() const;
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    bool parentFont() const { return m_parentFont; }
    void setParentFont(bool on) { m_parentFont = on; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c) { m_fontColor = c; }

    // ---- appearance ----
    // Background fill; a transparent element (the default) fills nothing.
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    Frame& frame() { return m_frame; }
    const Frame& frame() const { return m_frame; }
    // Horizontal alignment of text inside the element: Qt::AlignLeft, AlignHCenter or AlignRight.
    Qt::Alignment alignment() const { return m_alignment; }
    virtual void setAlignment(Qt::Alignment a) { m_alignment = a & Qt::AlignHorizontal_Mask; }
    // Placed across the whole band, aligned there by alignment() (a centred closing text).
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }

    // ---- used by the layout ----
    // The height the element takes when its band is placed now (stretching elements grow).
    virtual int layoutHeight(LayoutContext& ctx) { return m_height; }
    // Adds the element's page items; bandTop is the band's top on the sheet, in layout pixels.
    virtual void place(LayoutContext& ctx, double bandLeft, double bandTop) = 0;

protected:
    void placeFrameAndBackground(LayoutContext& ctx, const QRectF& rect);

private:
    friend class Band;
    Band* m_band;
    QString m_name;
    int m_left = 0;
    int m_top = 0;
    int m_width = 65;
    int m_height = 17;
    bool m_enabled = true;
    bool m_parentFont = true;
    QFont m_font;
    QColor m_fontColor = Qt::black;
    QColor m_color = Qt::white;
    bool m_transparent = true;
    Frame m_frame;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
};

} // namespace k7::report
