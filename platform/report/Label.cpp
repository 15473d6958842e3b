/*
 * Sizes an auto-sized label from its current caption and moves its left edge when a new caption
 * changes that width.
 */
#include "platform/report/Label.h"

namespace k7::report {

Label::Label(Band* band, const QString& name) : TextElement(band, name)
{
}

int Label::width() const
{
    return autoSize() ? textWidth(m_caption) : TextElement::width();
}

void Label::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    if (!autoSize()) {
        m_caption = caption;
        return;
    }
    // width() measures m_caption, so the old width is read before the assignment: shrinking from
    // 100 to 60 moves a right-aligned label by 40, a centred one by 20.
    const int oldWidth = width();
    m_caption = caption;
    const int newWidth = width();
    if (alignment() & Qt::AlignRight)
        setLeft(left() + oldWidth - newWidth);
    else if (alignment() & Qt::AlignHCenter)
        setLeft(left() + (oldWidth - newWidth) / 2);
}

} // namespace k7::report
