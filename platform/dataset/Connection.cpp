#include "platform/dataset/Connection.h"
#include "platform/dataset/DdlHook.h"
#include "platform/dataset/ReadOnlyReads.h"
#include "platform/dataset/EngineFailure.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/system/Exception.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTimer>

#include <ibase.h>

#include <atomic>
#include <bitset>
#include <utility>

namespace k7::db {

namespace {

// Connections are made on worker threads too (a second desk in one process): names must never repeat.
std::atomic<int> g_connectionCounter{0};
std::function<void()> g_afterDurable;
std::function<void()> g_beforeDdlCommit;

void afterDurable()
{
    if (g_afterDurable)
        g_afterDurable();
}

// The driver's attachment handle (a plain handle number in this client library); 0 when it has none.
isc_db_handle driverHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "isc_db_handle") == 0 || handle.metaType().id() == QMetaType::UInt)
        return *static_cast<const isc_db_handle*>(handle.data());
    if (qstrcmp(handle.typeName(), "isc_db_handle*") == 0)
        return **static_cast<isc_db_handle* const*>(handle.data());
    return 0;
}

} // namespace

// The client library's side of the connection: the read-committed transaction and the statements kept
// for the attachment.
struct Connection::Native
{
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // The read-only read-committed transaction, kept from one ReadCommittedReadOnly "transaction" to the
    // next: each of its statements reads what is committed when it runs, as in a new one, and the engine
    // counts it as committed from its start (it holds back neither garbage collection nor anything
    // else), so nothing is gained by ending it but the two round trips of its start and end.
    isc_tr_handle reader = 0;
    QHash<QString, std::shared_ptr<NativeStatement>> statements;
};

bool Connection::isDdlStatement(const QString& sql)
{
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("CREATE") || head == QLatin1String("ALTER") ||
           head == QLatin1String("DROP") || head == QLatin1String("RECREATE");
}

namespace {

// Catalogue type codes (RDB$FIELDS.RDB$FIELD_TYPE).
ColumnInfo describeColumn(const QString& name, int fieldType, int subType, int length, int charLength,
                          int precision, int scale, bool notNull, bool hasDefault)
{
    ColumnInfo c;
    c.name = name;
    c.notNull = notNull;
    c.hasDefault = hasDefault;
    c.scale = scale < 0 ? -scale : 0;
    c.precision = precision;
    c.length = length;
    switch (fieldType) {
    case 7:
        c.type = scale < 0 ? FieldType::Bcd : FieldType::SmallInt;
        c.typeName = scale < 0 ? QStringLiteral("NUMERIC") : QStringLiteral("SMALLINT");
        break;
    case 8:
        c.type = scale < 0 ? FieldType::Bcd : FieldType::Integer;
        c.typeName = scale < 0 ? QStringLiteral("NUMERIC") : QStringLiteral("INTEGER");
        break;
    case 16:
        c.type = scale < 0 ? FieldType::Bcd : FieldType::LargeInt;
        c.typeName = scale < 0 ? QStringLiteral("NUMERIC") : QStringLiteral("BIGINT");
        break;
    case 10:
        c.type = FieldType::Float;
        c.typeName = QStringLiteral("FLOAT");
        break;
    case 27:
        c.type = FieldType::Float;
        c.typeName = QStringLiteral("DOUBLE PRECISION");
        break;
    case 12:
        c.type = FieldType::Date;
        c.typeName = QStringLiteral("DATE");
        break;
    case 13:
        c.type = FieldType::Time;
        c.typeName = QStringLiteral("TIME");
        break;
    case 35:
        c.type = FieldType::DateTime;
        c.typeName = QStringLiteral("TIMESTAMP");
        break;
    case 14:
        c.type = FieldType::String;
        c.typeName = QStringLiteral("CHAR");
        c.fixedChar = true;
        c.length = charLength > 0 ? charLength : length;
        break;
    case 37:
        c.type = FieldType::String;
        c.typeName = QStringLiteral("VARCHAR");
        c.length = charLength > 0 ? charLength : length;
        break;
    case 261:
        c.type = subType == 1 ? FieldType::Memo : FieldType::Blob;
        c.typeName = QStringLiteral("BLOB");
        break;
    case 23:
        c.type = FieldType::Boolean;
        c.typeName = QStringLiteral("BOOLEAN");
        break;
    default:
        c.typeName = QStringLiteral("UNKNOWN");
        break;
    }
    return c;
}

} // namespace

