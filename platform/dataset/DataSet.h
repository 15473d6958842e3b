#pragma once

// The data-set layer: connections, tables, queries, SQL commands, fields, data sources.
//
// Usage overview
// --------------
//   k7::db::Connection::createDatabase("/tmp/x.fdb", "SYSDBA", pw);   // new file (dialect 3, WIN1250)
//   k7::db::Connection DB("/tmp/x.fdb", "SYSDBA", pw);                // or "server:/path/x.fdb"
//   DB.setAfterConnect([](Connection&) { ... });
//   DB.open();
//
//   k7::db::SqlCommand update_db(&DB);                                // DDL and plain statements
//   update_db.setSql("ALTER TABLE FAKTURY ADD KOL INTEGER"); update_db.execute();
//
//   k7::db::Table Faktury(&DB);                                       // one table, editable
//   Faktury.setTableName("FAKTURY");
//   Faktury.setFieldNames({"NR_FAKTURY", "DATA_WYST", ...});          // optional fixed field list
//   Faktury.setIndexFieldNames("DATA_WYST");                          // optional order
//   Faktury.open();                                                   // connects DB when closed
//   Faktury.append(); Faktury.fieldByName("Nr_faktury")->setAsString("1/2024"); Faktury.post();
//
//   k7::db::Query Q(&DB);                                             // SQL set at run time
//   Q.close(); Q.setSql("SELECT * FROM FAKTURY WHERE NR_FAKTURY = :Nr_faktury");
//   Q.paramByName("NR_FAKTURY")->setAsString(nr); Q.open();
//   for (Q.first(); !Q.eof(); Q.next()) { ... Q.fieldByName("BRUTTO")->asFloat() ... }
//   Q.setSql("DELETE FROM FAKTURY WHERE NR_FAKTURY = :NR"); Q.paramByName("NR")->setValue(nr); Q.execSql();
//
//   { k7::db::TransactionGuard t(DB); ...posts and execs...; t.commit(); }   // else rolled back
//
//   k7::db::DataSource DS_Faktury; DS_Faktury.setDataSet(&Faktury);   // views bind to the source
//   k7::db::DataSetModel model(&DS_Faktury);                          // QAbstractTableModel for grids
//
// Semantics the program relies on
// - Rows are fetched on demand: open() reads a first batch and keeps the cursor; moving past the
//   fetched rows, locate/lookup/findRow of a row not fetched yet and row access (valueAt ...) read more.
//   fetchedRowCount()/canFetchMore()/fetchMore() are for grid models, which grow as rows arrive
//   (DataSource::rowsFetched).
// - A large result need not be read whole to reach its far end: recordCount()/rowCount(), last() and
//   moves far ahead count the rows (SELECT COUNT(*) over the same statement) and from then on the data
//   set holds every position, some of them not read yet (fetchedRowCount() == rowCount()). A row not
//   read yet is read with its block (ROWS a TO b over the same statement) when it is touched: row access,
//   navigation, a view painting it. A prefix locate on the column the statement is ordered by finds its
//   place by counting the rows ordered before the prefix. Whatever needs every row (editing, inserting,
//   deleting, filters, in-memory order, DDL) reads the rest through the cursor first. Rows read later
//   are checked against the rows beside them; when they disagree (the data changed in between) the
//   whole result is read again and the views are reset.
// - A cursor opened outside an explicit transaction runs in a read transaction of its own (a snapshot
//   taken at open: later writes are not read from it) and lives on across startTransaction/commit/
//   rollback. A data set opened inside an explicit transaction reads all its rows at open (its cursor
//   would see that transaction's later writes). DDL through the layer (and clearMetadataCache) first
//   reads the rest of every open cursor of the connection and releases it, so no table is in use.
// - Opening a data set of a closed connection connects it. Closing a connection closes its data sets.
// - Outside a transaction every post/delete/exec commits at once.
// - Field names are matched without regard to case. A data set with a fixed field list exposes only
//   those fields: fieldByName of another column raises EDatabaseError.
// - Navigation while in edit/insert state posts the row first when it was modified, else cancels it.
// - beforePost runs inside post before the row is written; it may change fields and may raise: the
//   post is then aborted and the row stays in edit/insert state. Required fields are checked after it.
// - afterScroll runs after every cursor move (open, first/next/prior/last/moveBy/setRecNo, locate,
//   gotoBookmark, refresh, filter or order change, delete), also inside loops and also when a move
//   could not go further (next at the last row); also after append/insert (after afterInsert). Not after
//   post or cancel. It does not run while a filter predicate evaluates.
// - Rows are written back by their primary key, else by RDB$DB_KEY, else (rows inserted in this
//   session into a keyless table, queries without key columns) by all their old values with ROWS 1.
// - Every Firebird failure is k7::EDatabaseError with the engine's message.
// - Filters are predicates: Q.setFilter([&](DataSet& ds) { return ds.fieldByName("RODZAJ")->asInteger() ==
// kind; });
//   Q.setFiltered(true). Values come from the lambda's captures (never from SQL text); the filter survives
//   close/open and is applied again at each open/refresh. Switching it moves to the first row.
// - Rows read by a data set are its own copy: after a rollback or writes through other objects, call
//   refresh() (or close/open) to see the database again.
// - Values: texts are QString (CHAR columns without their blank padding), NUMERIC is double rounded to the
//   column's decimals, DATE is QDate, TIMESTAMP QDateTime, BLOB QByteArray, text BLOB QString, NULL an
//   invalid QVariant. Assigning a text to a number or date field reads it with the process-wide formats.

