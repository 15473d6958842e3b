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
    m_rowsAffected = m_connection->executeParsed(m_sql, m_parsed, m_params.bindValues());
}

} // namespace k7::db
