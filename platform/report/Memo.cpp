/*
 * Constructs the multi-line text elements, both with auto-size off through Memo's constructor.
 */
#include "platform/report/Memo.h"

namespace k7::report {

Memo::Memo(Band* band, const QString& name) : TextElement(band, name)
{
    setAutoSize(false);
}

RichText::RichText(Band* band, const QString& name) : Memo(band, name)
{
}

} // namespace k7::report
