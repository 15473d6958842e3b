#pragma once

#include "platform/dataset/DataSet.h"

#include <QSqlQuery>
#include <memory>

namespace k7::db {

// A query whose SQL text and named parameters are set at run time:
//   Q.close(); Q.setSql("SELECT * FROM FAKTURY WHERE NR_FAKTURY = :NR"); Q.paramByName("nr")->setAsString(n);
//   Q.open();        // a SELECT
//   Q.execSql();     // a statement without result (INSERT/UPDATE/DELETE/DDL); commits at once outside a
//   transaction
// A trailing ";" is removed. Parameters ":NAME" keep their values when the text changes and the name stays.
// The rows are editable when the text reads from one table ("SELECT ... FROM T [WHERE ...]" without a
// join) or when setUpdateTable names one; rows are written back by that table's key.
class Query : public DataSet
{
public:
    explicit Query(Connection* connection = nullptr, const QString& sql = QString());
    ~Query() override;

    void setSql(const QString& sql); // closes the data set
    QString sql() const { return m_sql; }
    void clearSql() { setSql(QString()); }
    // Appends a line to the text (like SQL->Add), closing the data set.
    void addSql(const QString& line);

    Params& params() { return m_params; }
    Param* paramByName(const QString& name) const { return m_params.paramByName(name); }

    // Checks the text with the engine (raises EDatabaseError with the engine's message on a syntax error).
    void prepare();
    bool isPrepared() const { return m_prepared; }
    void unprepare() { m_prepared = false; }

    void execSql();
    int rowsAffected() const { return m_rowsAffected; }

    // Table rows are written back to. Empty: taken from the text when it reads one table.
    void setUpdateTable(const QString& table) { m_explicitUpdateTable = table.toUpper(); }

    void releaseStatements() override;

protected:
    QString selectSql(QVariantList* bindValues) override;
    QString updateTableName() const override;

private:
    QString m_sql;
    QString m_parsed;
    Params m_params;
    bool m_prepared = false;
    int m_rowsAffected = -1;
    QString m_explicitUpdateTable;
    QString m_derivedUpdateTable;
    std::unique_ptr<QSqlQuery> m_stmt; // prepared statement of execSql, reused while the text stays
    quint64 m_stmtEpoch = 0;
};

} // namespace k7::db
