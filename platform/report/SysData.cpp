#include "platform/report/SysData.h"

#include "platform/report/Report.h"
#include "platform/system/Formats.h"

#include <QDateTime>

namespace k7::report {

SysData::SysData(Band* band, const QString& name) : TextElement(band, name)
{
}

QString SysData::text() const
{
    const Report* r = report();
    switch (m_data) {
    case Data::PageNumber:
        return m_prefix + QString::number(r->pageNumber());
    case Data::PageCount:
        return m_prefix + QString::number(r->pageCount());
    case Data::Date:
        return m_prefix + k7::formatDateTime(k7::formats().shortDateFormat, QDateTime::currentDateTime());
    case Data::Time:
        return m_prefix + k7::formatDateTime(k7::formats().longTimeFormat, QDateTime::currentDateTime());
    case Data::DateTime:
        return m_prefix + k7::formatDateTime(k7::formats().shortDateFormat + QStringLiteral(" ") +
                                                 k7::formats().longTimeFormat,
                                             QDateTime::currentDateTime());
    case Data::ReportTitle:
        return m_prefix + r->reportTitle();
    }
    return m_prefix;
}

} // namespace k7::report
