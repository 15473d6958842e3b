#pragma once

// Rows of a database locked by a transaction of a connection of its own, for work that one program at a
// time may do on a shared database. The lock is taken without waiting (NO WAIT): a row another
// transaction holds is refused at once, so that the caller can say why it waits and try again.
//
//   k7::db::RowLock lock(database, user, password);
//   while (!lock.tryLock("UPDATE T SET V = V WHERE ID = 1")) { ...say so, wait a moment... }
//   lock.execute("UPDATE T SET V = 5 WHERE ID = 1");
//   lock.commit();                // or the destructor: a rollback
//
// The lock ends with the transaction, also when the process dies (the server rolls it back).

#include <QString>

namespace k7::db {

class RowLock
{
public:
    // Attaches to the database ("path" or "server:path"); raises EDatabaseError when it cannot.
    RowLock(const QString& database, const QString& user, const QString& password);
    ~RowLock(); // rolls back a transaction still held, detaches; never throws
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;

    // Runs sql (an UPDATE of the rows to hold) in a new read-committed NO WAIT transaction. True: the rows
    // are held until commit() or rollback(). False: another transaction holds one of them; nothing is
    // held. Other failures raise EDatabaseError. A transaction already held is rolled back first.
    bool tryLock(const QString& sql);
    // Another statement (no parameters) in the held transaction; raises EDatabaseError.
    void execute(const QString& sql);
    void commit();
    void rollback();
    bool isHeld() const { return m_transaction != 0; }

private:
    unsigned int m_database = 0;    // isc_db_handle
    unsigned int m_transaction = 0; // isc_tr_handle
};

} // namespace k7::db
