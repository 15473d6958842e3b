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

} // namespace k7::db
