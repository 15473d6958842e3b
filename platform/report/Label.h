#pragma once

#include "platform/report/TextElement.h"

namespace k7::report {

// A fixed text (the framework's label): its caption prints as it stands when the band is placed.
class Label : public TextElement
{
public:
    Label(Band* band, const QString& name);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString text() const override { return m_caption; }
    // With autoSize the width is the caption's; setting a caption keeps the edge given by the
    // alignment (the right edge of a right-aligned label).
    int width() const override;

private:
    QString m_caption;
};

} // namespace k7::report
