#pragma once

#include "platform/dataset/Connection.h"

namespace k7::db {

// A transaction of a connection for the length of a scope:
//
//   k7::db::TransactionGuard t(DB);   // startTransaction(Isolation::ReadCommitted)
//   ...posts and execs...
//   t.commit();                       // all of it, or, when the scope ends first (a return, an
//                                     // exception), a rollback of all of it
//
// Nesting follows the connection, which runs one transaction at a time:
// - Nesting::Refuse (the default) starts a transaction, so it raises EDatabaseError, as
//   startTransaction() does, when the caller already has one open;
// - Nesting::Join works inside the caller's transaction when there is one: the guard then neither
//   commits nor rolls back, the outer transaction decides; without one it behaves as Refuse.
//
// commit() and rollback() raise the connection's EDatabaseError; the destructor never throws: a
// failing rollback there is dropped (the caller is already leaving on another path). A transaction
// the connection ended itself (close(), a failed commit) is not touched again.
class TransactionGuard
{
public:
    enum class Nesting { Refuse, Join };

    // The transaction started is of the given isolation (see Connection::startTransaction); a joined one
    // keeps the isolation the caller gave it. By default read committed: a statement waits for another
    // workstation's row no longer than the connection's lock timeout. Data sets write in it but do not
    // read in it.
    explicit TransactionGuard(Connection& connection, Nesting nesting = Nesting::Refuse,
                              Connection::Isolation isolation = Connection::Isolation::ReadCommitted);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits the guard's transaction; a no-op when the guard joined an outer one or has already
    // ended its own.
    void commit();
    // Rolls the guard's transaction back now (so that data sets can be read again before the scope
    // ends); a no-op when the guard joined an outer one or its transaction has already ended.
    void rollback();

    // The guard started the transaction (it did not join one) and has not ended it yet.
    bool isActive() const;
    // The guard works inside a transaction that the caller opened.
    bool joined() const { return !m_owns; }

private:
    Connection& m_connection;
    bool m_owns = false;
    bool m_done = false;
};

} // namespace k7::db
