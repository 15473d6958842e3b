#pragma once

namespace k7::db {

// While one lives on this thread, a transaction that the SQL driver starts on its own for a statement
// (a select run outside any transaction of the connection) is a read-only snapshot instead of the driver's
// read-write one: a list's cursor still reads the rows as they stood when it was opened.
//
// Why: the driver starts such a transaction for every read of a list, a count or a value, and starting and
// ending a read-write one writes the engine's transaction pages. On a database several workstations share
// those writes queue one behind another: with four desks each such start and end took about 2.4 times as
// long as with one, a read-only one 1.2 times.
//
// Only reads may run inside: a write there fails ("attempted update during read-only transaction").
// Transactions the program starts itself (Connection::startTransaction, the driver's own
// QSqlDatabase::transaction()) and those of writes run outside keep their options.
class ReadOnlyReads
{
public:
    ReadOnlyReads();
    ~ReadOnlyReads();
    ReadOnlyReads(const ReadOnlyReads&) = delete;
    ReadOnlyReads& operator=(const ReadOnlyReads&) = delete;

    static bool active();
};

// While one lives on this thread, a transaction that the SQL driver starts with its own defaults for the
// program (QSqlDatabase::transaction(), a snapshot that would wait for another transaction's row without a
// limit) waits for such a row at most `seconds` (0: without a limit, as the driver would).
class DriverLockTimeout
{
public:
    explicit DriverLockTimeout(int seconds);
    ~DriverLockTimeout();
    DriverLockTimeout(const DriverLockTimeout&) = delete;
    DriverLockTimeout& operator=(const DriverLockTimeout&) = delete;

    static int seconds();

private:
    int m_previous;
};

} // namespace k7::db