const ColumnInfo* TableInfo::column(const QString& n) const
{
    const QString up = n.trimmed().toUpper();
    for (const ColumnInfo& c : columns)
        if (c.name == up)
            return &c;
    return nullptr;
}

Connection::Connection()
    : m_connectionName(QStringLiteral("k7db_%1").arg(++g_connectionCounter)),
      m_native(std::make_unique<Native>())
{
}

Connection::Connection(const QString& database, const QString& user, const QString& password) : Connection()
{
    m_database = database;
    m_user = user;
    m_password = password;
}

Connection::~Connection()
{
    try {
        // Handlers belong to objects that may already be gone at this point.
        m_afterDisconnect = nullptr;
        close();
    } catch (...) {
    }
    const QList<DataSet*> sets = m_dataSets;
    for (DataSet* ds : sets)
        ds->setConnection(nullptr);
    m_retired.clear();
    m_idle.reset();
    m_statements.clear();
    if (m_db.isValid()) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void Connection::setDatabase(const QString& database)
{
    if (database == m_database)
        return;
    close();
    m_database = database;
}

void Connection::open()
{
    if (m_connected)
        return;
    if (m_database.isEmpty())
        throw EDatabaseError(QStringLiteral("Database name is missing"));
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    if (!m_db.isValid())
        throw EDatabaseError(QStringLiteral("The Firebird driver (QIBASE) is not available"));
    m_db.setDatabaseName(m_database);
    m_db.setUserName(m_user);
    m_db.setPassword(m_password);
    m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!m_db.open())
        throw EDatabaseError(engineMessage(m_db.lastError()));
    m_connected = true;
    m_inTransaction = false;
    ++m_epoch;
    m_tables.clear();
    m_records.clear();
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Connection::close()
{
    if (!m_connected)
        return;
    const QList<DataSet*> sets = m_dataSets;
    for (DataSet* ds : sets)
        ds->connectionClosing();
    dropRetired();
    dropStatements();
    const bool native = inNativeTransaction();
    dropNative();
    if (m_inTransaction && !native)
        m_db.rollback();
    m_inTransaction = false;
    m_db.close();
    m_connected = false;
    ++m_epoch;
    if (m_afterDisconnect)
        m_afterDisconnect(*this);
}

void Connection::checkConnected()
{
    if (!m_connected)
        open();
    else if (m_linkLost)
        relink();
}

bool Connection::isLinkLoss(const QString& engineMessage)
{
    // The client library's own texts for a dead or unreachable server.
    static const char* const texts[] = {
        "error writing data to the connection", "error reading data from the connection",
        "unable to complete network request",   "connection lost to database",
        "connection lost to pipe server",       "connection shutdown",
        "failed to establish a connection"};
    const QString t = engineMessage.toLower();
    for (const char* x : texts)
        if (t.contains(QLatin1String(x)))
            return true;
    return false;
}

void Connection::checkLinkLoss(const QString& engineMessage) const
{
    if (!m_connected || !isLinkLoss(engineMessage))
        return;
    m_linkLost = true;
    m_linkMessage = engineMessage;
    throw EConnectionLost(engineMessage);
}

void Connection::relink()
{
    // A transaction of the dead link is ended by its owner first; one action tries once.
    if (m_inTransaction || m_relinkTried)
        throw EConnectionLost(m_linkMessage);
    m_relinkTried = true;
    if (!m_actionEnd) {
        m_actionEnd = std::make_unique<QTimer>();
        m_actionEnd->setSingleShot(true);
        m_actionEnd->setInterval(0);
        QObject::connect(m_actionEnd.get(), &QTimer::timeout, [this] { m_relinkTried = false; });
    }
    m_actionEnd->start();

    // Everything prepared on the dead attachment goes first; rows already read stay with their data sets.
    QList<DataSet*> reading;
    for (DataSet* ds : m_dataSets)
        if (ds->dropCursor())
            reading << ds;
    m_retired.clear();
    dropStatements();
    dropNative();
    m_records.clear();
    m_db.close();
    if (!m_db.open()) {
        m_linkMessage = engineMessage(m_db.lastError());
        throw EConnectionLost(m_linkMessage);
    }
    m_linkLost = false;
    ++m_epoch;
    // Data sets that were still reading read again, from the position they had.
    for (DataSet* ds : reading)
        try {
            ds->refresh();
        } catch (const std::exception&) {
        }
}

void Connection::markTransaction(const QString& mark)
{
    if (!m_inTransaction)
        return;
    if (m_marksSerial != m_transactionSerial) {
        m_transactionMarks.clear();
        m_marksSerial = m_transactionSerial;
    }
    m_transactionMarks.insert(mark);
}

bool Connection::transactionMarked(const QString& mark) const
{
    return m_inTransaction && m_marksSerial == m_transactionSerial && m_transactionMarks.contains(mark);
}

void Connection::markSession(const QString& mark)
{
    m_sessionMarks.insert(mark);
}

bool Connection::sessionMarked(const QString& mark) const
{
    return m_sessionMarks.contains(mark);
}

void Connection::startTransaction(Isolation isolation)
{
    checkConnected();
    if (m_inTransaction)
        throw EDatabaseError(QStringLiteral("Transaction is already active"));
    ++m_transactionSerial;
    if (isolation == Isolation::ReadCommittedReadOnly) {
        // It writes nothing and the driver's transactions go on as they are: no boundary for the driver's
        // statements, which stay prepared.
        withLink([this] { startNative(true); });
        m_inTransaction = true;
        return;
    }
    if (isolation != Isolation::Snapshot) {
        withLink([this, isolation] {
            dropRetired();
            // The driver's kept statements read the snapshot of the transaction they were prepared in:
            // dropped at every boundary, whichever kind, so that data sets read what was committed.
            dropStatements();
            startNative(isolation == Isolation::ReadCommittedReadOnly);
        });
        m_inTransaction = true;
        return;
    }
    withLink([this] {
        dropRetired();
        dropStatements();
        const DriverLockTimeout limit(m_lockTimeout);
        if (!m_db.transaction())
            raiseError(QStringLiteral("start transaction"), engineMessage(m_db.lastError()));
    });
    m_inTransaction = true;
}

bool Connection::inNativeTransaction() const
{
    return m_native->tr != 0;
}

void Connection::startNative(bool readOnly)
{
    m_native->db = driverHandle(m_db);
    if (!m_native->db)
        throw EDatabaseError(QStringLiteral("No native database handle"));
    if (readOnly && m_native->reader) {
        m_native->tr = m_native->reader;
        return;
    }
    std::vector<char> tpb{isc_tpb_version3, char(readOnly ? isc_tpb_read : isc_tpb_write),
                          isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    if (m_lockTimeout > 0 && !readOnly) {
        // A desk whose transaction hangs holding a row (a client the server has not yet found dead) must
        // not stop every other desk's save for good. The engine counts the wait on a clock of whole
        // seconds, so a wait of n ends after anything over n - 1 of them: one more is asked, so that the
        // wait lasts at least the time the settings (and the messages) name.
        const quint32 sekundy = quint32(m_lockTimeout) + 1;
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(char(sizeof(quint32)));
        for (int i = 0; i < int(sizeof(quint32)); ++i)
            tpb.push_back(char((sekundy >> (8 * i)) & 0xff));
    }
    ISC_STATUS_ARRAY status;
    if (isc_start_transaction(status, &m_native->tr, 1, &m_native->db, short(tpb.size()), tpb.data())) {
        m_native->tr = 0;
        raiseError(QStringLiteral("start transaction"), statusText(status));
    }
    if (readOnly)
        m_native->reader = m_native->tr;
}

bool Connection::inKeptReader() const
{
    return m_native->tr != 0 && m_native->tr == m_native->reader;
}

void Connection::relinkReader()
{
    m_native->tr = 0;
    m_inTransaction = false;
    try {
        relink();
        startNative(true);
    } catch (...) {
        // The caller still ends its transaction, which is gone with the link.
        m_inTransaction = true;
        m_readerLost = true;
        throw;
    }
    m_inTransaction = true;
}

bool Connection::endReader()
{
    if (!m_native->tr || m_native->tr != m_native->reader)
        return false;
    // It wrote nothing: its end would change nothing.
    m_native->tr = 0;
    return true;
}

void Connection::startWrite()
{
    checkConnected();
    withLink([this] { startNative(false); });
    m_inTransaction = true;
}

void Connection::abandonWrite() noexcept
{
    if (!m_inTransaction)
        return; // a failed commit has ended it already
    try {
        rollback();
    } catch (...) {
    }
}

bool Connection::transactionActive(qint64 id)
{
    isc_db_handle db = driverHandle(m_db);
    if (!db || id <= 0)
        return false;
    // The engine lists every transaction of the database still running, whichever attachment runs it
    // (over 4 000 of them fill the answer: then taken as running, so that nothing waits once more).
    static const char items[] = {isc_info_active_transactions, isc_info_end};
    std::vector<char> out(32767, '\0');
    ISC_STATUS_ARRAY status;
    if (isc_database_info(status, &db, short(sizeof items), items, short(out.size()), out.data()))
        return true;
    for (const char* p = out.data(); p + 3 <= out.data() + out.size() && *p != isc_info_end;) {
        const char item = *p++;
        if (item != isc_info_active_transactions)
            return true; // isc_info_truncated
        const short length = short(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 2));
        p += 2;
        if (isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), length) == id)
            return true;
        p += length;
    }
    return false;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    if (std::exchange(m_readerLost, false)) {
        m_inTransaction = false;
        return;
    }
    if (inNativeTransaction()) {
        m_inTransaction = false;
        if (endReader())
            return; // it wrote nothing: no point at which anything became durable
        dropStatements();
        ISC_STATUS_ARRAY status;
        if (isc_commit_transaction(status, &m_native->tr)) {
            // A commit refused (a deferred check, a lost link) leaves the transaction open: it goes.
            ISC_STATUS_ARRAY ignored;
            isc_rollback_transaction(ignored, &m_native->tr);
            m_native->tr = 0;
            raiseStatus(QStringLiteral("commit"), status);
        }
        afterDurable();
        return;
    }
    dropStatements();
    m_inTransaction = false;
    if (!m_db.commit())
        raiseError(QStringLiteral("commit"), engineMessage(m_db.lastError()));
    afterDurable();
}

