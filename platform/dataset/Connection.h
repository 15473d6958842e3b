#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "platform/system/Exception.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QSqlQuery;
class QTimer;
class QSqlError;

namespace k7::db {

class DataSet;
class NativeStatement;

// Kinds of column as the data-set layer sees them.
enum class FieldType {
    Unknown,
    String,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Bcd,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
    Memo
};

// One column of a table as the catalogue describes it.
struct ColumnInfo
{
    QString name; // upper case, as stored in the catalogue
    FieldType type = FieldType::Unknown;
    QString typeName;  // "VARCHAR", "CHAR", "INTEGER", "NUMERIC", "BLOB" ...
    int length = 0;    // characters for text columns, bytes otherwise
    int precision = 0; // NUMERIC/DECIMAL precision
    int scale = 0;     // decimals of NUMERIC/DECIMAL (positive)
    bool notNull = false;
    bool hasDefault = false;
    bool fixedChar = false; // CHAR(n): values come back blank-padded and are trimmed on read
};

// A table's columns in their stored order and its primary key (empty when it has none).
struct TableInfo
{
    QString name;
    QList<ColumnInfo> columns;
    QStringList primaryKey;
    bool exists = false;
    bool view = false;

    const ColumnInfo* column(const QString& name) const; // case-insensitive, nullptr when missing
};

// A database connection: a local file through the embedded engine ("/path/db.fdb") or a server
// database ("server:/path/db.fdb"). The connection character set is UTF8, so the program only sees
// QString; the files themselves are WIN1250.
//
// Transactions: outside startTransaction() every statement and every posted row commits at once; such a
// write runs in a read-committed transaction of its own (see writing()), so that it waits for a row
// another transaction holds no longer than the lock timeout, as a ReadCommitted transaction does.
// Between startTransaction() and commit()/rollback() everything the connection's data sets and
// commands write belongs to that one transaction (a document save: all or nothing); TransactionGuard
// ties one to a scope.
//
// Every Firebird failure is thrown as k7::EDatabaseError carrying the engine's message.
//
// A lost link to a server (it stopped or restarted, the network dropped) is thrown as
// k7::EConnectionLost. The link is opened again by the next statement, without the after-disconnect and
// after-connect handlers, so open data sets and the program's state stay as they are: a statement that
// finds the link lost outside a transaction opens it again and runs once more. One try per action (until
// the event loop is idle again): later statements of the same action fail at once. Inside a transaction
// the transaction is gone with the link; the statement fails, and the link is opened again once the
// caller has ended the transaction.
class Connection
{
public:
    using Handler = std::function<void(Connection&)>;

    Connection();
    explicit Connection(const QString& database, const QString& user = QStringLiteral("SYSDBA"),
                        const QString& password = QString());
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setDatabase(const QString& database); // closes the connection first when it is open
    QString database() const { return m_database; }
    void setUserName(const QString& user) { m_user = user; }
    QString userName() const { return m_user; }
    void setPassword(const QString& password) { m_password = password; }
    QString password() const { return m_password; }

    void open();  // no-op when connected; runs the after-connect handler after a successful connect
    void close(); // closes every data set of the connection, rolls back an open transaction,
                  // then runs the after-disconnect handler
    bool isConnected() const { return m_connected; }
    void setConnected(bool on) { on ? open() : close(); }

    void setAfterConnect(Handler h) { m_afterConnect = std::move(h); }
    void setAfterDisconnect(Handler h) { m_afterDisconnect = std::move(h); }

    // Explicit transaction; startTransaction raises when one is already running. By default ReadCommitted,
    // which waits for another transaction's row no longer than the lock timeout.
    //  - Snapshot: the driver's own, with the lock timeout; every statement of the layer and every data set
    //    of the connection takes part in it, and a row another transaction changed meanwhile is an update
    //    conflict. Only asked for by name, and only for a database no other workstation writes meanwhile (a
    //    local file the embedded engine keeps to this process, a new database being filled): everything
    //    else writes in ReadCommitted, as TransactionGuard does.
    //  - ReadCommitted: one started through the client library (read committed, record version, wait):
    //    a statement that meets a row locked by another transaction waits for it and then goes on with
    //    the row as committed, instead of failing with an update conflict. Native statements, execSql,
    //    selectValue and the writes of data sets take part in it; a data set does not read in it (its
    //    reads are the driver's, outside it, and would miss what it has written).
    //  - ReadCommittedReadOnly: the same for reading only; the engine counts such a transaction as
    //    committed from its start, so one is kept for the connection and serves as each of them: its
    //    start and end cost no round trip, and each statement reads what is committed when it runs.
    enum class Isolation { Snapshot, ReadCommitted, ReadCommittedReadOnly };
    void startTransaction(Isolation isolation = Isolation::ReadCommitted);
    // How long a statement of a ReadCommitted transaction (or a write outside a transaction) waits for a
    // row that another transaction holds before it fails with ELockTimeout (see isLockTimeout);
    // kDefaultLockTimeout until set; 0: without a limit, only when asked for. A wait lasts at least that
    // long and at most a second longer. Taken by the transactions started after it is set.
    static constexpr int kDefaultLockTimeout = 5;
    void setLockTimeout(int seconds) { m_lockTimeout = seconds > 0 ? seconds : 0; }
    int lockTimeout() const { return m_lockTimeout; }
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    bool inNativeTransaction() const;

