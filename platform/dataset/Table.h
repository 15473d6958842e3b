#pragma once

#include "platform/dataset/DataSet.h"

namespace k7::db {

// All rows of one table, editable. With setFieldNames only those columns are read and exposed;
// setIndexFieldNames("DATA_WYST") orders the rows (ORDER BY). The key columns (or RDB$DB_KEY when
// the table has no primary key) are read as hidden columns for writing rows back.
class Table : public DataSet
{
public:
    explicit Table(Connection* connection = nullptr, const QString& tableName = QString());

    void setTableName(const QString& name); // the data set must be closed
    QString tableName() const { return m_tableName; }

    // Removes every row of the table (DELETE FROM, committed at once outside a transaction); the
    // data set is reopened when it was open.
    void emptyTable();

protected:
    QString selectSql(QVariantList* bindValues) override;
    QString updateTableName() const override { return m_tableName; }
    bool sortsInSql() const override { return true; }

private:
    QString m_tableName;
    bool m_hasDbKey = false;
};

} // namespace k7::db
