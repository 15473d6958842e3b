#include "platform/dataset/Table.h"

#include "platform/system/Exception.h"

namespace k7::db {

namespace {
QString quoteIdent(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
} // namespace

Table::Table(Connection* connection, const QString& tableName) : DataSet(connection)
{
    m_tableName = tableName.trimmed().toUpper();
}

void Table::setTableName(const QString& name)
{
    checkInactive("set table name");
    m_tableName = name.trimmed().toUpper();
}

QString Table::selectSql(QVariantList* bindValues)
{
    Q_UNUSED(bindValues);
    if (m_tableName.isEmpty())
        raise(QStringLiteral("Table name is missing"));
    const TableInfo& ti = m_connection->tableInfo(m_tableName);
    if (!ti.exists)
        raise(QStringLiteral("Table '%1' does not exist").arg(m_tableName));

    QStringList cols;
    const QStringList declared = declaredFieldNames();
    const bool fixed = !declared.isEmpty();
    if (fixed) {
        for (const QString& n : declared) {
            if (!ti.column(n))
                raise(QStringLiteral("Field '%1' not found").arg(n));
            cols << n;
        }
        // Key columns outside the field list are read too (hidden), so rows can be written back.
        for (const QString& k : ti.primaryKey)
            if (!cols.contains(k))
                cols << k;
    } else {
        for (const ColumnInfo& c : ti.columns)
            cols << c.name;
    }
    QStringList select;
    for (const QString& c : cols)
        select << quoteIdent(c);
    if (ti.primaryKey.isEmpty() && !ti.view)
        select << QStringLiteral("UUID_TO_CHAR(RDB$DB_KEY || x'0000000000000000') AS K7$DBKEY");
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(select.join(QLatin1Char(',')), quoteIdent(m_tableName));
    QStringList order;
    for (const QString& part : indexFieldNames().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const QString name = words.value(0).toUpper();
        if (!ti.column(name))
            raise(QStringLiteral("Field '%1' not found").arg(name));
        const bool desc = words.size() > 1 && words[1].toUpper() == QLatin1String("DESC");
        order << quoteIdent(name) + (desc ? QStringLiteral(" DESC") : QString());
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    return sql;
}

void Table::emptyTable()
{
    if (!m_connection)
        raise(QStringLiteral("No connection"));
    // Nothing is left to read: an open table drops its rows (and its cursor) instead of reading the
    // table again.
    const bool wasOpen = isActive();
    if (wasOpen)
        showNoRows();
    try {
        m_connection->execSql(QStringLiteral("DELETE FROM %1").arg(quoteIdent(m_tableName)));
    } catch (...) {
        // Read again where it can be: not inside a read-committed transaction, whose caller reads it
        // after the rollback. The delete's own failure is the one reported.
        if (wasOpen && !m_connection->inNativeTransaction())
            refresh();
        throw;
    }
}

} // namespace k7::db