#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Param.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCollator;
class QSqlQuery;
class QSqlRecord;
class QTimer;

namespace k7::db {

class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// A position that survives moves, inserts, deletes and (through the row's key) a refresh.
struct Bookmark
{
    quint64 serial = 0; // the row's identity inside this data set
    QVariantList key;   // key values (primary key or db key), used after a refresh
    bool isNull() const { return serial == 0 && key.isEmpty(); }
    bool operator==(const Bookmark& o) const { return serial == o.serial && key == o.key; }
};

// What a data set tells its data sources (and through them the views).
enum class DataEvent {
    Reset,        // opened, closed, refreshed, filter/order changed, rows added or removed: reload all
    RowChanged,   // the values of one row changed (row argument)
    RowsFetched,  // more rows were read from the cursor: appended after the rows fetched before
    Scrolled,     // the current row changed (row argument, -1 none)
    StateChanged, // browse/edit/insert/inactive
};

class DataSet
{
public:
    using Handler = std::function<void(DataSet&)>;
    // Filter predicate: fieldByName(...) inside it reads the candidate row; return true to keep it.
    using FilterFn = std::function<bool(DataSet&)>;

    explicit DataSet(Connection* connection = nullptr);
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    void setConnection(Connection* c); // closes the data set first
    Connection* connection() const { return m_connection; }
    void setName(const QString& n) { m_name = n; } // for messages only
    QString name() const { return m_name; }

    // ---- open / close ----
    // A long list the user types into: once it is open and the program idle, its rows are counted, so
    // that the first key typed finds its place without counting the whole list first.
    void setCountAhead(bool on) { m_countAhead = on; }
    // A pick list read whole each time it opens (sellers, groups, contractors of a new document): outside
    // a transaction it is read by a statement kept prepared in the connection's kept read-only
    // read-committed transaction, which costs the server a run and a fetch instead of a prepare, a start,
    // a run, a fetch and a commit. Every row is read at open, so the list is what was committed when it
    // was read, as with a snapshot. The first open still describes the columns through the driver.
    void setReadWhole(bool on) { m_readWhole = on; }
    bool readWhole() const { return m_readWhole; }
    void open();
    void close(); // cancels a pending edit
    bool isActive() const { return m_state != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    // Reads the rows again; the cursor stays on the same row (by key) when it is still there.
    void refresh();

    // ---- fields ----
    // Fixed field list: only these columns are exposed, in this order. Empty: every column of the result.
    void setFieldNames(const QStringList& names); // the data set must be closed
    QStringList fieldNames() const;               // exposed names (after open: the real names)
    QStringList declaredFieldNames() const { return m_declared; } // the fixed list, empty when none
    bool hasFixedFields() const { return !m_declared.isEmpty(); }
    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int i) const { return m_fields[i].get(); }
    Field* fieldByName(const QString& name) const; // raises EDatabaseError "X: Field 'N' not found"
    Field* findField(const QString& name) const;   // nullptr when missing
    // Declared fields exist before open, so properties (displayFormat, currency, required ...)
    // can be set on them right after setFieldNames.

