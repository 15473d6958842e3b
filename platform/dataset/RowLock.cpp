#include "platform/dataset/RowLock.h"

#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"

#include <ibase.h>

namespace k7::db {

namespace {

// The status vector names a conflict with another transaction's lock.
bool isLockConflict(const ISC_STATUS* status)
{
    const ISC_STATUS* p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds && (*p == isc_lock_conflict || *p == isc_update_conflict ||
                                    *p == isc_deadlock || *p == isc_concurrent_transaction))
            return true;
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return false;
}

} // namespace

RowLock::RowLock(const QString& database, const QString& user, const QString& password)
{
    const QByteArray file = database.toUtf8();
    const QByteArray dpb = Connection::attachParameters(user, password);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(file.size()), file.constData(), &db, short(dpb.size()),
                            dpb.constData()))
        throw EDatabaseError(Connection::statusText(status));
    m_database = db;
}

RowLock::~RowLock()
{
    try {
        rollback();
    } catch (...) {
    }
    ISC_STATUS_ARRAY status;
    isc_db_handle db = m_database;
    if (db)
        isc_detach_database(status, &db);
}

bool RowLock::tryLock(const QString& sql)
{
    rollback();
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    isc_db_handle db = m_database;
    isc_tr_handle tr = 0;
    if (isc_start_transaction(status, &tr, 1, &db, short(sizeof tpb), tpb))
        throw EDatabaseError(Connection::statusText(status));
    m_transaction = tr;
    const QByteArray text = sql.toUtf8();
    if (!isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr))
        return true;
    const bool conflict = isLockConflict(status);
    const QString message = Connection::statusText(status);
    rollback();
    if (!conflict)
        throw EDatabaseError(message);
    return false;
}

void RowLock::execute(const QString& sql)
{
    if (!m_transaction)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = m_database;
    isc_tr_handle tr = m_transaction;
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr))
        throw EDatabaseError(Connection::statusText(status));
}

void RowLock::commit()
{
    if (!m_transaction)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = m_transaction;
    if (isc_commit_transaction(status, &tr)) {
        const QString message = Connection::statusText(status);
        rollback();
        throw EDatabaseError(message);
    }
    m_transaction = 0;
}

void RowLock::rollback()
{
    if (!m_transaction)
        return;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = m_transaction;
    m_transaction = 0;
    if (isc_rollback_transaction(status, &tr))
        throw EDatabaseError(Connection::statusText(status));
}

} // namespace k7::db
