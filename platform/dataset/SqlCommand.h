#pragma once

#include "platform/dataset/Param.h"

#include <QString>

namespace k7::db {

class Connection;

// A statement without a result set (DDL of the schema upgrade, UPDATE/DELETE/INSERT by hand):
//   SqlCommand cmd(&conn);
//   cmd.setSql("UPDATE NUMERACJE SET FORMAT = :F WHERE ID_NUMERACJI = :ID");
//   cmd.paramByName("F")->setAsString(format);
//   cmd.paramByName("ID")->setAsString(id);
//   cmd.execute();
// Commits at once unless the connection is in a transaction. DDL (CREATE/ALTER/DROP/RECREATE)
// also drops the connection's cached column metadata.
class SqlCommand
{
public:
    explicit SqlCommand(Connection* connection = nullptr) : m_connection(connection) {}

    void setConnection(Connection* c) { m_connection = c; }
    Connection* connection() const { return m_connection; }

    void setSql(const QString& sql); // trailing ";" removed; parameters rebuilt (values of kept names stay)
    QString sql() const { return m_sql; }

    Params& params() { return m_params; }
    Param* paramByName(const QString& name) const { return m_params.paramByName(name); }

    void execute();
    int rowsAffected() const { return m_rowsAffected; }

private:
    Connection* m_connection = nullptr;
    QString m_sql;
    QString m_parsed;
    Params m_params;
    int m_rowsAffected = -1;
};

} // namespace k7::db