void Connection::setAfterDurableHook(std::function<void()> hook)
{
    g_afterDurable = std::move(hook);
}

void Connection::rollback()
{
    if (!m_inTransaction)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    if (std::exchange(m_readerLost, false)) {
        m_inTransaction = false;
        return;
    }
    if (inNativeTransaction()) {
        m_inTransaction = false;
        if (endReader())
            return;
        dropStatements();
        ISC_STATUS_ARRAY status;
        const bool failed = isc_rollback_transaction(status, &m_native->tr) != 0;
        // Over a dead link the transaction is gone with it; the handle is not used again.
        m_native->tr = 0;
        if (failed)
            raiseError(QStringLiteral("rollback"), statusText(status));
        return;
    }
    dropStatements();
    m_inTransaction = false;
    if (!m_db.rollback())
        raiseError(QStringLiteral("rollback"), engineMessage(m_db.lastError()));
}

void Connection::retire(std::unique_ptr<QSqlQuery> cursor)
{
    if (!cursor)
        return;
    if (!m_connected) {
        cursor.reset();
        return;
    }
    m_retired.push_back(std::move(cursor));
    // Code that reopens lists in a loop without returning to the event loop keeps only a few.
    if (m_retired.size() > 4) {
        dropRetired();
        return;
    }
    if (!m_idle) {
        m_idle = std::make_unique<QTimer>();
        m_idle->setSingleShot(true);
        m_idle->setInterval(0);
        QObject::connect(m_idle.get(), &QTimer::timeout, [this] { dropRetired(); });
    }
    if (!m_idle->isActive())
        m_idle->start();
}

