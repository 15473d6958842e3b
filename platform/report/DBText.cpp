#include "platform/report/DBText.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/report/MemoryRows.h"

namespace k7::report {

DBText::DBText(Band* band, const QString& name) : TextElement(band, name)
{
    setAutoSize(false);
}

void DBText::setDataSource(db::DataSource* source)
{
    setDataSet(source ? source->dataSet() : nullptr);
}

QString DBText::text() const
{
    if (m_rows)
        return m_field.isEmpty() ? QString() : m_rows->text(m_field);
    if (!m_dataSet || m_field.isEmpty() || !m_dataSet->isActive() || m_dataSet->recNo() == 0)
        return QString();
    // A field keeps its object while its column keeps its name; look it up again when the column
    // could have changed (another query text) by checking the name.
    if (!m_fieldSeen || m_fieldSeen->dataSet() != m_dataSet ||
        m_fieldSeen->fieldName().compare(m_field, Qt::CaseInsensitive) != 0 || m_fieldSeen->index() < 0)
        m_fieldSeen = m_dataSet->fieldByName(m_field);
    const db::Field* f = m_fieldSeen;
    return f->isNull() ? QString() : f->displayText();
}

} // namespace k7::report
