#include "platform/dataset/SqlCommand.h"

#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"

#include <QSqlError>
#include <QSqlQuery>

namespace k7::db {

void SqlCommand::setSql(const QString& sql)
{
    m_sql = stripSqlTerminator(sql);
    QStringList names;
    m_parsed = parseSqlParams(m_sql, &names);
    m_params.setNames(names);
}

void SqlCommand::execute()
{
    if (!m_connection)
        throw EDatabaseError(QStringLiteral("No connection"));
    if (m_sql.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement"));
    m_connection->checkConnected();
    if (Connection::isDdlStatement(m_parsed))
        m_connection->clearMetadataCache(); // prepared statements could hold the table
    QSqlQuery q(m_connection->sqlDatabase());
    if (!q.prepare(m_parsed))
        m_connection->raiseError(m_sql, Connection::engineMessage(q.lastError()));
    const QVariantList values = m_params.bindValues();
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        m_connection->raiseError(m_sql, Connection::engineMessage(q.lastError()));
    if (Connection::isDdlStatement(m_parsed)) {
        m_rowsAffected = 0;
        m_connection->clearMetadataCache();
    } else {
        m_rowsAffected = q.numRowsAffected();
    }
}

} // namespace k7::db