void Connection::dropRetired()
{
    if (m_idle)
        m_idle->stop();
    std::vector<std::unique_ptr<QSqlQuery>> retired;
    retired.swap(m_retired);
    for (auto& q : retired)
        q->finish();
}

void Connection::dropStatements()
{
    m_statements.clear();
    ++m_epoch;
    for (DataSet* ds : m_dataSets)
        ds->releaseStatements();
}

void Connection::dropNative()
{
    m_native->statements.clear();
    if (m_native->tr == m_native->reader)
        m_native->tr = 0;
    ISC_STATUS_ARRAY ignored;
    if (m_native->tr) {
        isc_rollback_transaction(ignored, &m_native->tr);
        m_native->tr = 0;
    }
    if (m_native->reader) {
        isc_commit_transaction(ignored, &m_native->reader);
        m_native->reader = 0;
    }
}

void* Connection::nativeAttachment()
{
    return &m_native->db;
}

void* Connection::nativeTransaction()
{
    return &m_native->tr;
}

NativeStatement& Connection::nativeStatement(const QString& sql)
{
    if (!inNativeTransaction())
        throw EDatabaseError(QStringLiteral("A native statement runs only in a read-committed transaction"));
    auto it = m_native->statements.find(sql);
    if (it != m_native->statements.end())
        return *it.value();
    if (m_native->statements.size() >= 256)
        m_native->statements.clear();
    auto s = std::make_shared<NativeStatement>(*this, sql);
    m_native->statements.insert(sql, s);
    return *s;
}