    // Runs f, which writes through this layer: inside the caller's transaction as it is; outside one, in a
    // read-committed transaction of its own with the lock timeout, committed when f returns and rolled
    // back when it raises.
    template <typename F> auto writing(F&& f) -> decltype(f());
    // The engine still runs transaction id (of any attachment): a statement that waited for its row and
    // failed with an update conflict waited out the lock timeout, rather than meeting a change committed
    // meanwhile. True also when the engine cannot tell.
    bool transactionActive(qint64 id);

    // Runs one statement with named parameters (":NAME" in the text, keys of params matched
    // without regard to case). Returns the number of rows affected (-1 when unknown).
    int execSql(const QString& sql, const QVariantMap& params = {});
    // The same without asking the engine how many rows the statement touched: through a server one round
    // trip less, for a write whose count nobody reads.
    void execute(const QString& sql, const QVariantMap& params = {});
    // Runs a query and returns the first column of its first row (null when no row).
    QVariant selectValue(const QString& sql, const QVariantMap& params = {});

    // Catalogue reads (upper-case names, sorted).
    QStringList tableNames(); // user tables, no views
    QStringList viewNames();
    bool tableExists(const QString& table);
    QList<ColumnInfo> columns(const QString& table);  // empty when the table does not exist
    const TableInfo& tableInfo(const QString& table); // cached until clearMetadataCache()
    // Called after DDL through this layer (so callers rarely need it): forgets column metadata and
    // drops prepared statements, which could hold the changed table.
    void clearMetadataCache();
    // The result description of a select, cached by its text until clearMetadataCache(): the driver
    // reads the catalogue once for every NUMERIC column each time it describes a result.
    QSqlRecord resultRecord(const QSqlQuery& q, const QString& sql);
    const QSqlRecord* knownRecord(const QString& sql) const; // the description already cached, or null

    // CREATE DATABASE through the Firebird C API: dialect 3, DEFAULT CHARACTER SET WIN1250
    // COLLATION PXW_PLK. path may be "server:path". Raises EDatabaseError (also when the file exists).
    static void createDatabase(const QString& path, const QString& user, const QString& password);
    // Writes the size of the engine's page cache for the database into its header (taken when the file
    // is next opened first in a process). Raises EDatabaseError.
    static void setPageBuffers(const QString& path, const QString& user, const QString& password, int pages);
    static constexpr int kPageBuffers = 8192; // 64 MB of 8 kB pages: a list of 100 000 rows and its index

    // For tests that end the process at a chosen point: called after each statement that this layer
    // has made durable (one outside a transaction, a commit, a created database). Empty by default.
    static void setAfterDurableHook(std::function<void()> hook);

    // ---- for the layer itself ----
    QSqlDatabase& sqlDatabase() { return m_db; }
    // A prepared statement kept for reuse (INSERT/UPDATE/DELETE of data sets); dropped when a
    // transaction starts or ends, because a prepared statement remembers its transaction.
    QSqlQuery& cachedStatement(const QString& sql);
    // A statement of the client library kept for this attachment (see NativeStatement); only inside a
    // ReadCommitted transaction. Kept across transactions; dropped with the attachment and after DDL.
    NativeStatement& nativeStatement(const QString& sql);
    // The client library's handles (isc_db_handle*, isc_tr_handle*) of the attachment and of the
    // ReadCommitted transaction, for NativeStatement.
    void* nativeAttachment();
    void* nativeTransaction();
    // Increases at every transaction boundary and reconnect; statements prepared under an older
    // epoch must be prepared again.
    quint64 statementEpoch() const { return m_epoch; }
    // Names the transaction startTransaction() began last: what was read in it holds while inTransaction()
    // and the serial is the same.
    quint64 transactionSerial() const { return m_transactionSerial; }
    // Notes a caller keeps on the running explicit transaction (what it has done in it so far), forgotten
    // once another one starts; outside a transaction nothing is kept and nothing is found.
    void markTransaction(const QString& mark);
    bool transactionMarked(const QString& mark) const;
    // Notes kept for the connection's whole life (what this workstation did), whatever its transactions.
    void markSession(const QString& mark);
    bool sessionMarked(const QString& mark) const;
    // A cursor given up before its last row: the engine takes tens of milliseconds to release a large
    // sorted result, so that is done once the program is idle (the new list is on the screen by then),
    // or at once before anything that wants the connection to itself.
    void retire(std::unique_ptr<QSqlQuery> cursor);
    void dropRetired();
    void registerDataSet(DataSet* ds);
    void unregisterDataSet(DataSet* ds);
    void checkConnected(); // connects when closed; opens a lost link again (see above)
    // The engine's text says the link to the server is gone.
    static bool isLinkLoss(const QString& engineMessage);
    bool linkLost() const { return m_linkLost; }
    // Raises EConnectionLost, and notes the loss, when the engine's text is that of a lost link.
    void checkLinkLoss(const QString& engineMessage) const;
    // Runs f; when the link turns out lost outside a transaction, opens it again and runs f once more.
    template <typename F> auto withLink(F&& f) -> decltype(f());
    // Runs one statement already parsed for positional parameters; gives the rows affected (0 for DDL).
    int executeParsed(const QString& sql, const QString& parsedSql, const QVariantList& values,
                      bool countRows = true);
    [[noreturn]] void raiseError(const QString& context, const QString& engineMessage) const;
    // The same for a failure of the client library, told by the codes of its status vector (ISC_STATUS*):
    // a row another transaction changed, deleted or holds is ERowConflict (ERowErased for a row deleted
    // by the transaction this one waited for), never by the engine's text.
    [[noreturn]] void raiseStatus(const QString& context, const void* status) const;
    static QString engineMessage(const QSqlError& e); // the engine's own text of a failure
    static bool isDdlStatement(const QString& sql);   // CREATE/ALTER/DROP/RECREATE

