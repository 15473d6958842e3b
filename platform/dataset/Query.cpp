#include "platform/dataset/Query.h"

#include "platform/system/Exception.h"

#include <QRegularExpression>
#include <QSqlError>

namespace k7::db {

Query::Query(Connection* connection, const QString& sql) : DataSet(connection)
{
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QString& sql)
{
    close();
    m_sql = stripSqlTerminator(sql);
    QStringList names;
    m_parsed = parseSqlParams(m_sql, &names);
    m_params.setNames(names);
    m_prepared = false;
    m_stmt.reset();

    // Rows are editable when the text reads one table without joins, unions or grouping.
    m_derivedUpdateTable.clear();
    static const QRegularExpression oneTable(
        QStringLiteral("^\\s*SELECT\\s+(?:FIRST\\s+\\S+\\s+)?(?:SKIP\\s+\\S+\\s+)?(.+?)\\s+FROM\\s+\"?([A-Za-"
                       "z][A-Za-z0-9_$]*)\"?"
                       "(?:\\s+(?:AS\\s+)?([A-Za-z][A-Za-z0-9_$]*))?\\s*(?:$|WHERE\\s|ORDER\\s)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression notSimple(
        QStringLiteral("\\b(JOIN|UNION|GROUP\\s+BY|DISTINCT|HAVING)\\b|\\bFROM\\b[^()]*\\bFROM\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = oneTable.match(m_sql);
    if (m.hasMatch()) {
        const QString afterFrom = m_sql.mid(m.capturedEnd(2));
        if (!notSimple.match(m_sql).hasMatch() && !afterFrom.trimmed().startsWith(QLatin1Char(',')))
            m_derivedUpdateTable = m.captured(2).toUpper();
    }
}

void Query::addSql(const QString& line)
{
    setSql(m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line);
}

QString Query::updateTableName() const
{
    return m_explicitUpdateTable.isEmpty() ? m_derivedUpdateTable : m_explicitUpdateTable;
}

QString Query::selectSql(QVariantList* bindValues)
{
    if (m_sql.trimmed().isEmpty())
        raise(QStringLiteral("No SQL statement"));
    *bindValues = m_params.bindValues();
    return m_parsed;
}

void Query::prepare()
{
    if (!m_connection)
        raise(QStringLiteral("No connection"));
    if (m_sql.trimmed().isEmpty())
        raise(QStringLiteral("No SQL statement"));
    m_connection->checkConnected();
    m_stmt = std::make_unique<QSqlQuery>(m_connection->sqlDatabase());
    m_stmt->setForwardOnly(true);
    if (!m_stmt->prepare(m_parsed)) {
        const QString message = Connection::engineMessage(m_stmt->lastError());
        m_stmt.reset();
        raise(message);
    }
    m_stmtEpoch = m_connection->statementEpoch();
    m_prepared = true;
}

void Query::releaseStatements()
{
    m_stmt.reset();
}

void Query::execSql()
{
    if (!m_connection)
        raise(QStringLiteral("No connection"));
    m_connection->checkConnected();
    if (!Connection::isDdlStatement(m_parsed)) {
        // A write: in a read-committed transaction (the caller's, or one of its own) it waits for another
        // desk's row no longer than the lock timeout.
        m_rowsAffected = m_connection->executeParsed(m_sql, m_parsed, m_params.bindValues());
        return;
    }
    m_connection->clearMetadataCache(); // prepared statements could hold the table
    m_connection->withLink([this] {
        // A prepared statement remembers its transaction: prepare again after a transaction boundary.
        if (!m_stmt || m_stmtEpoch != m_connection->statementEpoch())
            prepare();
        const QVariantList values = m_params.bindValues();
        for (int i = 0; i < values.size(); ++i)
            m_stmt->bindValue(i, values[i]);
        if (!m_stmt->exec())
            raise(Connection::engineMessage(m_stmt->lastError()));
    });
    m_rowsAffected = 0;
    m_stmt->finish();
    m_connection->clearMetadataCache(); // also drops this query's own statement
}

} // namespace k7::db