QSqlQuery& Connection::cachedStatement(const QString& sql)
{
    // The driver's statements would run outside the read-committed transaction, and their writes
    // would not be part of it.
    if (inNativeTransaction())
        throw EDatabaseError(QStringLiteral("The driver's statements cannot write in a read-committed "
                                            "transaction: ") +
                             sql);
    checkConnected();
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it.value();
    if (m_statements.size() >= 256) // many column subsets over a long run: start again
        m_statements.clear();
    auto q = withLink([&] {
        auto p = std::make_shared<QSqlQuery>(m_db);
        if (!p->prepare(sql))
            raiseError(sql, engineMessage(p->lastError()));
        return p;
    });
    m_statements.insert(sql, q);
    return *q;
}

QString Connection::engineMessage(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

void Connection::raiseError(const QString& context, const QString& message) const
{
    Q_UNUSED(context);
    checkLinkLoss(message);
    throw EDatabaseError(message);
}

namespace {

// The engine reports a row deleted by the transaction a read-committed statement waited for as a general
// error (isc_random) carrying its internal message 188 of facility 15 ("cannot update erased record"),
// with no code of its own: that message, as the client's message file words it, is the one argument it
// is compared with.
bool isErasedRecord(const ISC_STATUS* status)
{
    if (status[0] != isc_arg_gds || status[1] != isc_random)
        return false;
    if (status[2] != isc_arg_string && status[2] != isc_arg_interpreted)
        return false;
    static const QByteArray message = [] {
        constexpr ISC_STATUS facility = 15, number = 188; // JRD_BUGCHK, msg 188
        const ISC_STATUS code = 0x14000000L | (facility << 16) | number;
        const ISC_STATUS vector[] = {isc_arg_gds, code, isc_arg_end};
        const ISC_STATUS* p = vector;
        char buffer[256] = {};
        return fb_interpret(buffer, sizeof buffer, &p) ? QByteArray(buffer) : QByteArray();
    }();
    return !message.isEmpty() && message == QByteArray(reinterpret_cast<const char*>(status[3]));
}

// A conflict with another transaction over a row: its change or deletion committed meanwhile, or its lock.
bool isRowConflictStatus(const ISC_STATUS* status)
{
    for (const ISC_STATUS* p = status; *p != isc_arg_end; p += (*p == isc_arg_cstring ? 3 : 2))
        if (p[0] == isc_arg_gds && (p[1] == isc_update_conflict || p[1] == isc_deadlock ||
                                    p[1] == isc_lock_conflict || p[1] == isc_record_lock ||
                                    p[1] == isc_concurrent_transaction))
            return true;
    return false;
}

} // namespace

void Connection::raiseStatus(const QString& context, const void* statusVector) const
{
    Q_UNUSED(context);
    const auto* status = static_cast<const ISC_STATUS*>(statusVector);
    const QString message = statusText(status);
    checkLinkLoss(message);
    if (status[0] == isc_arg_gds && status[1] == isc_lock_timeout)
        throw ELockTimeout(message);
    // A write that waited for a transaction deleting its row finds no record once that one commits: the
    // engine says so either way.
    if (isErasedRecord(status) || (status[0] == isc_arg_gds && status[1] == isc_no_cur_rec))
        throw ERowErased(message);
    if (isRowConflictStatus(status))
        throw ERowConflict(message);
    throw EDatabaseError(message);
}

namespace {

void bindAll(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

QVariantList valuesFor(const QStringList& names, const QVariantMap& params)
{
    QHash<QString, QVariant> upper;
    for (auto it = params.begin(); it != params.end(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    QVariantList out;
    for (const QString& n : names) {
        auto it = upper.find(n);
        if (it == upper.end())
            throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(n));
        out << it.value();
    }
    return out;
}

} // namespace

int Connection::execSql(const QString& sql, const QVariantMap& params)
{
    QStringList names;
    const QString parsed = parseSqlParams(sql, &names);
    return executeParsed(sql, parsed, valuesFor(names, params));
}

void Connection::execute(const QString& sql, const QVariantMap& params)
{
    QStringList names;
    const QString parsed = parseSqlParams(sql, &names);
    executeParsed(sql, parsed, valuesFor(names, params), false);
}

int Connection::executeParsed(const QString& sql, const QString& parsed, const QVariantList& values,
                              bool countRows)
{
    checkConnected();
    return withLink([&] { return executeOnce(sql, parsed, values, countRows); });
}

int Connection::executeOnce(const QString& sql, const QString& parsed, const QVariantList& values,
                            bool countRows)
{
    dropRetired();
    const bool ddl = isDdlStatement(parsed);
    if (!ddl && !m_inTransaction)
        return writing([&] { return executeOnce(sql, parsed, values, countRows); });
    if (inNativeTransaction()) {
        if (ddl)
            throw EDatabaseError(QStringLiteral("No DDL in a read-committed transaction: ") + sql);
        NativeStatement& s = nativeStatement(parsed);
        for (int i = 0; i < values.size(); ++i)
            s.bind(i, values[i]);
        s.execute();
        s.finish();
        return countRows ? s.rowsAffected() : -1;
    }
    if (ddl)
        clearMetadataCache(); // prepared statements could hold the table
    // Firebird checks some DDL (a view still in use, say) only at commit, and the driver swallows a
    // failed commit and loses the handle of the still open transaction, which then blocks the same
    // objects until disconnect. So DDL outside a caller's transaction runs through the engine's own
    // interface, in a transaction that is committed, checked and rolled back here.
    if (ddl && !m_inTransaction && values.isEmpty()) {
        executeDdlImmediate(sql, parsed);
        clearMetadataCache();
        afterDurable();
        return 0;
    }
    int rows = 0;
    {
        QSqlQuery q(m_db);
        bool ok = q.prepare(parsed);
        if (ok) {
            bindAll(q, values);
            ok = q.exec();
        }
        if (!ok)
            raiseError(sql, engineMessage(q.lastError()));
        if (!ddl)
            rows = countRows ? q.numRowsAffected() : -1;
    }
    if (ddl)
        clearMetadataCache();
    if (!m_inTransaction)
        afterDurable();
    return rows;
}

QVariant Connection::selectValue(const QString& sql, const QVariantMap& params)
{
    checkConnected();
    return withLink([&] { return selectOnce(sql, params); });
}

QVariant Connection::selectOnce(const QString& sql, const QVariantMap& params)
{
    QStringList names;
    const QString parsed = parseSqlParams(sql, &names);
    if (inNativeTransaction()) {
        NativeStatement& s = nativeStatement(parsed);
        const QVariantList values = valuesFor(names, params);
        for (int i = 0; i < values.size(); ++i)
            s.bind(i, values[i]);
        // One value: its row comes back with the run.
        s.executeOne();
        QVariant v;
        if (s.next()) {
            v = s.value(0);
            if (v.metaType().id() == QMetaType::QString && !v.isNull())
                v = v.toString().trimmed();
        }
        s.finish();
        return v;
    }
    const ReadOnlyReads reads;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(parsed))
        raiseError(sql, engineMessage(q.lastError()));
    bindAll(q, valuesFor(names, params));
    if (!q.exec())
        raiseError(sql, engineMessage(q.lastError()));
    QVariant v;
    if (q.next()) {
        v = q.value(0);
        if (v.metaType().id() == QMetaType::QString && !v.isNull())
            v = v.toString().trimmed();
    } else if (q.lastError().isValid()) {
        // A failure while fetching (a conversion, a division by zero in a computed column) is not
        // an empty result.
        raiseError(sql, engineMessage(q.lastError()));
    }
    return v;
}

QStringList Connection::tableNames()
{
    checkConnected();
    const ReadOnlyReads reads;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RDB$VIEW_BLR IS NULL ORDER BY 1")))
        raiseError(QStringLiteral("tables"), engineMessage(q.lastError()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

QStringList Connection::viewNames()
{
    checkConnected();
    const ReadOnlyReads reads;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RDB$VIEW_BLR IS NOT NULL ORDER BY 1")))
        raiseError(QStringLiteral("views"), engineMessage(q.lastError()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

bool Connection::tableExists(const QString& table)
{
    return tableInfo(table).exists;
}

QList<ColumnInfo> Connection::columns(const QString& table)
{
    return tableInfo(table).columns;
}

const TableInfo& Connection::tableInfo(const QString& table)
{
    checkConnected();
    const QString name = table.trimmed().toUpper();
    auto it = m_tables.find(name);
    if (it != m_tables.end())
        return it.value();

    TableInfo info;
    info.name = name;
    const ReadOnlyReads reads;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, "
        "F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, "
        "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
        "CASE WHEN RF.RDB$DEFAULT_SOURCE IS NOT NULL OR F.RDB$DEFAULT_SOURCE IS NOT NULL THEN 1 ELSE 0 END "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));

    q.bindValue(0, name);
    if (!q.exec())
        raiseError(QStringLiteral("columns"), engineMessage(q.lastError()));
    while (q.next()) {
        info.columns << describeColumn(q.value(0).toString().trimmed(), q.value(1).toInt(),
                                       q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                                       q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt() != 0,
                                       q.value(8).toInt() != 0);
    }
    info.exists = !info.columns.isEmpty();
    q.finish();
    if (info.exists) {
        QSqlQuery v(m_db);
        v.setForwardOnly(true);
        v.prepare(QStringLiteral("SELECT CASE WHEN RDB$VIEW_BLR IS NULL THEN 0 ELSE 1 END FROM RDB$RELATIONS "
                                 "WHERE RDB$RELATION_NAME = ?"));
        v.bindValue(0, name);
        if (v.exec() && v.next())
            info.view = v.value(0).toInt() != 0;
    }
    if (info.exists) {
        QSqlQuery k(m_db);
        k.setForwardOnly(true);
        k.prepare(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                 "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                 "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                 "ORDER BY S.RDB$FIELD_POSITION"));
        k.bindValue(0, name);
        if (!k.exec())
            raiseError(QStringLiteral("primary key"), engineMessage(k.lastError()));
        while (k.next())
            info.primaryKey << k.value(0).toString().trimmed();
    }
    return m_tables.insert(name, info).value();
}

void Connection::clearMetadataCache()
{
    // DDL must not find its table in use: an open cursor keeps a statement and a transaction of the
    // driver on it, so read the rest of every open cursor and release it first. (Cursors opened
    // outside a transaction run in their own and live on across transaction boundaries; those
    // opened inside one are read whole at open.)
    const QList<DataSet*> sets = m_dataSets;
    for (DataSet* ds : sets)
        ds->finishFetching();
    dropRetired(); // the cursors just read to their end among them
    m_tables.clear();
    m_records.clear();
    dropStatements();
    m_native->statements.clear();
    // Changed tables are read afresh by a transaction of their own.
    if (m_native->reader && m_native->tr != m_native->reader) {
        ISC_STATUS_ARRAY ignored;
        isc_commit_transaction(ignored, &m_native->reader);
        m_native->reader = 0;
    }
}

QSqlRecord Connection::resultRecord(const QSqlQuery& q, const QString& sql)
{
    auto it = m_records.constFind(sql);
    if (it != m_records.constEnd())
        return it.value();
    if (m_records.size() >= 512)
        m_records.clear();
    const QSqlRecord rec = q.record();
    m_records.insert(sql, rec);
    return rec;
}

const QSqlRecord* Connection::knownRecord(const QString& sql) const
{
    auto it = m_records.constFind(sql);
    return it != m_records.constEnd() ? &it.value() : nullptr;
}

void Connection::registerDataSet(DataSet* ds)
{
    if (!m_dataSets.contains(ds))
        m_dataSets << ds;
}

void Connection::unregisterDataSet(DataSet* ds)
{
    m_dataSets.removeAll(ds);
}

QString Connection::statusText(const void* statusVector)
{
    const auto* status = static_cast<const ISC_STATUS*>(statusVector);
    QString message;
    char buffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        message += QString::fromUtf8(buffer);
    }
    return message;
}

QByteArray Connection::attachParameters(const QString& user, const QString& password)
{
    const QByteArray name = (user.isEmpty() ? QStringLiteral("SYSDBA") : user).toUtf8().left(255);
    const QByteArray secret = password.toUtf8().left(255);
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(name.size())).append(name);
    if (!secret.isEmpty())
        dpb.append(char(isc_dpb_password)).append(char(secret.size())).append(secret);
    dpb.append(char(isc_dpb_utf8_filename)).append(char(0));
    return dpb;
}

void Connection::executeDdlImmediate(const QString& sql, const QString& parsed)
{
    isc_db_handle handleValue = driverHandle(m_db);
    if (!handleValue)
        throw EDatabaseError(QStringLiteral("No native database handle"));
    isc_db_handle* db = &handleValue;
    const QByteArray text = parsed.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    // The engine's default (snapshot, wait) with the connection's lock timeout: a change of an object that
    // another workstation uses (a view its open list reads) waits for it no longer than a row write does.
    std::vector<char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    if (m_lockTimeout > 0) {
        const quint32 seconds = quint32(m_lockTimeout) + 1; // as startNative: at least the time named
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(char(sizeof(quint32)));
        for (int i = 0; i < int(sizeof(quint32)); ++i)
            tpb.push_back(char((seconds >> (8 * i)) & 0xff));
    }
    if (isc_start_transaction(status, &tr, 1, db, short(tpb.size()), tpb.data()))
        raiseError(sql, statusText(status));
    const bool ran = isc_dsql_execute_immediate(status, db, &tr, 0, text.constData(), 3, nullptr) == 0;
    if (ran && g_beforeDdlCommit)
        g_beforeDdlCommit();
    if (!ran || isc_commit_transaction(status, &tr)) {
        const QString message = statusText(status);
        bool timedOut = false;
        for (const ISC_STATUS* s = status; *s != isc_arg_end; s += (*s == isc_arg_cstring ? 3 : 2))
            if (s[0] == isc_arg_gds && s[1] == isc_lock_timeout)
                timedOut = true;
        ISC_STATUS_ARRAY ignored;
        if (tr)
            isc_rollback_transaction(ignored, &tr);
        if (timedOut)
            throw ELockTimeout(message);
        raiseError(sql, message);
    }
}

void Connection::createDatabase(const QString& path, const QString& user, const QString& password)
{
    // Names go into the statement text (CREATE DATABASE takes no parameters): a quote inside is
    // doubled, so a folder such as "o'brien" is a plain literal and cannot change the statement.
    auto quoted = [](const QString& s) {
        return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) +
               QLatin1Char('\'');
    };
    // The embedded engine needs no password; a server does.
    const QString sql =
        QStringLiteral("CREATE DATABASE %1 USER %2%3 PAGE_SIZE 8192 "
                       "DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK")
            .arg(quoted(path), quoted(user.isEmpty() ? QStringLiteral("SYSDBA") : user),
                 password.isEmpty() ? QString() : QStringLiteral(" PASSWORD ") + quoted(password));
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 3, nullptr)) {
        const QString message = statusText(status);
        throw EDatabaseError(message.isEmpty() ? QStringLiteral("Cannot create database %1").arg(path)
                                               : message);
    }
    isc_detach_database(status, &db);
    afterDurable();
}

