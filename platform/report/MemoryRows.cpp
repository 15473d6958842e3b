/*
 * Cuts or pads each appended row to the column count, so text() can use a column's position as an
 * index into the row.
 */
#include "platform/report/MemoryRows.h"

#include "platform/system/Exception.h"

namespace k7::report {

void MemoryRows::append(const QStringList& texts)
{
    QStringList row = texts.mid(0, m_columns.size());
    while (row.size() < m_columns.size())
        row << QString();
    m_rows.push_back(std::move(row));
}

QString MemoryRows::text(const QString& column) const
{
    // The first match wins, and an unknown column throws even without a current row.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return m_current < 0 ? QString() : m_rows[size_t(m_current)][i];
    throw k7::Exception(QStringLiteral("Brak pola „%1” w danych wydruku.").arg(column));
}

} // namespace k7::report
