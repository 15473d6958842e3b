#include "platform/dataset/TransactionGuard.h"

#include "platform/dataset/Connection.h"

namespace k7::db {

TransactionGuard::TransactionGuard(Connection& connection, Nesting nesting, Connection::Isolation isolation)
    : m_connection(connection)
{
    if (nesting == Nesting::Join && m_connection.inTransaction())
        return;
    m_connection.startTransaction(isolation);
    m_owns = true;
}

TransactionGuard::~TransactionGuard()
{
    try {
        rollback();
    } catch (...) {
    }
}

bool TransactionGuard::isActive() const
{
    return m_owns && !m_done && m_connection.inTransaction();
}

void TransactionGuard::commit()
{
    if (!isActive())
        return;
    m_done = true;
    m_connection.commit();
}

void TransactionGuard::rollback()
{
    if (!isActive())
        return;
    m_done = true;
    m_connection.rollback();
}

} // namespace k7::db