void Connection::setPageBuffers(const QString& path, const QString& user, const QString& password, int pages)
{
    const QByteArray file = path.toUtf8();
    QByteArray dpb = attachParameters(user, password);
    dpb.append(char(isc_dpb_set_page_buffers)).append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((quint32(pages) >> (8 * i)) & 0xff));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(file.size()), file.constData(), &db, short(dpb.size()),
                            dpb.constData())) {
        const QString message = statusText(status);
        throw EDatabaseError(message.isEmpty() ? QStringLiteral("Cannot open database %1").arg(path)
                                               : message);
    }
    isc_detach_database(status, &db);
}

namespace {

// Which UTF-16 code units Windows-1250 can store, found once by decoding its 256 bytes: every save
// checks each text it writes, and opening a converter per text cost more than the write itself.
const std::bitset<0x10000>& storableInWin1250()
{
    static const std::bitset<0x10000> table = [] {
        std::bitset<0x10000> t;
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QStringDecoder decoder("windows-1250");
        const QString chars = decoder.decode(all);
        for (QChar c : chars)
            if (c != QChar::ReplacementCharacter)
                t.set(c.unicode());
        return t;
    }();
    return table;
}

} // namespace

QString firstUnstorableCharacter(const QString& text)
{
    const std::bitset<0x10000>& storable = storableInWin1250();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Outside the basic plane nothing is storable: name the whole surrogate pair.
        if (c.isHighSurrogate() && i + 1 < text.size())
            return text.mid(i, 2);
        if (!storable.test(c.unicode()))
            return QString(c);
    }
    return {};
}

// ---- SQL text helpers ----

QString stripSqlTerminator(const QString& sql)
{
    QString s = sql;
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QLatin1Char(';')))
        s.chop(1);
    return s;
}

QString parseSqlParams(const QString& sqlIn, QStringList* names)
{
    const QString sql = stripSqlTerminator(sqlIn);
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier, doubled quote inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || (!sql[i - 1].isLetterOrNumber() && sql[i - 1] != QLatin1Char(':')))) {
            int j = i + 1;
            while (j < n &&
                   (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            if (names)
                *names << sql.mid(i + 1, j - i - 1).toUpper();
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void setBeforeDdlCommitHook(std::function<void()> hook)
{
    g_beforeDdlCommit = std::move(hook);
}

} // namespace k7::db