    // ---- order (in memory for queries, ORDER BY for tables) ----
    // "FIELD1;FIELD2 DESC": sorts the rows by these fields. Empty: the order of the SQL result.
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const { return m_indexFields; }

    // ---- navigation ----
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // returns the distance actually moved
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return fetchedRowCount() == 0; } // the first batch tells
    int recordCount() const { return rowCount(); }
    int recNo() const { return m_cur < 0 ? 0 : m_cur + 1; } // 1-based, 0 when no current row
    void setRecNo(int n);                                   // clamped to 1..recordCount

    // fields: "A" or "A;B"; values: one per field. Exact by default; CaseInsensitive compares text
    // without regard to case (Polish letters too); PartialKey matches a prefix of text values.
    // Found: moves there and returns true. Not found: position unchanged, returns false.
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {})
    {
        return locate(field, QVariantList{value}, options);
    }
    // Finds without moving: the 0-based row, or -1.
    int findRow(const QString& fields, const QVariantList& values, LocateOptions options = {}) const;
    // Value of a field in the row found by locate-style key (like the framework's Lookup); null when none.
    QVariant lookup(const QString& keyFields, const QVariantList& keyValues,
                    const QString& resultField) const;

    // ---- filter ----
    void setFilter(FilterFn predicate); // applies at once when filtered() is on
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    bool hasFilter() const { return bool(m_filter); }

    // ---- bookmarks ----
    Bookmark bookmark() const; // null when there is no current row
    bool bookmarkValid(const Bookmark& b) const;
    void gotoBookmark(const Bookmark& b); // raises EDatabaseError "Record not found" when it is gone

    // ---- editing ----
    DataSetState state() const { return m_state; }
    void append(); // new row at the end
    void insert(); // new row before the current one
    void edit();   // on an empty data set: insert
    void post();   // browse state: nothing to do
    void cancel();
    void remove(); // deletes the current row (the framework's Delete)
    bool isModified() const { return m_modified; }
    bool canModify() const; // false for queries without an update table and for read-only sets
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // ---- deferred writes (see DeferredPosts) ----
    // While deferred, a post of a stored row changes it in memory only (its handlers run as ever); each
    // row so changed is written once, with all its changes since it was read, when the writes end, or
    // before anything that reads the rows again, inserts or deletes. A pass that posts every row more
    // than once then costs one statement per changed row.
    void deferPosts();
    void writeDeferred(); // writes the rows changed and ends the deferring (nested: the outer one writes)
    void dropDeferred();  // ends the deferring without writing: for a caller that reads the rows again

    // ---- events (set and replaced at any time; an empty function removes the handler) ----
    void setBeforePost(Handler h) { m_beforePost = std::move(h); }
    void setAfterPost(Handler h) { m_afterPost = std::move(h); }
    void setAfterInsert(Handler h) { m_afterInsert = std::move(h); }
    void setAfterScroll(Handler h) { m_afterScroll = std::move(h); }
    void setBeforeDelete(Handler h) { m_beforeDelete = std::move(h); }
    void setAfterOpen(Handler h) { m_afterOpen = std::move(h); }
    const Handler& afterScroll() const { return m_afterScroll; }
    const Handler& beforePost() const { return m_beforePost; }

    // ---- views ----
    // While disabled (counted), data sources get no notifications; enabling the last level sends
    // one Reset and one Scrolled.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Row access for grids without moving the cursor. row: 0-based among the visible (filtered) rows,
    // including a row being inserted. A row being edited shows its edit buffer.
    int rowCount() const; // exact: reads the rest of the rows first
    // Rows read so far and whether the cursor has more; fetchMore reads another batch (views).
    int fetchedRowCount() const;
    bool canFetchMore() const { return m_cursor != nullptr && !m_sparse; }
    void fetchMore();
    void fetchAll() const { fetchTo(INT_MAX); }
    int currentRow() const { return m_cur; } // 0-based, -1 none
    QVariant valueAt(int row, int fieldIndex) const;
    // A row the program has just written in its own transaction takes the values it now holds in the
    // database (by field name; names the data set lacks are skipped), without reading the table again.
    // False, and nothing changed, when the data set is not browsing or has no such row.
    bool takeStoredValues(int row, const QVariantMap& values);
    // A row of the update table the program has just stored, with every column of the data set as read
    // back from the table (by name), is shown without reading the table again: it takes the place of the
    // row of its key among the rows read, or joins them where the order puts it, and becomes the current
    // row. newToTable: the key was stored by no row before. False, and nothing changed, where that place
    // cannot be told here, so that the caller reads the rows again: no key, a filter, far rows, an order
    // on texts (the engine's collation decides it), a place after the rows read while more are unread,
    // or a row of the key that may be among those unread.
    bool showStoredRow(const QVariantMap& values, bool newToTable,
                       const std::optional<QVariant>& following = std::nullopt);
    // For an order on one text column, ascending, which the engine's collation decides: the value of that
    // column in the row that follows `values` in the order, as the table holds it now (read on the data
    // set's connection, in its transaction when one runs), null when none follows. Given to
    // showStoredRow, it places the row there. Nothing for any other order.
    std::optional<QVariant> followingKey(const QVariantMap& values) const;
    // Puts the rows read back in the order of the index fields, in memory, after posts changed those
    // fields, as reading them again would. False, and nothing changed, where that order cannot be told
    // here: rows still unread, a filter, far rows, or an order on texts (the engine's collation decides).
    bool reorderRead();
    QString displayTextAt(int row, int fieldIndex) const;
    Bookmark bookmarkAt(int row) const;
    int rowOfBookmark(const Bookmark& b) const; // -1 when gone

    // ---- for the layer ----
    void attachSource(DataSource* s);
    void detachSource(DataSource* s);
    void connectionClosing(); // called by the connection before it disconnects
    // Called by the connection whose link to the server was lost: forgets the dead cursor, keeping the
    // rows read. True when there was one (the connection then refreshes the data set).
    bool dropCursor();
    // Called by the connection before DDL: reads the rest of the rows and releases the cursor.
    void finishFetching() { fetchAll(); }
    // Called by the connection when its prepared statements are dropped (transaction boundary, DDL).
    virtual void releaseStatements() {}

