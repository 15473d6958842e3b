#pragma once

#include "platform/report/TextElement.h"

namespace k7::report {

// A system field: the page number, the page count of the last generation, today's date, the time or
// the report title, after an optional fixed text ("Strona ").
class SysData : public TextElement
{
public:
    enum class Data { PageNumber, PageCount, Date, Time, DateTime, ReportTitle };

    SysData(Band* band, const QString& name);

    Data data() const { return m_data; }
    void setData(Data d) { m_data = d; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString& text) { m_prefix = text; }

    QString text() const override;

private:
    Data m_data = Data::PageNumber;
    QString m_prefix;
};

} // namespace k7::report
