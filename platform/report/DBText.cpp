#include "platform/report/DBText.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"

namespace k7::report {

DBText::DBText(Band* band, const QString& name) : TextElement(band, name)
{
    setAutoSize(false);
}

void DBText::setDataSource(db::DataSource* source)
{
    m_dataSet = source ? source->dataSet() : nullptr;
}

QString DBText::text() const
{
    if (!m_dataSet || m_field.isEmpty() || !m_dataSet->isActive() || m_dataSet->recNo() == 0)
        return QString();
    const db::Field* f = m_dataSet->fieldByName(m_field);
    return f->isNull() ? QString() : f->displayText();
}

} // namespace k7::report