protected:
    // Subclasses provide the SELECT text with its bind values, and the table written back to.
    virtual QString selectSql(QVariantList* bindValues) = 0;
    virtual QString updateTableName() const = 0;
    // Tables are ordered by ORDER BY; queries sort their fetched rows in memory.
    virtual bool sortsInSql() const { return false; }
    void checkInactive(const char* what) const;
    void checkActive() const;
    [[noreturn]] void raise(const QString& message) const;
    // The open data set shows no rows and reads no more, without reading the table again: for a caller
    // about to delete every row of it.
    void showNoRows();

    Connection* m_connection = nullptr;

private:
    friend class Field;

    struct Row
    {
        QVariantList values;
        quint64 serial = 0;
        QString dbKey;      // empty when not known
        bool stored = true; // false for a row being inserted
        bool loaded = true; // false for a position of the result not read yet
    };
    // The parts of the SELECT text that the reads of far rows are built from.
    struct Shape
    {
        bool usable = false;  // a plain SELECT: no FIRST/SKIP/ROWS, UNION, FOR UPDATE
        bool grouped = false; // DISTINCT/GROUP BY/HAVING: counted as a derived table
        QString base;         // the text without its ORDER BY
        QString selectList, tables, where, orderBy;
        int selectListParams = 0; // "?" before FROM
        int tablesParams = 0;     // "?" between FROM and WHERE
    };
    struct Column
    {
        QString name; // upper case
        FieldType type = FieldType::Unknown;
        int size = 0;
        int scale = 0;
        bool fixedChar = false;
        bool writable = false; // a column of the update table
        bool blob = false;
        bool required = false;
    };

    void openCursor();
    void openCursorOnce();
    void releaseCursor() const;
    int readRows(int count) const; // from the cursor; releases it at the end of the result
    template <typename Source> Row decodeRow(const Source& source) const; // a cursor's current row
    void describeColumns(const QSqlRecord& rec);
    bool readWholeAtOnce(const QString& sql, const QVariantList& binds);
    void clearRows() const;
    // Far rows: counting, block reads and the fall-back when the data changed in between.
    bool canCount() const;
    bool ensureCounted() const;          // true: every position is held (counted now or before)
    bool holdPositions(int total) const; // the result has total rows: hold them all, unread
    void loadRow(int raw) const;         // reads the block around a position not read yet
    void readBlock(int from, int to) const;
    bool sameRow(const Row& a, const Row& b) const;
    void rereadAll() const;
    int farThreshold() const;
    int quickPrefixSearch(int column, const QString& prefix, LocateOptions options) const; // -2: not usable
    // The statement's order when it is one column, maybe lower- or upper-cased, ascending: the key as
    // written (without ASC), the function ('L', 'U' or none) and the column as written.
    struct OrderKey
    {
        QString key, column, name; // name: the column's name in upper case
        QChar fn;
    };
    std::optional<OrderKey> singleOrderKey() const;
    void countAhead() const; // the idle count of setCountAhead()
    // The number of rows ordered before a value of the order key (keyed as the order is: fn 'L' lower, 'U'
    // upper); -1 when it cannot be told. Only while every position is held.
    int keyPosition(int column, QChar fn, const QString& key, const QString& keyed, const QString& whereAnd,
                    const QVariantList& binds) const;
    void rememberKeyPosition(const QString& keyed, int pos) const;
    void forgetPrefixes() const
    {
        m_prefixFound = PrefixFound{};
        m_keyPositions.clear();
    }
    QVariantList selectCount(const QString& sql, const QVariantList& binds) const;
    void fetchTo(int count) const; // until count visible rows are fetched or none is left
    int searchRows(const std::function<bool(const Row&, int row)>& match) const; // fetches on demand
    void buildFields();
    void applyOrder();
    void rebuildVisible();
    bool acceptRow(int rowIndex);
    void setCursor(int visibleRow, bool scrolled = true);
    void doAfterScroll();
    void notify(DataEvent e, int row = -1);
    void checkBrowseMode();
    void setState(DataSetState s);
    void startNewRow(int at);
    // Writes `now` over the stored row `stored` (an insert when isNew). checked: the update also reports
    // the row it found in the same statement, instead of asking the engine for the rows affected.
    void writeRow(const Row& stored, const Row& now, bool isNew, bool checked = false);
    void writeStatement(QString sql, const QVariantList& binds, bool isNew, bool checked);
    void writeDeferredRows();
    // The fields of the order (indexFieldNames), each with its column (-1: none of that name).
    struct IndexKey
    {
        QString name;
        int column = -1;
        bool desc = false;
    };
    QList<IndexKey> indexKeys() const;
    // Whether row a goes before row b in the order of keys (texts by coll, by code points without one).
    bool ordersBefore(const Row& a, const Row& b, const QList<IndexKey>& keys, const QCollator* coll) const;
    // The WHERE condition that finds a stored row again: its key, its database key, or all its values.
    QString rowCondition(const Row& target, QVariantList& binds) const;
    QVariant currentValue(int column) const;
    QVariant storedValue(int column) const; // the current row as read, not its edit buffer
    void setCurrentValue(int column, const QVariant& v);
    const Row* currentRowPtr() const;
    Row* rowAtVisible(int row) const;
    int rowIndexOfVisible(int row) const { return m_filteredActive ? m_visible[row] : row; }
    void insertVisibleRow(int pos, Row&& r);
    void eraseVisibleRow(int pos);
    QVariant convertForColumn(const QVariant& v, int column) const;
    void runFilterGuarded();
    QVariantList keyOf(const Row& r) const;
    bool matchRow(const Row& r, const QList<int>& cols, const QVariantList& values, LocateOptions o) const;
    void loadTableInfo();

    QString m_name;
    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    QStringList m_declared;
    QList<Column> m_columns;
    QList<int> m_keyColumns; // columns of the update table's primary key present in the result
    int m_dbKeyColumn = -1;
    mutable std::vector<Row> m_rows;
    mutable std::unique_ptr<QSqlQuery> m_cursor; // open while the result has unread rows
    // Far rows: m_rows holds every position of the result; those from m_headRows on may be unread.
    mutable bool m_sparse = false;
    mutable int m_headRows = 0;         // rows read through the cursor, in order from the first
    mutable bool m_countFailed = false; // the statement cannot be counted: read rows in order only
    mutable bool m_rowsMoved = false;   // rows inserted or deleted here: positions differ from the database
    mutable bool m_seamBroken = false;
    mutable quint64 m_rereads = 0;
    mutable Row m_missing; // stands for a row gone in a re-read (values all NULL)
    QString m_selectText;  // the statement the cursor runs, with its values
    QVariantList m_selectBinds;
    Shape m_shape;
    // The last prefix locate: no row before m_prefixRow begins with m_prefix (none at all when -1), so a
    // longer prefix is looked for from there on.
    struct PrefixFound
    {
        QString prefix;
        int column = -1;
        LocateOptions options;
        int row = -1;
    };
    mutable PrefixFound m_prefixFound;
    // Values of the order key with the number of rows ordered before them, as counted: later counts start
    // from the nearest one.
    mutable std::vector<std::pair<QString, int>> m_keyPositions;
    std::vector<double> m_factor; // per column: 10^scale of NUMERIC columns, else 0
    std::vector<int> m_visible;   // row indices in view order when filtered
    bool m_filteredActive = false;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    mutable quint64 m_nextSerial = 1;
    Row m_buffer;         // edit/insert buffer
    int m_insertRow = -1; // visible position of the row being inserted
    int m_prevCur = -1;   // position before append/insert, for cancel
    std::vector<std::unique_ptr<Field>>
        m_retired; // fields whose column left the result: kept, never dangling
    bool m_modified = false;
    const Row* m_filterRow = nullptr;
    bool m_filtered = false;
    FilterFn m_filter;
    QString m_indexFields;
    bool m_readOnly = false;
    QString m_updateTable;
    int m_disableCount = 0;
    bool m_pendingReset = false;
    QList<DataSource*> m_sources;
    bool m_countAhead = false;
    bool m_readWhole = false;
    std::unique_ptr<QTimer> m_countTimer;
    int m_deferDepth = 0;
    std::vector<std::pair<quint64, Row>> m_deferred; // serial and the row as stored before its changes

    Handler m_beforePost, m_afterPost, m_afterInsert, m_afterScroll, m_beforeDelete, m_afterOpen;
};

// Posts of a data set deferred for a scope: write() writes the rows changed; a scope left without it
// (a failure) writes nothing, and the caller then reads the rows again.
class DeferredPosts
{
public:
    explicit DeferredPosts(DataSet& ds) : m_ds(ds) { m_ds.deferPosts(); }
    ~DeferredPosts()
    {
        if (!m_done)
            m_ds.dropDeferred();
    }
    DeferredPosts(const DeferredPosts&) = delete;
    DeferredPosts& operator=(const DeferredPosts&) = delete;
    void write()
    {
        m_done = true;
        m_ds.writeDeferred();
    }

private:
    DataSet& m_ds;
    bool m_done = false;
};

} // namespace k7::db

#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
