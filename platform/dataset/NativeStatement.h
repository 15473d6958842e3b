#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace k7::db {

class Connection;

// What a failed statement's status vector (ISC_STATUS*) says of a wait for another transaction's row.
struct Konflikt
{
    bool konflikt = false;  // an update conflict
    bool czasMinal = false; // the engine's lock time-out
    qint64 inna = 0;        // the other transaction, when named
};
Konflikt konfliktZ(const void* statusVector);

// A statement run through the Firebird client itself on a connection's attachment, for the hot write
// paths: it is prepared once per attachment and kept across transactions (the driver's statements are
// tied to one transaction and prepared again after each), its values are bound by position through
// the client's descriptor area, and it runs in the connection's read-committed transaction
// (Connection::startTransaction(Isolation::ReadCommitted)). Made and kept by Connection::nativeStatement;
// dropped with the attachment (close, a lost link) and after DDL.
//
// Values keep the types the driver gives (texts, whole numbers, amounts as double, dates); a text bound
// to a column of another type is converted by the engine. Failures raise the connection's
// EDatabaseError (EConnectionLost for a lost link).
class NativeStatement
{
public:
    NativeStatement(Connection& connection, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    const QString& sql() const { return m_sql; }
    int parameterCount() const;
    void bind(int index, const QVariant& value);

    // Runs the statement in the connection's read-committed transaction with the values bound. A select
    // opens its cursor (read it with next()); a statement with RETURNING has its one row ready.
    void execute();
    // The same for a select that gives at most one row (by a key, or FIRST 1): the row comes back with
    // the run, in one round trip instead of two (read it with next()). Where there are more after all,
    // they are read as by execute().
    void executeOne();
    // The next row of the cursor, or the RETURNING row once; false at the end.
    bool next();
    QVariant value(int column) const;
    QSqlRecord record() const; // the current row with its column names
    // Rows the last run inserted, updated or deleted (asks the engine).
    int rowsAffected();
    // Closes an open cursor, so that the statement can run again.
    void finish();

    struct Native;

private:
    Connection& m_connection;
    QString m_sql;
    std::unique_ptr<Native> m_n;
    QVector<QVariant> m_values;
    bool m_cursor = false;
    bool m_rowReady = false; // a RETURNING row not yet taken by next()
    bool m_onRow = false;
    void run(bool one);
};

} // namespace k7::db