    // The Firebird client's attachment parameters for a user and password, and the text of a status
    // vector (ISC_STATUS*): for the layer's own uses of the client library.
    static QByteArray attachParameters(const QString& user, const QString& password);
    static QString statusText(const void* status);

private:
    struct Native;
    void startNative(bool readOnly); // the client library's read-committed transaction
    bool endReader();                // ends the kept read-only one as the caller's transaction (see Native)
    bool inKeptReader() const;       // the caller's transaction is the kept read-only one
    void relinkReader();             // relink() from inside it: the caller's transaction goes on in a new one
    void startWrite();               // one for writing(), outside the caller's transactions
    void abandonWrite() noexcept;    // its rollback, when it is still open
    void dropStatements();
    void dropNative(); // the native statements and a native transaction left by a dead link
    void executeDdlImmediate(const QString& sql, const QString& parsedSql);
    int executeOnce(const QString& sql, const QString& parsedSql, const QVariantList& values, bool countRows);
    QVariant selectOnce(const QString& sql, const QVariantMap& params);
    void relink();

    QString m_database;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_connected = false;
    bool m_inTransaction = false;
    int m_lockTimeout = kDefaultLockTimeout;
    quint64 m_epoch = 1;
    quint64 m_transactionSerial = 0;
    QSet<QString> m_transactionMarks;
    QSet<QString> m_sessionMarks;
    quint64 m_marksSerial = 0; // the transaction m_transactionMarks belong to
    Handler m_afterConnect;
    Handler m_afterDisconnect;
    QList<DataSet*> m_dataSets;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QString, TableInfo> m_tables;
    QHash<QString, QSqlRecord> m_records;
    std::vector<std::unique_ptr<QSqlQuery>> m_retired;
    std::unique_ptr<QTimer> m_idle; // a zero timer: runs after the events and paints already queued
    mutable bool m_linkLost = false;
    mutable QString m_linkMessage; // the engine's text of the lost link
    bool m_relinkTried = false;    // this action has tried to open the link again
    bool m_readerLost = false;     // the kept read-only transaction went with a link not opened again
    std::unique_ptr<QTimer> m_actionEnd;
    std::unique_ptr<Native> m_native;
};

template <typename F> auto Connection::withLink(F&& f) -> decltype(f())
{
    // The kept read-only transaction has nothing to lose: a read in it goes on in a new one on the new link.
    const bool reading = inKeptReader();
    const bool mayRetry = !m_relinkTried && (!m_inTransaction || reading);
    try {
        return f();
    } catch (const EDatabaseError&) {
        if (!mayRetry || !m_linkLost || (m_inTransaction && !reading))
            throw;
    }
    if (reading)
        relinkReader();
    else
        relink();
    return f();
}

template <typename F> auto Connection::writing(F&& f) -> decltype(f())
{
    if (m_inTransaction)
        return f();
    // The driver's kept statements are not touched: they take no part in this transaction.
    startWrite();
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            commit();
        } else {
            auto result = f();
            commit();
            return result;
        }
    } catch (...) {
        abandonWrite();
        throw;
    }
}

// Turns ":NAME" parameters into "?" placeholders, outside quoted texts, quoted identifiers and
// comments. names receives the upper-cased name of each placeholder in order (a name may repeat).
// A trailing ";" (and blanks) is removed.
QString parseSqlParams(const QString& sql, QStringList* names);

// The first character of text (a whole code point) that the databases' character set, WIN1250,
// cannot hold; empty when every character can be stored.
QString firstUnstorableCharacter(const QString& text);

// Text of a statement without its trailing ";" and blanks.
QString stripSqlTerminator(const QString& sql);

} // namespace k7::db
