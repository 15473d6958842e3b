/*
 * Keeps the result of one SELECT in memory over a Firebird connection and lets callers move
 * through it, search, sort, filter and edit it. Opening runs the statement, describes its columns,
 * reads a first batch and then ties fields, order and filter to the rows; the rest comes from the
 * open cursor as it is asked for. A large result can be counted instead, which gives unread slots
 * that are filled by position or by key, and rows that disagree lead to a full re-read. Edits live
 * in a buffer until they are posted, then become INSERT or UPDATE statements found by key.
 * Positions given to callers are visible ones, which differ from positions in the row store only
 * under a filter. Attached sources are told of each change through one notifying method.
 */
#include "platform/dataset/DataSet.h"
#include "platform/dataset/ReadOnlyReads.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace k7::db {

namespace {

// A result column of this name carries the row's database key as text. It is kept in the rows but
// gets no field and is not writable; rowCondition turns to it when no primary key is at hand.
const QString kDbKeyColumn = QStringLiteral("K7$DBKEY");

// Rows read at open and at each further step: a few screens of a grid.
constexpr int kFetchBatch = 256;
constexpr int kFirstBatch = 64; // at open: a first screen of a tall grid, the rest as it is needed

// Firebird SQL type codes as QIBASE reports them in QSqlField::typeID() (null flag cleared).
constexpr int kSqlText = 452;
constexpr int kSqlBlob = 520;

// An inner quote is doubled, so a"b becomes "a""b". A quoted name is matched with its case, so
// callers pass names as the table description or the upper-cased column list holds them.
QString quoteIdent(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The Qt type alone is too coarse, so length, precision and type code refine it: an Int of length
// 2 is a SmallInt, and a Double with precision 2 is a Bcd whose two decimals describeColumns takes
// as its scale.
FieldType typeOfSqlField(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
        return f.length() == 2 ? FieldType::SmallInt : FieldType::Integer;
    case QMetaType::LongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
        return f.precision() > 0 ? FieldType::Bcd : FieldType::Float;
    case QMetaType::QString:
        // Clearing the lowest bit makes nullable and non-nullable codes alike: 521 & ~1 is 520, so
        // a nullable text blob is a Memo too.
        return (f.typeID() & ~1) == kSqlBlob ? FieldType::Memo : FieldType::String;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

// Gives a negative number, zero or a positive one. NULL comes before a value and equals another
// NULL, so a descending order puts NULLs last. Texts go by the collator when there is one, else by
// character code.
int compareValues(const QVariant& a, const QVariant& b, FieldType t, const QCollator* coll)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        return coll ? coll->compare(a.toString(), b.toString()) : a.toString().compare(b.toString());
    case FieldType::Date:
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    case FieldType::DateTime:
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    case FieldType::Time:
        return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Float, Bcd and the types without a case of their own are compared as doubles; what does not
    // convert counts as 0.
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

// A word of the statement outside parentheses, quotes and comments.
struct TopWord
{
    QString word; // upper case
    // Index of the word's first letter in the statement, from which the parts are cut out below.
    int start = 0;
    int params = 0; // "?" anywhere in the text before this word
};

// Splits a SELECT text (positional "?" parameters) into the parts the reads of far rows need.
// Anything unusual leaves the shape unusable: such a statement is only read in order.
template <typename Shape> Shape shapeOf(const QString& sql)
{
    Shape sh;
    QList<TopWord> words;
    // Placeholders are counted inside parentheses too, because values are bound by position. In
    // "SELECT ?, (SELECT x FROM b WHERE y = ?) FROM t WHERE z = ?" the outer FROM has two before
    // it and the whole text has three.
    int depth = 0, params = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Skips a quoted text or name, taking a doubled quote as part of it: in 'it''s' the
            // pair in the middle moves j by two. Without a closing quote the scan ends at the end
            // of the text.
            int j = i + 1;
            while (j < n && !(sql[j] == c && !(j + 1 < n && sql[j + 1] == c)))
                j += sql[j] == c ? 2 : 1;
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = int(sql.indexOf(QLatin1String("*/"), i + 2));
            // A comment that is not closed swallows the rest of the statement.
            i = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth, ++i;
        } else if (c == QLatin1Char(')')) {
            --depth, ++i;
        } else if (c == QLatin1Char('?')) {
            ++params, ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Digits and $ belong to a word, so RDB$DB_KEY is one word and not two.
            int j = i;
            while (j < n &&
                   (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            // Words within parentheses are passed over, so the FROM of a subquery is not taken for
            // that of the statement itself.
            if (depth == 0)
                words << TopWord{sql.mid(i, j - i).toUpper(), i, params};
            i = j;
        } else {
            ++i;
        }
    }
    // Parentheses left open or closed too often show as a depth other than 0.
    if (words.isEmpty() || words[0].word != QLatin1String("SELECT") || depth != 0)
        return sh;
    // These words limit, lock, join or prefix the result, so the parts could not be put together
    // again as a count or a block read. A column called by one of them without quotes, outside
    // parentheses, has the same effect.
    static const QStringList forbidden = {
        QStringLiteral("FIRST"),  QStringLiteral("SKIP"),  QStringLiteral("ROWS"), QStringLiteral("FETCH"),
        QStringLiteral("OFFSET"), QStringLiteral("UNION"), QStringLiteral("FOR"),  QStringLiteral("WITH"),
        QStringLiteral("INTO"),   QStringLiteral("PLAN")};
    int from = -1, where = -1, order = -1;
    for (int w = 0; w < words.size(); ++w) {
        const QString& x = words[w].word;
        if (forbidden.contains(x))
            return sh;
        // With these the number of rows is not that of the tables under the WHERE, so
        // ensureCounted counts the whole statement as a derived table, and the searches by key are
        // not used.
        if (x == QLatin1String("DISTINCT") || x == QLatin1String("GROUP") || x == QLatin1String("HAVING"))
            sh.grouped = true;
        // The first FROM outside parentheses ends the select list; a WHERE counts only after it
        // and before an ORDER BY.
        if (x == QLatin1String("FROM") && from < 0)
            from = w;
        else if (x == QLatin1String("WHERE") && from >= 0 && where < 0 && order < 0)
            where = w;
        else if (x == QLatin1String("ORDER") && w + 1 < words.size() &&
                 words[w + 1].word == QLatin1String("BY"))
            order = w;
    }
    if (from < 0)
        return sh;
    const int orderStart = order >= 0 ? words[order].start : n;
    // The statement up to its ORDER BY, which a count does not need.
    sh.base = sql.left(orderStart).trimmed();
    sh.orderBy = order >= 0 ? sql.mid(words[order + 1].start + 2).trimmed() : QString();
    // The numbers added to the starts are the lengths of the keywords skipped. "SELECT a, b FROM t
    // WHERE c = ? ORDER BY a" gives the list "a, b" (from 6 up to the FROM at 12), the tables "t",
    // the condition "c = ?" and the order "a".
    const int listStart = words[0].start + 6;
    sh.selectList = sql.mid(listStart, words[from].start - listStart).trimmed();
    sh.selectListParams = words[from].params;
    const int tablesEnd = where >= 0 ? words[where].start : orderStart;
    sh.tables = sql.mid(words[from].start + 4, tablesEnd - words[from].start - 4).trimmed();
    // Placeholders between FROM and the next part, such as one in the ON of a join.
    sh.tablesParams = (where >= 0 ? words[where].params : (order >= 0 ? words[order].params : params)) -
                      sh.selectListParams;
    if (where >= 0)
        sh.where = sql.mid(words[where].start + 5, orderStart - words[where].start - 5).trimmed();
    sh.usable = true;
    return sh;
}

} // namespace

DataSet::DataSet(Connection* connection) : m_connection(connection)
{
    if (m_connection)
        m_connection->registerDataSet(this);
}

DataSet::~DataSet()
{
    // The cursor is freed here at once, not handed to the connection as releaseCursor does, and
    // before the set leaves that connection. Deferred rows still pending are not written.
    m_cursor.reset();
    if (m_connection)
        m_connection->unregisterDataSet(this);
    // The loop runs over a copy, so a source that detaches itself when told does not disturb it.
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources)
        s->dataSetDestroyed();
}

void DataSet::setConnection(Connection* c)
{
    if (c == m_connection)
        return;
    // Closed while the old connection is still set, since the cursor is given back to that one. A
    // change of connection thus ends an open edit and leaves the set closed.
    close();
    if (m_connection)
        m_connection->unregisterDataSet(this);
    m_connection = c;
    if (m_connection)
        m_connection->registerDataSet(this);
}

// Does not return normally, and callers count on that: the code after a call takes the tested
// condition as met. The connection gets to see the message first. A set named Orders reports
// "Orders: No connection".
void DataSet::raise(const QString& message) const
{
    if (m_connection)
        m_connection->checkLinkLoss(message);
    throw EDatabaseError(m_name.isEmpty() ? message : m_name + QStringLiteral(": ") + message);
}

void DataSet::checkInactive(const char* what) const
{
    if (isActive())
        raise(
            QStringLiteral("Cannot perform this operation on an open dataset (%1)").arg(QLatin1String(what)));
}

void DataSet::checkActive() const
{
    if (!isActive())
        raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---------------------------------------------------------------- open / close

void DataSet::open()
{
    // Opening an open set reads nothing anew; refresh() is there for that.
    if (isActive())
        return;
    if (!m_connection)
        raise(QStringLiteral("No connection"));
    m_connection->checkConnected();
    openCursor();
    // On a first failure here the set must still count as closed, so the state changes only after
    // these steps. They come in this order because the filter reads values through the fields and
    // m_visible holds indexes into the sorted rows.
    try {
        buildFields();
        applyOrder();
        rebuildVisible();
    } catch (...) {
        releaseCursor();
        clearRows();
        throw;
    }
    m_state = DataSetState::Browse;
    m_cur = fetchedRowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = fetchedRowCount() == 0;
    m_modified = false;
    // The views are reset before the handlers run, so a handler that moves or edits finds them on
    // the new rows.
    notify(DataEvent::Reset);
    notify(DataEvent::StateChanged);
    if (m_afterOpen)
        m_afterOpen(*this);
    doAfterScroll();
    if (m_countAhead && m_cursor && !m_sparse) {
        if (!m_countTimer) {
            // A zero timer runs after the paints already queued: the first screen shows first.
            m_countTimer = std::make_unique<QTimer>();
            m_countTimer->setSingleShot(true);
            m_countTimer->setInterval(0);
            // The timer belongs to the set, so it cannot fire after the set is gone; close() stops
            // it as well.
            QObject::connect(m_countTimer.get(), &QTimer::timeout, [this] {
                if (isActive())
                    countAhead();
            });
        }
        m_countTimer->start();
    }
}

void DataSet::close()
{
    if (!isActive())
        return;
    // An edit under way is thrown away here, not posted, unlike in checkBrowseMode().
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    if (m_countTimer)
        m_countTimer->stop();
    m_deferred.clear(); // closed with its connection or to be opened anew: nothing left to write to
    releaseCursor();
    clearRows();
    m_visible.clear();
    m_filteredActive = false;
    m_cur = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    // Sent after the state is Inactive, so a view that asks for rows now is told there are none.
    notify(DataEvent::Reset);
    notify(DataEvent::StateChanged);
}

// Empties an open set without closing it: columns and fields stay, and refresh() reads the rows
// again.
void DataSet::showNoRows()
{
    checkActive();
    // Comes first, since the pending values are looked up among the rows that are cleared below.
    writeDeferredRows();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    releaseCursor();
    clearRows();
    rebuildVisible();
    m_cur = -1;
    m_bof = m_eof = true;
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    doAfterScroll();
}

void DataSet::connectionClosing()
{
    close();
}

// Lets the rest of the result go unread and keeps the rows already held. True means that an open
// set had a live cursor and lost it.
bool DataSet::dropCursor()
{
    if (!m_cursor)
        return false;
    m_cursor.reset();
    return isActive();
}

// A query no longer needed is handed to the connection when there is one. Callers test m_cursor
// afterwards, as an empty pointer means that no more rows will come.
void DataSet::releaseCursor() const
{
    if (!m_cursor)
        return;
    if (m_connection)
        m_connection->retire(std::move(m_cursor));
    else
        m_cursor.reset();
}

// The counting marks describe positions in m_rows, so they must go with the rows. m_visible is
// left to the callers, which clear or rebuild it.
void DataSet::clearRows() const
{
    m_rows.clear();
    forgetPrefixes();
    m_sparse = false;
    m_headRows = 0;
    m_rowsMoved = false;
    m_seamBroken = false;
}

// Can run on an open set, as refresh() and rereadAll() do. The caller then has to put fields,
// order, views and current row right again.
void DataSet::openCursor()
{
    writeDeferredRows(); // rows changed in memory reach the table before it is read again
    // A link to the server found lost is opened again first (a closed connection is not opened here).
    if (m_connection->isConnected() && m_connection->linkLost())
        m_connection->checkConnected();
    m_connection->withLink([this] { openCursorOnce(); });
}

void DataSet::openCursorOnce()
{
    // The driver reads outside the read-committed transaction: the rows would miss what it has written.
    if (m_connection->inNativeTransaction())
        raise(QStringLiteral("A data set cannot be read in a read-committed transaction"));
    // The run starts from nothing: the old cursor goes here and describeColumns clears the rows,
    // so a second run does not add to a half-finished first one.
    releaseCursor();
    QVariantList binds;
    const QString sql = selectSql(&binds);
    // The shape depends on the text alone, so the same statement with other values keeps it, and
    // also keeps the mark that counting it failed.
    if (sql != m_selectText) {
        m_shape = shapeOf<Shape>(sql);
        m_countFailed = false;
    }
    m_selectText = sql;
    m_selectBinds = binds;
    // Reading whole is an option that can decline; the cursor below then does the work.
    if (m_readWhole && !m_connection->inTransaction() && readWholeAtOnce(sql, binds))
        return;
    const ReadOnlyReads reads;
    auto cursor = std::make_unique<QSqlQuery>(m_connection->sqlDatabase());
    QSqlQuery& q = *cursor;
    // The rows are kept in m_rows, so the query needs no cache of its own; it can then be stepped
    // forward only.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(Connection::engineMessage(q.lastError()));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        raise(Connection::engineMessage(q.lastError()));
    // Has to come before the first row is read, as decodeRow goes by m_columns and m_factor. It
    // also clears the rows of the run before, which therefore remain when the prepare or the run
    // fails.
    describeColumns(m_connection->resultRecord(q, sql));
    m_cursor = std::move(cursor);
    // A cursor inside the caller's transaction would see that transaction's later writes (rows
    // inserted through this very data set could come back a second time): read it all now.
    readRows(m_connection->inTransaction() ? INT_MAX : kFirstBatch);
}

// Reads the result to its end in a short read-only transaction and leaves no cursor. Without a
// known record for this text it returns false before touching anything, since the columns must be
// described before a row can be decoded.
bool DataSet::readWholeAtOnce(const QString& sql, const QVariantList& binds)
{
    const QSqlRecord* rec = m_connection->knownRecord(sql);
    if (!rec)
        return false;
    describeColumns(*rec);
    TransactionGuard reads(*m_connection, TransactionGuard::Nesting::Refuse,
                           Connection::Isolation::ReadCommittedReadOnly);
    NativeStatement& s = m_connection->nativeStatement(sql);
    for (int i = 0; i < binds.size(); ++i)
        s.bind(i, binds[i]);
    s.execute();
    // Collected apart and moved into m_rows after the commit, so a failure halfway does not leave
    // a part that looks like the whole result.
    std::vector<Row> rows;
    while (s.next())
        rows.push_back(decodeRow(s));
    reads.commit();
    m_rows = std::move(rows);
    return true;
}

// Takes each column's type and size from the result, then lets the description of the update table
// correct them. A column is writable when that table has one of the same name. For a view or an
// unknown table m_updateTable stays empty, which makes the set read-only.
void DataSet::describeColumns(const QSqlRecord& rec)
{
    const QString table = updateTableName();
    const TableInfo* ti = nullptr;
    if (!table.isEmpty()) {
        const TableInfo& info = m_connection->tableInfo(table);
        if (info.exists && !info.view)
            ti = &info;
    }
    m_updateTable = ti ? ti->name : QString();

    const int n = rec.count();
    m_columns.clear();
    m_keyColumns.clear();
    m_dbKeyColumn = -1;
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        Column c;
        // Upper case here is what lets findField, indexKeys and the key search below compare names
        // directly.
        c.name = f.name().trimmed().toUpper();
        c.type = typeOfSqlField(f);
        c.fixedChar = (f.typeID() & ~1) == kSqlText;
        c.blob = c.type == FieldType::Blob || c.type == FieldType::Memo;
        if (c.type == FieldType::String)
            c.size = f.length() > 0 ? f.length() / 4 : 0; // UTF8 connection: four bytes a character
        if (c.type == FieldType::Bcd)
            c.scale = f.precision();
        // Stays unwritable because the table's description is not consulted for it, so it does not
        // get into an INSERT or a SET list.
        if (c.name == kDbKeyColumn) {
            m_dbKeyColumn = i;
            c.type = FieldType::String;
        } else if (ti) {
            if (const ColumnInfo* ci = ti->column(c.name)) {
                c.writable = true;
                c.fixedChar = ci->fixedChar;
                if (ci->type == FieldType::String)
                    c.size = ci->length;
                if (ci->type == FieldType::Bcd)
                    c.scale = ci->scale;
                if (ci->type == FieldType::Memo)
                    c.type = FieldType::Memo;
                // A column with a default may stay empty, because writeRow leaves NULL columns out
                // of an INSERT and the default then applies.
                c.required = ci->notNull && !ci->hasDefault;
            }
        }
        m_columns << c;
    }
    // The key is used whole or not at all. With a key of two columns and one of them selected,
    // that one could match several rows, so the list is emptied and rowCondition falls back on the
    // database key or the values.
    if (ti && !ti->primaryKey.isEmpty()) {
        for (const QString& k : ti->primaryKey) {
            int idx = -1;
            for (int i = 0; i < n; ++i)
                if (m_columns[i].name == k && m_columns[i].writable)
                    idx = i;
            if (idx < 0) {
                m_keyColumns.clear();
                break;
            }
            m_keyColumns << idx;
        }
    }

    // Ten to the power of the scale: 100 for two decimals. A factor of 0 tells decodeRow to leave
    // the column as it is.
    m_factor.assign(n, 0.0);
    for (int i = 0; i < n; ++i)
        if (m_columns[i].type == FieldType::Bcd && m_columns[i].scale > 0)
            m_factor[i] = std::pow(10.0, m_columns[i].scale);

    clearRows();
    // A row of NULLs of the right width, which rowAtVisible hands out when the row asked for has
    // vanished.
    m_missing = Row{};
    m_missing.values = QVariantList(n);
}

// Turns the record the source stands on into a Row; a driver query and a native statement both
// serve, as only value(i) is used. The row gets a new serial, so decoding one record twice gives
// equal values under two serials.
template <typename Source> DataSet::Row DataSet::decodeRow(const Source& q) const
{
    const int n = int(m_columns.size());
    const QList<Column>& columns = m_columns;
    Row r;
    r.values.reserve(n);
    for (int i = 0; i < n; ++i) {
        QVariant v = q.value(i);
        // A NULL of whatever type is stored as the plain empty QVariant, so two reads of the same
        // row compare equal.
        if (v.isNull()) {
            r.values << QVariant();
            continue;
        }
        const Column& c = columns[i];
        switch (c.type) {
        case FieldType::String:
            // CHAR columns come padded to their full length: "AB   " is kept as "AB". Spaces in
            // front stay.
            if (c.fixedChar) {
                QString s = v.toString();
                int len = int(s.size());
                while (len > 0 && s[len - 1] == QLatin1Char(' '))
                    --len;
                s.truncate(len);
                v = s;
            }
            break;
        case FieldType::Memo:
            if (v.metaType().id() == QMetaType::QByteArray)
                v = QString::fromUtf8(v.toByteArray());
            break;
        case FieldType::Bcd:
            // The driver scales NUMERIC through a double; round back to the column's decimals.
            if (m_factor[i] > 0)
                v = std::round(v.toDouble() * m_factor[i]) / m_factor[i];
            break;
        default:
            break;
        }
        r.values << v;
    }
    // The serial is the row's identity while it is held: bookmarks, deferred posts and reorderRead
    // find the row by it wherever it has moved.
    r.serial = m_nextSerial++;
    if (m_dbKeyColumn >= 0)
        r.dbKey = r.values[m_dbKeyColumn].toString();
    return r;
}

// Takes up to count rows from the cursor and returns how many it took. They are appended, or in
// the counted state put into the slots from m_headRows on. It sends no event for them; fetchTo
// does. A broken seam replaces m_rows altogether, so no pointer to a row may be kept across a
// call.
int DataSet::readRows(int count) const
{
    if (!m_cursor)
        return 0;
    QSqlQuery& q = *m_cursor;
    int read = 0;
    while (read < count) {
        if (!q.next()) {
            // Fetched before the release, because q refers to the query that is given away there.
            const QSqlError err = q.lastError();
            releaseCursor();
            if (err.isValid())
                raise(Connection::engineMessage(err));
            // Say 1000 rows were counted and the cursor ends after 990: the last ten slots stand
            // for nothing.
            if (m_sparse && m_headRows < int(m_rows.size()))
                m_seamBroken = true; // fewer rows than counted
            break;
        }
        if (!m_sparse) {
            m_rows.push_back(decodeRow(q));
            ++read;
            continue;
        }
        if (m_headRows >= int(m_rows.size())) {
            m_seamBroken = true; // more rows than counted
            releaseCursor();
            break;
        }
        Row& slot = m_rows[m_headRows];
        // When the two agree the row in the slot stays, and with it the serial that bookmarks may
        // hold.
        if (slot.loaded) {
            // Read before out of order: it must be the very row the cursor gives here.
            const Row r = decodeRow(q);
            if (!sameRow(slot, r)) {
                m_seamBroken = true;
                releaseCursor();
                break;
            }
        } else {
            slot = decodeRow(q);
        }
        ++m_headRows;
        ++read;
    }
    // The last slot being filled does not prove that the result ends there, so one more step is
    // tried.
    if (m_sparse && !m_seamBroken && m_headRows == int(m_rows.size()) && m_cursor) {
        // Every position is read; the cursor has nothing more unless the result grew.
        if (q.next()) {
            m_seamBroken = true;
        } else {
            const QSqlError err = q.lastError();
            if (err.isValid()) {
                releaseCursor();
                raise(Connection::engineMessage(err));
            }
        }
        releaseCursor();
    }
    // Each slot is now filled and agreed with the cursor: from here on this is an ordinary result
    // read to its end.
    if (m_sparse && !m_cursor && !m_seamBroken)
        m_sparse = false;
    // Does not come back here: rereadAll clears the marks first and reads in the plain, uncounted
    // way.
    if (m_seamBroken)
        rereadAll();
    return read;
}

// Makes sure that at least count rows are held, or as many as there are, and tells the views once
// at the end instead of at each batch.
void DataSet::fetchTo(int count) const
{
    if (!m_cursor || fetchedRowCount() >= count)
        return; // in the counted state every position is held: rows are read when touched
    // Filters and in-memory order read every row at once, so rows read here are never filtered.
    int read = 0;
    while (m_cursor && int(m_rows.size()) < count) {
        // Never less than a batch: with 64 rows held and 65 wanted, 256 more are read. The sums
        // are made in 64 bits because count may be INT_MAX.
        const qint64 want = std::max<qint64>(kFetchBatch, qint64(count) - qint64(m_rows.size()));
        read += readRows(int(std::min<qint64>(want, INT_MAX)));
    }
    if (read > 0)
        const_cast<DataSet*>(this)->notify(DataEvent::RowsFetched);
}

void DataSet::fetchMore()
{
    // In the counted state there is nothing to add, as each position already has its slot.
    if (m_cursor && !m_sparse)
        fetchTo(int(m_rows.size()) + kFetchBatch);
}

// The number of positions a caller may use now, not the size of the result: rows still in the
// cursor are missing, while in the counted state unread slots are included. A closed set has none.
int DataSet::fetchedRowCount() const
{
    if (!isActive())
        return 0;
    return m_filteredActive ? int(m_visible.size()) : int(m_rows.size());
}

// Walks the visible rows from the top, reading on when it gets past those held, and returns the
// first match or -1. While a row is being edited its buffer is tested, so the search sees what the
// user sees.
int DataSet::searchRows(const std::function<bool(const Row&, int)>& match) const
{
    for (int row = 0;; ++row) {
        if (row >= fetchedRowCount()) {
            if (!m_cursor)
                return -1;
            fetchTo(row + 1);
            if (row >= fetchedRowCount())
                return -1;
        }
        const Row& r = (row == m_cur && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
                           ? m_buffer
                           : *rowAtVisible(row);
        if (match(r, row))
            return row;
    }
}

// With declared names each must have a column or the open fails, and other columns get no field.
// Without them there is a field for each column but the database key. Fields left over are
// retired, not destroyed, so a pointer kept by a caller stays usable.
void DataSet::buildFields()
{
    // Field objects keep their identity (and properties) across opens.
    auto columnOf = [this](const QString& name) {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name == name && i != m_dbKeyColumn)
                return i;
        return -1;
    };
    auto setup = [this](Field* f, int col) {
        const Column& c = m_columns[col];
        f->m_column = col;
        f->m_type = c.type;
        f->m_size = c.size;
        f->m_scale = c.scale;
        f->m_fixedChar = c.fixedChar;
        // A setting made by the user outlives each new open; otherwise the table decides.
        if (!f->m_requiredSetByUser)
            f->m_required = c.required;
    };
    if (!m_declared.isEmpty()) {
        for (auto& f : m_fields) {
            const int col = columnOf(f->m_name);
            if (col < 0)
                raise(QStringLiteral("Field '%1' not found").arg(f->m_name));
            setup(f.get(), col);
        }
        return;
    }
    std::vector<std::unique_ptr<Field>> next;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (i == m_dbKeyColumn)
            continue;
        std::unique_ptr<Field> f;
        // A field taken over leaves an empty pointer behind, hence the test of old. A second
        // column of the same name finds none left and gets a new field.
        for (auto& old : m_fields)
            if (old && old->m_name == m_columns[i].name) {
                f = std::move(old);
                break;
            }
        if (!f)
            f = std::make_unique<Field>(this, m_columns[i].name);
        f->m_index = int(next.size());
        setup(f.get(), i);
        next.push_back(std::move(f));
    }
    for (auto& old : m_fields)
        if (old) {
            // With column -1 the field reads as empty and cannot be matched to a column of the new
            // result.
            old->m_column = -1;
            m_retired.push_back(std::move(old));
        }
    m_fields = std::move(next);
}

// Works on a closed set, since the columns are tied to the names at the next open. An empty list
// retires the present fields and goes back to building them from the result.
void DataSet::setFieldNames(const QStringList& names)
{
    checkInactive("set fields");
    m_declared.clear();
    for (const QString& n : names)
        m_declared << n.trimmed().toUpper();
    std::vector<std::unique_ptr<Field>> next;
    for (const QString& n : m_declared) {
        std::unique_ptr<Field> f;
        for (auto& old : m_fields)
            if (old && old->m_name == n) {
                f = std::move(old);
                break;
            }
        if (!f)
            f = std::make_unique<Field>(this, n);
        f->m_index = int(next.size());
        next.push_back(std::move(f));
    }
    for (auto& old : m_fields)
        if (old) {
            old->m_column = -1;
            m_retired.push_back(std::move(old));
        }
    m_fields = std::move(next);
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields)
        out << f->fieldName();
    return out;
}

Field* DataSet::findField(const QString& name) const
{
    // Names are stored in upper case and mostly asked for so: that look-up allocates nothing.
    for (const auto& f : m_fields)
        if (f->m_name == name)
            return f.get();
    // The slower second pass accepts blanks around the name and other case, as in " name " for
    // NAME.
    const QStringView wanted = QStringView(name).trimmed();
    for (const auto& f : m_fields)
        if (wanted.compare(f->m_name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        raise(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

// ---------------------------------------------------------------- order and filter

void DataSet::setIndexFieldNames(const QString& fields)
{
    if (fields == m_indexFields)
        return;
    m_indexFields = fields;
    // On a closed set the order is just kept for the next open.
    if (!isActive())
        return;
    // When the statement itself carries the order a new one must be run; otherwise the rows are
    // sorted here, which needs them all.
    if (sortsInSql()) {
        refresh();
        return;
    }
    checkBrowseMode();
    // Taken before the sort, so that the same row is current afterwards, wherever it has gone.
    const Bookmark b = bookmark();
    fetchAll();
    // With the list emptied nothing is sorted, and the rows stay in the order they have.
    applyOrder();
    rebuildVisible();
    const int row = rowOfBookmark(b);
    m_cur = row >= 0 ? row : (rowCount() > 0 ? 0 : -1);
    m_bof = m_cur <= 0;
    m_eof = rowCount() == 0;
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    doAfterScroll();
}

// Reads "name; amount desc" as NAME ascending and AMOUNT descending. A name without a column keeps
// -1, which callers must test before using it as an index.
QList<DataSet::IndexKey> DataSet::indexKeys() const
{
    QList<IndexKey> keys;
    for (const QString& part : m_indexFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        IndexKey k{words.value(0).toUpper(), -1,
                   words.size() > 1 && words[1].toUpper() == QLatin1String("DESC")};
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name == k.name)
                k.column = i;
        keys << k;
    }
    return keys;
}

// Sorts in memory when the statement does not do so. The sort is stable, so rows with equal keys
// stay in the order the engine gave them. Texts follow the Polish collation.
void DataSet::applyOrder()
{
    forgetPrefixes();
    if (sortsInSql() || m_indexFields.trimmed().isEmpty())
        return;
    while (m_cursor) // the order needs every row; the caller resets the views
        readRows(INT_MAX);
    const QList<IndexKey> keys = indexKeys();
    // Checked before the sort, as ordersBefore uses the column numbers without a test.
    for (const IndexKey& k : keys)
        if (k.column < 0)
            raise(QStringLiteral("Field '%1' not found").arg(k.name));
    QCollator coll(QLocale(QLocale::Polish, QLocale::Poland));
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const Row& a, const Row& b) { return ordersBefore(a, b, keys, &coll); });
}

// The first key that differs decides. Rows equal in all keys give false both ways, as the sort
// requires.
bool DataSet::ordersBefore(const Row& a, const Row& b, const QList<IndexKey>& keys,
                           const QCollator* coll) const
{
    for (const IndexKey& k : keys) {
        const int c = compareValues(a.values[k.column], b.values[k.column], m_columns[k.column].type, coll);
        if (c != 0)
            return k.desc ? c > 0 : c < 0;
    }
    return false;
}

void DataSet::setFilter(FilterFn predicate)
{
    m_filter = std::move(predicate);
    if (isActive() && m_filtered)
        runFilterGuarded();
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (isActive())
        runFilterGuarded();
}

// Used when the filter or its switch changes on an open set. The current row becomes the first one
// accepted, not the one it was before.
void DataSet::runFilterGuarded()
{
    checkBrowseMode();
    fetchAll();
    rebuildVisible();
    m_cur = rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = rowCount() == 0;
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    doAfterScroll();
}

// The predicate gets the data set itself, so its fields must read this row instead of the current
// one: m_filterRow does that in currentValue. The guard clears it even when the predicate throws.
bool DataSet::acceptRow(int rowIndex)
{
    struct Guard
    {
        const Row*& slot;
        ~Guard() { slot = nullptr; }
    } guard{m_filterRow};
    m_filterRow = &m_rows[rowIndex];
    return m_filter(*this);
}

// m_visible lists the indexes of accepted rows in rising order. Without an active filter it is
// empty and not used, and visible and stored positions are the same.
void DataSet::rebuildVisible()
{
    forgetPrefixes();
    m_visible.clear();
    m_filteredActive = m_filtered && bool(m_filter);
    if (!m_filteredActive)
        return;
    while (m_cursor) // the filter needs every row; the caller resets the views
        readRows(INT_MAX);
    m_visible.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (acceptRow(i))
            m_visible.push_back(i);
}

// ---------------------------------------------------------------- far rows

bool DataSet::canCount() const
{
    // A count is of use only while the cursor still has rows and positions here are those of the
    // statement. Rows inserted or removed in memory, or a filter, break that tie; inside a
    // transaction a new statement could see other rows than the cursor does.
    return m_cursor && !m_sparse && !m_countFailed && !m_rowsMoved && !m_filteredActive && m_shape.usable &&
           m_state == DataSetState::Browse && m_connection && !m_connection->inTransaction();
}

// Runs on a query of its own, so the open cursor keeps its place. Gives the values of the first
// row, or an empty list when there is none, which callers test by its size or with value(0).
QVariantList DataSet::selectCount(const QString& sql, const QVariantList& binds) const
{
    const ReadOnlyReads reads;
    QSqlQuery q(m_connection->sqlDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(Connection::engineMessage(q.lastError()));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        raise(Connection::engineMessage(q.lastError()));
    QVariantList out;
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i);
    } else if (q.lastError().isValid()) {
        raise(Connection::engineMessage(q.lastError()));
    }
    return out;
}

// Tries to replace reading to the end by a count. True means that each position has a slot, read
// or not; false leaves the rows to be read in order.
bool DataSet::ensureCounted() const
{
    if (m_sparse)
        return true;
    if (!canCount())
        return false;
    QString sql;
    QVariantList binds = m_selectBinds;
    if (m_shape.grouped) {
        sql = QStringLiteral("SELECT COUNT(*) FROM (%1) K7$COUNTED").arg(m_shape.base);
    } else {
        sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_shape.tables;
        if (!m_shape.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_shape.where;
        // The select list is not part of the plain count, so its values must go: with three bound
        // values and one of them in the list, the last two remain. The grouped form keeps the list
        // and hence all values.
        binds = binds.mid(m_shape.selectListParams);
    }
    int total = 0;
    try {
        total = selectCount(sql, binds).value(0).toInt();
    } catch (const EDatabaseError&) {
        m_countFailed = true; // read in order, as a statement the count cannot be built for
        return false;
    }
    return holdPositions(total);
}

// Turns the rows read so far into the head of a counted result. With 64 rows read and a total of
// 1000, m_headRows is 64 and 936 unread slots follow; the cursor stays open and goes on at slot
// 64.
bool DataSet::holdPositions(int total) const
{
    if (total <= int(m_rows.size()))
        return false; // nothing (or less) beyond the rows read: the cursor tells the rest
    m_headRows = int(m_rows.size());
    Row unread;
    unread.loaded = false;
    m_rows.resize(size_t(total), unread);
    m_sparse = true;
    const_cast<DataSet*>(this)->notify(DataEvent::RowsFetched);
    return true;
}

// Gives 512 rows: up to that distance it is the cursor that reads on, beyond it a count or a
// separate block is tried.
int DataSet::farThreshold() const
{
    return 2 * kFetchBatch;
}

// Fills the slot asked for together with others around it. Since the rows before m_headRows are
// all read, an unread slot lies at or after it.
void DataSet::loadRow(int raw) const
{
    if (!m_sparse || raw < 0 || raw >= int(m_rows.size()) || m_rows[raw].loaded)
        return;
    // Near the cursor, and inside a transaction (whose own writes a new statement would see), the
    // cursor reads on.
    if (raw < m_headRows + farThreshold() || m_connection->inTransaction()) {
        // Near the cursor a batch more is taken: with 64 rows read and slot 300 wanted, 300 - 64 +
        // 1 + 256 = 493 rows are read. Far away inside a transaction it reads just up to the slot.
        readRows(raw - m_headRows + 1 + (raw < m_headRows + farThreshold() ? kFetchBatch : 0));
        return;
    }
    const int n = int(m_rows.size());
    // A batch with the wanted row in the middle, pushed back at the end of the result. Of 10000
    // rows, slot 5000 gives 4872 to 5128 and slot 9990 gives 9744 to 10000.
    int a = std::max(m_headRows, std::min(raw - kFetchBatch / 2, n - kFetchBatch));
    int b = std::min(n, a + kFetchBatch);
    // Ends already read are cut off. The wanted slot is unread, so it stays inside.
    while (a < b && m_rows[a].loaded)
        ++a;
    while (b > a && m_rows[b - 1].loaded)
        --b;
    readBlock(a, b);
}

// Reads the slots from "from" up to but not including "to" with the statement's own text, limited
// by position. This holds only as long as each run gives the same order, which the rows at the
// edges are there to check.
void DataSet::readBlock(int from, int to) const
{
    const int n = int(m_rows.size());
    // One row read before and after, where those are held, ties the block to its neighbours.
    const int qa = from > 0 && m_rows[from - 1].loaded ? from - 1 : from;
    const int qb = to < n && m_rows[to].loaded ? to + 1 : to;
    const ReadOnlyReads reads;
    QSqlQuery q(m_connection->sqlDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(m_selectText + QStringLiteral("\nROWS ? TO ?"))) {
        // A statement the engine takes whole but not in blocks: read on in order.
        readRows(to - m_headRows);
        return;
    }
    int i = 0;
    for (; i < m_selectBinds.size(); ++i)
        q.bindValue(i, m_selectBinds[i]);
    // ROWS counts from 1 and includes its end: slots 4872 to 5127 are rows 4873 to 5128.
    q.bindValue(i, qa + 1);
    q.bindValue(i + 1, qb);
    if (!q.exec())
        raise(Connection::engineMessage(q.lastError()));
    bool broken = false;
    for (int pos = qa; pos < qb && !broken; ++pos) {
        if (!q.next()) {
            if (q.lastError().isValid())
                raise(Connection::engineMessage(q.lastError()));
            broken = true; // fewer rows than counted
            break;
        }
        Row& slot = m_rows[pos];
        // A row already held is compared and kept; it is not replaced by the new copy.
        if (slot.loaded) {
            broken = !sameRow(slot, decodeRow(q));
        } else {
            slot = decodeRow(q);
        }
    }
    q.finish();
    if (broken)
        rereadAll();
}

// Serials are left out on purpose, since each decoding gives a new one.
bool DataSet::sameRow(const Row& a, const Row& b) const
{
    return a.values == b.values;
}

void DataSet::rereadAll() const
{
    // The rows read at different times disagree: the data changed in between. Read the whole result
    // again rather than show rows that may be missing or doubled.
    auto* self = const_cast<DataSet*>(this);
    const int oldCur = m_cur;
    QVariantList key;
    // An unread slot has no values to make a key of, so then the old position alone is used.
    if (m_cur >= 0 && m_cur < int(m_rows.size()) && m_rows[m_cur].loaded)
        key = keyOf(m_rows[m_cur]);
    // quickPrefixSearch compares this counter to learn that the rows and positions it worked with
    // are gone.
    ++m_rereads;
    m_seamBroken = false;
    self->openCursor(); // not counted again: the rows are read whole below
    while (m_cursor)
        readRows(INT_MAX);
    const int n = int(m_rows.size());
    int row = -1;
    // The current row is looked for by its key; if it is gone, the same position is taken, held
    // within the new number of rows.
    if (!key.isEmpty())
        for (int r = 0; r < n && row < 0; ++r)
            if (keyOf(m_rows[r]) == key)
                row = r;
    if (row < 0)
        row = n == 0 ? -1 : std::clamp(oldCur, 0, n - 1);
    self->m_cur = row;
    self->m_bof = row <= 0;
    self->m_eof = n == 0;
    self->notify(DataEvent::Reset);
    self->notify(DataEvent::Scrolled, m_cur);
}

namespace {

// A rough place of a text in [0, 1] by its first letters in Polish order, for guesses only.
double roughPlace(const QString& text)
{
    // The first four letters are read as digits after the point, in base 50 for these 48
    // characters. "a" is the 14th, giving 14 / 50 = 0.28, and "ab" adds 16 / 2500 to make 0.2864.
    // A character not listed counts as the highest digit.
    static const QString order = QString::fromUtf8(" -.0123456789aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż");
    const double base = double(order.size() + 2);
    double place = 0, scale = 1;
    for (int i = 0; i < 4 && i < text.size(); ++i) {
        const qsizetype r = order.indexOf(text[i].toLower());
        scale /= base;
        place += double(r < 0 ? order.size() + 1 : r + 1) * scale;
    }
    return place;
}

} // namespace

// Notes how many rows are ordered before a key, for use as a starting point by keyPosition. At 64
// entries the oldest makes room.
void DataSet::rememberKeyPosition(const QString& keyed, int pos) const
{
    if (m_keyPositions.size() >= 64)
        m_keyPositions.erase(m_keyPositions.begin());
    m_keyPositions.push_back({keyed, pos});
}

// Returns the number of rows ordered before the key, which is also the position of the first row
// at or after it, or -1 when the count gives nothing. whereAnd must end in WHERE or AND, because
// the condition is put straight behind it.
int DataSet::keyPosition(int column, QChar fn, const QString& key, const QString& keyed,
                         const QString& whereAnd, const QVariantList& binds) const
{
    // The rows ordered before a key are counted from the nearest position known exactly: the first row, the
    // end, or a key counted before. Through an index on the order the engine visits only the rows between.
    // Which one is nearest is guessed from the rows held, compared here; the count does not rely on the
    // guess: it counts the rows between the two keys whichever comes first.
    const int total = int(m_rows.size());
    int estimate = total / 2;
    {
        // The key lies between the last row held ordered before it and the next row held, and between the
        // keys counted before; its place between them is guessed from its first letters.
        QCollator coll(QLocale(QLocale::Polish, QLocale::Poland));
        int lo = 0, hi = total;
        double loPlace = 0, hiPlace = 1;
        // Unread slots are passed over. The walk ends at the first held row not ordered before the
        // key, so lo and hi close in on the gap the key falls into.
        for (int raw = 0; raw < total; ++raw) {
            const Row& r = m_rows[raw];
            if (!r.loaded || column < 0 || column >= r.values.size())
                continue;
            QString v = r.values[column].toString();
            v = fn == u'L' ? v.toLower() : fn == u'U' ? v.toUpper() : v;
            if (coll.compare(v, keyed) >= 0) {
                hi = raw;
                hiPlace = roughPlace(v);
                break;
            }
            lo = raw + 1;
            loPlace = roughPlace(v);
        }
        for (const auto& [k, p] : m_keyPositions)
            if (coll.compare(k, keyed) < 0) {
                if (p > lo) {
                    lo = p;
                    loPlace = roughPlace(k);
                }
            } else if (p < hi) {
                hi = p;
                hiPlace = roughPlace(k);
            }
        const double place = roughPlace(keyed);
        // With lo 64 at place 0.28, hi 1000 at place 1 and the key at 0.64, the share is 0.36 /
        // 0.72 = 0.5 and the estimate 64 + 468 = 532. Without a usable span the middle is taken.
        const double share =
            hiPlace > loPlace ? std::clamp((place - loPlace) / (hiPlace - loPlace), 0.0, 1.0) : 0.5;
        estimate = lo + int((hi - lo) * share);
    }
    // Three kinds of start compete by distance. Of 1000 rows with an estimate of 900, the end is
    // 100 away and beats the first row; a key known at 870 is 30 away and beats both.
    int anchorPos = 0;
    QString anchorKey; // empty: the first row
    bool fromEnd = false;
    int distance = estimate;
    if (total - estimate < distance) {
        fromEnd = true;
        distance = total - estimate;
        anchorPos = total;
    }
    for (const auto& [k, p] : m_keyPositions)
        if (std::abs(p - estimate) < distance) {
            distance = std::abs(p - estimate);
            anchorKey = k;
            anchorPos = p;
            fromEnd = false;
        }
    int pos = -1;
    if (anchorKey.isEmpty() && !fromEnd) {
        pos = selectCount(
                  QStringLiteral("SELECT COUNT(*) FROM %1%2(%3) < ?").arg(m_shape.tables, whereAnd, key),
                  binds + QVariantList{keyed})
                  .value(0)
                  .toInt();
    } else if (fromEnd) {
        // Counted from the end: of 1000 rows with 80 at or after the key, 920 come before it.
        pos = total -
              selectCount(
                  QStringLiteral("SELECT COUNT(*) FROM %1%2(%3) >= ?").arg(m_shape.tables, whereAnd, key),
                  binds + QVariantList{keyed})
                  .value(0)
                  .toInt();
    } else {
        // Rows at or after the known key and before this one, or the other way round: one of the two is none.
        const QVariantList c = selectCount(
            QStringLiteral("SELECT COUNT(IIF((%3) < ?, 1, NULL)), COUNT(IIF((%3) >= ?, 1, NULL)) FROM %1%2"
                           "((%3) >= ? AND (%3) < ? OR (%3) >= ? AND (%3) < ?)")
                .arg(m_shape.tables, whereAnd, key),
            QVariantList{keyed, keyed} + binds + QVariantList{anchorKey, keyed, keyed, anchorKey});
        if (c.size() < 2)
            return -1;
        // From a key known at 870, 25 rows up to a later key give 870 + 25 - 0 = 895, and 12 rows
        // back to an earlier one give 870 + 0 - 12 = 858.
        pos = anchorPos + c[0].toInt() - c[1].toInt();
    }
    // A number outside the result shows that the table has changed. It is not remembered, but
    // still returned, for the caller to test.
    if (pos >= 0 && pos <= total)
        rememberKeyPosition(keyed, pos);
    return pos;
}

// Recognises an ORDER BY of one column, plain or within LOWER or UPPER, ascending. "LOWER(t.NAME)
// ASC" gives the key LOWER(t.NAME), the column t.NAME, the name NAME and the letter L. A second
// column or DESC gives nothing, as does a set sorted in memory.
std::optional<DataSet::OrderKey> DataSet::singleOrderKey() const
{
    if (!m_shape.usable || m_shape.grouped || m_shape.orderBy.isEmpty() ||
        (!sortsInSql() && !m_indexFields.trimmed().isEmpty()))
        return std::nullopt; // not in the statement's order
    static const QRegularExpression single(
        QStringLiteral(
            "^(?:(LOWER|UPPER)\\s*\\(\\s*)?((?:\"?[A-Za-z_][A-Za-z0-9_$]*\"?\\s*\\.\\s*)?\"?([A-Za-z_]["
            "A-Za-z0-9_$]*)\"?)\\s*(\\))?\\s*(?:ASC|ASCENDING)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = single.match(m_shape.orderBy);
    // The pattern takes the function and its closing parenthesis as optional each for itself, so
    // here both must be present or both absent.
    if (!m.hasMatch() || m.captured(1).isEmpty() != m.captured(4).isEmpty())
        return std::nullopt;
    static const QRegularExpression ascending(QStringLiteral("\\s+ASC(ENDING)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString fn = m.captured(1).toUpper();
    return OrderKey{QString(m_shape.orderBy).remove(ascending), m.captured(2), m.captured(3).toUpper(),
                    fn.isEmpty() ? QChar() : fn[0]};
}

void DataSet::countAhead() const
{
    // A grouped statement is left to ensureCounted, which counts it when the number is needed.
    if (m_sparse || !m_cursor || !canCount() || m_shape.grouped)
        return;
    // The rows, and where three keys spread over the alphabet stand, in the same pass: the first key typed
    // then counts only the rows between it and the nearest of them.
    const std::optional<OrderKey> k = singleOrderKey();
    QStringList anchors;
    // Only for a key within LOWER or UPPER, where the case of the stored keys is known and the
    // letters can be given in the same one.
    if (k && !k->fn.isNull())
        for (const char* a : {"f", "m", "t"})
            anchors << (k->fn == u'U' ? QString::fromLatin1(a).toUpper() : QString::fromLatin1(a));
    QString sql = QStringLiteral("SELECT COUNT(*)");
    for (int i = 0; i < anchors.size(); ++i)
        sql += QStringLiteral(", COUNT(IIF((%1) < ?, 1, NULL))").arg(k->key);
    sql += QStringLiteral(" FROM ") + m_shape.tables;
    if (!m_shape.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_shape.where;
    // The letters come first because their placeholders stand in the select list, before those of
    // the tables and the condition.
    QVariantList binds;
    for (const QString& a : anchors)
        binds << a;
    binds += m_selectBinds.mid(m_shape.selectListParams);
    QVariantList c;
    try {
        c = selectCount(sql, binds);
    } catch (const EDatabaseError&) {
        return; // the first key counts, and says what fails
    }
    // When the total does not go beyond the rows held there are no slots, and the positions are of
    // no use.
    if (c.size() != anchors.size() + 1 || !holdPositions(c[0].toInt()))
        return;
    for (int i = 0; i < anchors.size(); ++i)
        rememberKeyPosition(anchors[i], c[i + 1].toInt());
}

// Finds the first row whose text begins with the prefix without reading all rows before it. Gives
// the row, -1 when there is none for certain, or -2 when it cannot tell and findRow must search in
// order. The caller makes sure that no filter is active, so stored and visible positions are the
// same.
int DataSet::quickPrefixSearch(int column, const QString& prefix, LocateOptions options) const
{
    const std::optional<OrderKey> order = singleOrderKey();
    if (!order || order->name != m_columns[column].name)
        return -2; // not in the statement's order, or not by this column
    const QList<int> cols{column};
    const QVariantList wanted{prefix};
    auto matches = [&](const Row& r) { return matchRow(r, cols, wanted, options); };
    auto remember = [&](int row) {
        // An undecided -2 is not kept, as it says nothing about longer prefixes.
        if (row >= -1)
            m_prefixFound = PrefixFound{prefix, column, options, row};
        return row;
    };

    // A row beginning with a longer prefix begins with the shorter one: no row before the last one
    // found can begin with it.
    int from = 0;
    const PrefixFound& last = m_prefixFound;
    // When "K" was found at row 120, the search for "Ko" starts there; when "K" was not found,
    // "Ko" cannot be either. Column and options must be the same as before.
    if (last.column == column && last.options == options && !last.prefix.isEmpty() &&
        prefix.startsWith(last.prefix)) {
        if (last.row < 0)
            return -1;
        from = std::min(last.row, int(m_rows.size()));
    }
    // The rows held without a gap from there are looked at first.
    const int held = int(m_rows.size());
    // Stops at the first unread slot, because an earlier match could hide in it.
    for (int raw = from; raw < held && m_rows[raw].loaded; ++raw)
        if (matches(m_rows[raw]))
            return remember(raw);
    // The whole result is held and has just been looked through.
    if (!m_sparse && !m_cursor)
        return remember(-1);

    const QChar fn = order->fn;
    const QString& key = order->key;
    // The prefix is put in the same case as the ORDER BY puts the column, or the two would not
    // compare.
    const QString keyed = fn == u'L' ? prefix.toLower() : fn == u'U' ? prefix.toUpper() : prefix;
    const QString& col = order->column;
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    // The CAST gives the parameter a length for UPPER to work on; it is at least 1, since a
    // VARCHAR needs one.
    const QString starts = ci ? QStringLiteral("UPPER(%1) STARTING WITH UPPER(CAST(? AS VARCHAR(%2)))")
                                    .arg(col)
                                    .arg(std::max<qsizetype>(prefix.size(), 1))
                              : QStringLiteral("%1 STARTING WITH ?").arg(col);
    // Ends so that a further condition can follow at once. The parentheses keep an OR in the
    // statement's own condition from reaching into the added one.
    const QString where = m_shape.where.isEmpty() ? QStringLiteral(" WHERE ")
                                                  : QStringLiteral(" WHERE (%1) AND ").arg(m_shape.where);
    // For the statements that leave out the select list and so must leave out its values.
    const QVariantList binds = m_selectBinds.mid(m_shape.selectListParams);
    const quint64 rereads = m_rereads;
    // The rows from pos on are the rows ordered at or after a key: a block of them is read by that key,
    // which an index on the order serves without passing the rows before.
    auto readFrom = [&](int pos, const QVariant& fromKey, int count) {
        const int n = int(m_rows.size());
        const int end = std::min(n, pos + std::max(count, kFetchBatch));
        // Slots before m_headRows have been read by the cursor, so a position there needs no
        // block.
        if (pos < m_headRows || pos >= end)
            return;
        const int upTo = end < n && m_rows[end].loaded ? end + 1 : end; // tied to the next row read
        const ReadOnlyReads reads;
        QSqlQuery q(m_connection->sqlDatabase());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT %1 FROM %2%3(%4) >= ? ORDER BY %5\nROWS 1 TO ")
                           .arg(m_shape.selectList, m_shape.tables, where, key, m_shape.orderBy) +
                       QString::number(upTo - pos)))
            return; // read by position instead
        int i = 0;
        // This statement does repeat the select list, so here all values are bound, and the key
        // comes after them.
        for (; i < m_selectBinds.size(); ++i)
            q.bindValue(i, m_selectBinds[i]);
        q.bindValue(i, fromKey);
        if (!q.exec())
            raise(Connection::engineMessage(q.lastError()));
        bool broken = false;
        for (int p = pos; p < upTo && !broken; ++p) {
            if (!q.next()) {
                if (q.lastError().isValid())
                    raise(Connection::engineMessage(q.lastError()));
                broken = true;
            } else if (m_rows[p].loaded) {
                broken = !sameRow(m_rows[p], decodeRow(q));
            } else {
                m_rows[p] = decodeRow(q);
            }
        }
        q.finish();
        if (broken)
            rereadAll();
    };
    auto scanFrom = [&](int pos) {
        // One batch is enough of a try: if the prefix does not show up in it, the smallest
        // matching key is asked for below.
        const int end = std::min(int(m_rows.size()), pos + kFetchBatch);
        for (int row = std::max(pos, 0); row < end; ++row) {
            const Row* r = rowAtVisible(row);
            // Loading a row may have read the whole result again, which makes the counted position
            // worthless. The test comes before the row is looked at.
            if (m_rereads != rereads)
                return -2;
            if (matches(*r))
                return row;
        }
        return -1;
    };
    if (!m_sparse && !canCount())
        return -2;
    try {
        // Where the rows ordered at or after the prefix begin. A row beginning with the prefix is ordered at
        // or after it, so none of the rows before may begin with it.
        int pos = -1;
        // The first search on an uncounted set turns it into a counted one by the way.
        if (!m_sparse) {
            // Not counted yet: the count and the position come in the same pass.
            const QVariantList c = selectCount(
                QStringLiteral("SELECT COUNT(*), COUNT(IIF((%1) < ?, 1, NULL)) FROM %2")
                        .arg(key, m_shape.tables) +
                    (m_shape.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_shape.where),
                QVariantList{keyed} + binds);
            if (c.size() < 2 || !holdPositions(c[0].toInt()))
                return -2;
            pos = c[1].toInt();
            rememberKeyPosition(keyed, pos);
        } else {
            pos = keyPosition(column, fn, key, keyed, where, binds);
        }
        if (pos < 0 || pos > int(m_rows.size()))
            return -2; // the table changed since it was counted: look for the row in order
        readFrom(pos, keyed, kFetchBatch);
        int found = m_rereads == rereads ? scanFrom(pos) : -2;
        // A match ends the search here, and so does -2 after a re-read. Only -1 goes on.
        if (found != -1)
            return remember(found);
        // Rows not beginning with the prefix lie between, or no row begins with it: start at the smallest
        // key of those that do.
        const QVariantList least =
            selectCount(QStringLiteral("SELECT MIN(%1) FROM %2%3%4").arg(key, m_shape.tables, where, starts),
                        binds + QVariantList{prefix});
        // No row in the whole table part begins with the prefix, so this -1 is certain and may be
        // remembered.
        if (least.isEmpty() || least[0].isNull())
            return remember(-1);
        const int at = keyPosition(column, fn, key, least[0].toString(), where, binds);
        if (at < 0 || at > int(m_rows.size()))
            return -2;
        readFrom(at, least[0], kFetchBatch);
        found = m_rereads == rereads ? scanFrom(at) : -2;
        // A matching row exists, as its key was just found; not meeting it here therefore means
        // "cannot tell", not "none".
        return found >= 0 ? remember(found) : -2;
    } catch (const EDatabaseError&) {
        // An error after a re-read is passed on, while one from the search's own statements merely
        // gives up the short way.
        if (m_rereads != rereads)
            throw;
        return -2; // the engine cannot compare this prefix (too long, a character of another set)
    }
}

// ---------------------------------------------------------------- rows

int DataSet::rowCount() const
{
    // A count is tried first so that a large result need not be read for its size. Either way each
    // row of the result has a position afterwards.
    if (m_cursor && !m_sparse)
        ensureCounted();
    if (!m_sparse)
        fetchAll();
    return fetchedRowCount();
}

// The pointer is good until m_rows next changes, and reading another row can change it. The
// position must be within fetchedRowCount(), as it is not checked here.
DataSet::Row* DataSet::rowAtVisible(int row) const
{
    const int raw = rowIndexOfVisible(row);
    if (m_sparse && !m_rows[raw].loaded) {
        loadRow(raw);
        if (raw >= int(m_rows.size()))
            return &m_missing; // gone in a re-read; the views are being reset
    }
    return &m_rows[raw];
}

const DataSet::Row* DataSet::currentRowPtr() const
{
    if (m_cur < 0 || m_cur >= fetchedRowCount())
        return nullptr;
    return rowAtVisible(m_cur);
}

// The row goes in front of the one now visible at pos, or to the very end. With m_visible {2, 5}
// and pos 1 the stored index is 5; the old 5 becomes 6 and the list ends as {2, 5, 6}.
void DataSet::insertVisibleRow(int pos, Row&& r)
{
    int raw;
    if (pos < fetchedRowCount())
        raw = rowIndexOfVisible(pos);
    else
        raw = int(m_rows.size());
    m_rows.insert(m_rows.begin() + raw, std::move(r));
    // From now on positions here are not those of the statement, which canCount must know.
    m_rowsMoved = true;
    forgetPrefixes();
    if (m_filteredActive) {
        for (int& v : m_visible)
            if (v >= raw)
                ++v;
        m_visible.insert(m_visible.begin() + pos, raw);
    }
}

// The reverse of insertVisibleRow: taking pos 1 out of {2, 5, 6} removes stored row 5 and leaves
// {2, 5}. The entry goes before the others are shifted.
void DataSet::eraseVisibleRow(int pos)
{
    const int raw = rowIndexOfVisible(pos);
    m_rows.erase(m_rows.begin() + raw);
    m_rowsMoved = true;
    forgetPrefixes();
    if (m_filteredActive) {
        m_visible.erase(m_visible.begin() + pos);
        for (int& v : m_visible)
            if (v > raw)
                --v;
    }
}

// The order of the tests matters: a row set for a filter or for displayTextAt comes before the
// edit buffer, and that before the current row.
QVariant DataSet::currentValue(int column) const
{
    if (column < 0)
        return QVariant();
    if (m_filterRow)
        return m_filterRow->values.value(column);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer.values.value(column);
    const Row* r = currentRowPtr();
    return r ? r->values.value(column) : QVariant();
}

// The value before the edit. A row being inserted has none.
QVariant DataSet::storedValue(int column) const
{
    if (column < 0 || m_state == DataSetState::Insert)
        return QVariant();
    if (m_filterRow)
        return m_filterRow->values.value(column);
    const Row* r = currentRowPtr();
    return r ? r->values.value(column) : QVariant();
}

// Changes the buffer alone; the row in m_rows keeps its old values until post(), which compares
// the two. While m_filterRow is set, writing is refused, so neither a filter nor a display text
// can alter data.
void DataSet::setCurrentValue(int column, const QVariant& v)
{
    if (m_filterRow || (m_state != DataSetState::Edit && m_state != DataSetState::Insert))
        raise(QStringLiteral("Dataset not in edit or insert mode"));
    if (column < 0 || column >= m_buffer.values.size())
        raise(QStringLiteral("Field not found"));
    m_buffer.values[column] = v;
    m_modified = true;
    notify(DataEvent::RowChanged, m_cur);
}

// Reads on as far as the row asked for. A position or field out of range gives an empty value, not
// an error.
QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (row >= 0)
        fetchTo(row + 1);
    if (row < 0 || row >= fetchedRowCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    const int col = m_fields[fieldIndex]->m_column;
    if (col < 0)
        return QVariant();
    if (row == m_cur && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer.values.value(col);
    return rowAtVisible(row)->values.value(col);
}

namespace {
// Types whose order does not depend on a collation, so comparing them here agrees with the
// engine's ORDER BY.
bool orderedByNumbers(FieldType t)
{
    return Field::isNumericType(t) || t == FieldType::Date || t == FieldType::Time ||
           t == FieldType::DateTime;
}
} // namespace

// Sorts the rows in hand by the index fields again, without asking the server. It needs the
// complete, unfiltered result and keys that are not texts; otherwise it changes nothing and
// returns false. The scroll handler is not called, as the current row stays the same one.
bool DataSet::reorderRead()
{
    if (m_state != DataSetState::Browse || m_cursor || m_sparse || m_filteredActive)
        return false;
    const QList<IndexKey> keys = indexKeys();
    if (keys.isEmpty())
        return false;
    for (const IndexKey& k : keys)
        if (k.column < 0 || !orderedByNumbers(m_columns[k.column].type))
            return false;
    const bool onRow = m_cur >= 0 && m_cur < int(m_rows.size());
    // The current row is followed by its serial, since its position changes in the sort.
    const quint64 current = onRow ? m_rows[m_cur].serial : 0;
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const Row& a, const Row& b) { return ordersBefore(a, b, keys, nullptr); });
    forgetPrefixes();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (onRow && m_rows[i].serial == current)
            m_cur = i;
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    return true;
}

// Asks the table for the next value after the given one in the single ascending text key, for
// showStoredRow to place a row by. No value at all means that the question does not apply here; a
// null one is taken there as "nothing follows".
std::optional<QVariant> DataSet::followingKey(const QVariantMap& values) const
{
    if (!m_connection || m_updateTable.isEmpty() || m_keyColumns.isEmpty())
        return std::nullopt;
    const QList<IndexKey> keys = indexKeys();
    if (keys.size() != 1 || keys[0].desc || keys[0].column < 0 ||
        m_columns[keys[0].column].type != FieldType::String)
        return std::nullopt;
    const QString kolumna = m_columns[keys[0].column].name;
    const auto v = values.constFind(kolumna);
    if (v == values.constEnd() || v->isNull())
        return std::nullopt;
    // Compared by the column itself, so by its collation, as the list's ORDER BY does.
    return m_connection->selectValue(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 > :K ORDER BY %1")
                                         .arg(quoteIdent(kolumna), quoteIdent(m_updateTable)),
                                     {{QStringLiteral("K"), *v}});
}

// Shows a row that is already in the table without reading the result again. False means that
// nothing was changed and the row has to be brought in by other means, such as refresh().
bool DataSet::showStoredRow(const QVariantMap& values, bool newToTable,
                            const std::optional<QVariant>& following)
{
    // Deferred rows are found by serial and the row placed here gets a new one, so none may be
    // pending.
    if (m_state != DataSetState::Browse || m_keyColumns.isEmpty() || m_filteredActive || m_sparse ||
        !m_deferred.empty())
        return false;
    Row r;
    r.values = QVariantList(m_columns.size());
    // Each column must be among the values, or the row would show gaps that the table does not
    // have.
    for (int i = 0; i < m_columns.size(); ++i) {
        const auto v = values.constFind(m_columns[i].name);
        if (v == values.constEnd())
            return false;
        r.values[i] = convertForColumn(*v, i);
    }
    const QList<IndexKey> keys = indexKeys();
    // An order on a text is the engine's: the row goes before the one the engine says follows it.
    const bool byFollowing = following.has_value() && keys.size() == 1 && !keys[0].desc &&
                             keys[0].column >= 0 && m_columns[keys[0].column].type == FieldType::String;
    for (const IndexKey& k : keys)
        if (k.column < 0 || (!byFollowing && !orderedByNumbers(m_columns[k.column].type)))
            return false;
    // An earlier copy of the row is looked for by key; it will be taken out, so it is left out
    // when the place is counted.
    const QVariantList key = keyOf(r);
    int same = -1;
    for (int i = 0; i < int(m_rows.size()) && same < 0; ++i)
        if (keyOf(m_rows[i]) == key)
            same = i;
    // A row changed in the table but not held yet would come from the cursor later and be shown
    // twice.
    if (same < 0 && !newToTable && m_cursor)
        return false;
    // After the rows it does not go before: among equal ones, last, as a row stored last.
    const auto before = [&](const Row& a, const Row& b) { return ordersBefore(a, b, keys, nullptr); };
    int at = 0; // among the rows read without the row's old place
    const int others = int(m_rows.size()) - (same >= 0 ? 1 : 0);
    if (byFollowing) {
        at = others; // none follows: last
        if (!following->isNull()) {
            const int col = keys[0].column;
            const QVariant next = convertForColumn(*following, col);
            int found = -1;
            // j counts without the old copy. With A, C, D, F held, C being the old copy and F
            // following, j is 0 at A, 1 at D and 2 at F, so the row goes to position 2 of A, D, F.
            for (int i = 0, j = 0; i < int(m_rows.size()) && found < 0; ++i) {
                if (i == same)
                    continue;
                if (compareValues(m_rows[i].values[col], next, FieldType::String, nullptr) == 0)
                    found = j;
                ++j;
            }
            if (found < 0)
                return false; // the row after it is not among the rows read
            at = found;
        }
    } else {
        // The last row that it does not go before settles the place: a new 20 among 10, 20, 20, 30
        // goes to position 3. Without keys it goes last.
        for (int i = 0, j = 0; i < int(m_rows.size()); ++i) {
            if (i == same)
                continue;
            ++j;
            if (!before(r, m_rows[i]))
                at = j;
        }
    }
    if (m_cursor && at >= others)
        return false; // its place may be among the rows not read yet
    if (same >= 0)
        eraseVisibleRow(same);
    // Bookmarks to the old copy no longer match by serial and find the row by its key.
    r.serial = m_nextSerial++;
    insertVisibleRow(at, std::move(r));
    m_cur = at;
    m_bof = m_cur <= 0;
    m_eof = false;
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    doAfterScroll();
    return true;
}

// Brings a held row up to date with values already stored elsewhere; nothing is written. Names
// without a field are passed over, and the row keeps its place even if a sort key has changed.
bool DataSet::takeStoredValues(int row, const QVariantMap& values)
{
    if (m_state != DataSetState::Browse || row < 0 || row >= fetchedRowCount())
        return false;
    Row* r = rowAtVisible(row);
    if (!r || !r->loaded)
        return false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Field* f = findField(it.key());
        if (!f || f->m_column < 0 || f->m_column >= r->values.size())
            continue;
        r->values[f->m_column] = convertForColumn(it.value(), f->m_column);
    }
    notify(DataEvent::RowChanged, row);
    return true;
}

QString DataSet::displayTextAt(int row, int fieldIndex) const
{
    if (row >= 0)
        fetchTo(row + 1);
    if (row < 0 || row >= fetchedRowCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    // Field::displayText reads the current row; point it at the wanted one for the call.
    const Row* r = (row == m_cur && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
                       ? &m_buffer
                       : rowAtVisible(row);
    struct Guard
    {
        // The former value is put back, not just cleared, so a call made from within a filter
        // leaves the filter's own row in place.
        const Row*& slot;
        const Row* old;
        ~Guard() { slot = old; }
    } guard{const_cast<DataSet*>(this)->m_filterRow, m_filterRow};
    const_cast<DataSet*>(this)->m_filterRow = r;
    return m_fields[fieldIndex]->displayText();
}

// ---------------------------------------------------------------- navigation

void DataSet::setCursor(int visibleRow, bool scrolled)
{
    // Sends the event even when the row stays the same. Callers set m_bof and m_eof before, since
    // views and handlers may ask for them at once.
    m_cur = visibleRow;
    notify(DataEvent::Scrolled, m_cur);
    if (scrolled)
        doAfterScroll();
}

void DataSet::doAfterScroll()
{
    if (m_afterScroll)
        m_afterScroll(*this);
}

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    // Needs no further reading; the first row is held since the open.
    m_bof = true;
    m_eof = fetchedRowCount() == 0;
    setCursor(fetchedRowCount() > 0 ? 0 : -1);
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    rowCount(); // counts a large result instead of reading it
    // Reading the last row may read everything again and change the number of rows, so n is taken
    // after it.
    if (m_sparse && !m_rows.empty())
        loadRow(int(m_rows.size()) - 1);
    const int n = fetchedRowCount();
    m_eof = true;
    m_bof = n == 0;
    setCursor(n - 1);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

// Returns the signed number of rows really moved. Coming up short sets the flag of that end: with
// 10 rows, moving 5 on from position 7 stops at 9, returns 2 and sets m_eof.
int DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (distance > 0) {
        // The number of rows that must be held, one more than the target's position. The sum is
        // made in 64 bits so that a huge distance does not overflow.
        const int target = int(std::min<qint64>(qint64(m_cur) + distance + 1, INT_MAX));
        // For a long jump a count is tried first, so the rows in between need not be read.
        if (target > fetchedRowCount() + farThreshold())
            ensureCounted();
        fetchTo(target);
    }
    const int n = fetchedRowCount();
    int moved = 0;
    if (n == 0) {
        m_bof = m_eof = true;
    } else if (distance > 0) {
        const int target = int(std::min<qint64>(qint64(m_cur) + distance, n - 1));
        moved = target - m_cur;
        m_bof = false;
        m_eof = moved < distance;
        m_cur = target;
    } else if (distance < 0) {
        const int target = int(std::max<qint64>(qint64(m_cur) + distance, 0));
        moved = target - m_cur;
        m_eof = false;
        // From the first row a step of -1 moves 0, and 0 > -1 sets m_bof.
        m_bof = moved > distance;
        m_cur = target;
    }
    setCursor(m_cur);
    return moved;
}

// Counts from 1. A number beyond either end goes to the nearest row, and an empty set is left
// alone.
void DataSet::setRecNo(int n)
{
    checkActive();
    checkBrowseMode();
    if (n > fetchedRowCount() + farThreshold())
        ensureCounted();
    if (n > 0)
        fetchTo(n);
    const int count = fetchedRowCount();
    if (count == 0)
        return;
    n = std::clamp(n, 1, count);
    m_bof = m_eof = false;
    setCursor(n - 1);
}

// Brings the set out of an edit before it moves or reads. Changes are posted, and an error there
// stops the caller's action; an untouched edit is cancelled, which also takes an untouched new row
// away.
void DataSet::checkBrowseMode()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// ---------------------------------------------------------------- locate

QVariant DataSet::convertForColumn(const QVariant& v, int column) const
{
    // The column's field does the conversion and may throw for a value it cannot take; a column
    // without a field gets the value as it came.
    for (const auto& f : m_fields)
        if (f->m_column == column)
            return f->convertIn(v);
    return v;
}

// values are already in the columns' types (see findRow): texts as QString, NULL for "is NULL".
bool DataSet::matchRow(const Row& r, const QList<int>& cols, const QVariantList& values,
                       LocateOptions o) const
{
    const Qt::CaseSensitivity cs =
        o.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = o.testFlag(LocateOption::PartialKey);
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant& have = r.values[cols[i]];
        const QVariant& want = values[i];
        if (want.isNull()) {
            if (!have.isNull())
                return false;
            continue;
        }
        const FieldType t = m_columns[cols[i]].type;
        if (t == FieldType::String || t == FieldType::Memo) {
            // A NULL text reads as the empty text, as a field's asString does.
            const QString a = have.toString();
            // Reads the text in place instead of copying it for each row. The cast holds only
            // because findRow and quickPrefixSearch put nothing but a QString there for a text
            // column.
            const QString& b = *static_cast<const QString*>(want.constData());
            if (partial ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
            continue;
        }
        // Types other than text must match whole, even when a partial key is asked for.
        if (have.isNull() || compareValues(have, want, t, nullptr) != 0)
            return false;
    }
    return true;
}

// Field names are separated by semicolons and pair up with the values in order. Returns the
// visible row or -1, and does not move to it. An unknown field or a wrong number of values raises
// an error.
int DataSet::findRow(const QString& fields, const QVariantList& values, LocateOptions options) const
{
    if (!isActive())
        return -1;
    QList<int> cols;
    for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Field* f = fieldByName(name);
        cols << f->m_column;
    }
    if (cols.size() != values.size())
        raise(QStringLiteral("Locate: %1 fields, %2 values").arg(cols.size()).arg(values.size()));
    // Convert the searched values once into the columns' types.
    QVariantList wanted;
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant& want = values[i];
        const FieldType t = m_columns[cols[i]].type;
        if (want.isNull()) {
            wanted << QVariant();
        } else if (t == FieldType::String || t == FieldType::Memo) {
            wanted << want.toString();
        } else if (want.metaType().id() == QMetaType::QString && want.toString().trimmed().isEmpty()) {
            wanted << QVariant(); // an empty text finds an empty (NULL) number or date
        } else {
            QVariant w;
            try {
                w = convertForColumn(want, cols[i]);
            } catch (const Exception&) {
                return -1; // not a value of this column: nothing can match
            }
            if (w.isNull())
                return -1;
            wanted << w;
        }
    }
    // The short way applies to one text column with a real prefix on an unfiltered set that is not
    // being edited. On -2 the search in order below takes over.
    if (cols.size() == 1 && options.testFlag(LocateOption::PartialKey) && m_state == DataSetState::Browse &&
        !m_filteredActive && m_columns[cols[0]].type == FieldType::String && !wanted[0].isNull() &&
        !wanted[0].toString().isEmpty()) {
        const int row = quickPrefixSearch(cols[0], wanted[0].toString(), options);
        if (row != -2)
            return row;
    }
    return searchRows([&](const Row& r, int) { return matchRow(r, cols, wanted, options); });
}

// When nothing is found the current row stays, though an edit under way has been posted or
// cancelled by then.
bool DataSet::locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const int row = findRow(fields, values, options);
    if (row < 0)
        return false;
    m_bof = m_eof = false;
    setCursor(row);
    return true;
}

// Reads a value from the matching row and leaves the current row where it is. No match gives an
// empty value.
QVariant DataSet::lookup(const QString& keyFields, const QVariantList& keyValues,
                         const QString& resultField) const
{
    const int row = findRow(keyFields, keyValues, {});
    if (row < 0)
        return QVariant();
    return valueAt(row, fieldByName(resultField)->index());
}

// ---------------------------------------------------------------- bookmarks

QVariantList DataSet::keyOf(const Row& r) const
{
    // The primary key if it was selected whole, else the database key, else nothing. An empty key
    // means that the row cannot be found again after a new read.
    QVariantList key;
    if (!m_keyColumns.isEmpty()) {
        for (int c : m_keyColumns)
            key << r.values[c];
    } else if (!r.dbKey.isEmpty()) {
        key << r.dbKey;
    }
    return key;
}

Bookmark DataSet::bookmark() const
{
    const Row* r = currentRowPtr();
    if (!r)
        return {};
    // The serial finds the row as long as it is held, the key finds it after a re-read has given
    // new serials.
    return Bookmark{r->serial, keyOf(*r)};
}

Bookmark DataSet::bookmarkAt(int row) const
{
    if (row >= 0)
        fetchTo(row + 1);
    if (row < 0 || row >= fetchedRowCount())
        return {};
    const Row* r = rowAtVisible(row);
    return Bookmark{r->serial, keyOf(*r)};
}

// Goes from cheap to dear: first by serial among the rows held, then by key among those read, and
// last by key through the whole result, reading as it goes.
int DataSet::rowOfBookmark(const Bookmark& b) const
{
    if (b.isNull() || !isActive())
        return -1;
    // Serials are given as rows are read, so a bookmark's serial is never among the unread rows.
    const int n = fetchedRowCount();
    if (b.serial != 0)
        for (int row = 0; row < n; ++row) {
            const Row& r = m_rows[rowIndexOfVisible(row)];
            if (r.loaded && r.serial == b.serial)
                return row;
        }
    if (b.key.isEmpty())
        return -1;
    // No filter is active in the counted state, so positions are used directly, and unread slots
    // are not touched yet.
    if (m_sparse)
        for (int row = 0; row < n; ++row)
            if (m_rows[row].loaded && keyOf(m_rows[row]) == b.key)
                return row;
    for (int row = 0;; ++row) {
        if (row >= fetchedRowCount()) {
            if (!m_cursor)
                return -1;
            fetchTo(row + 1);
            if (row >= fetchedRowCount())
                return -1;
        }
        if (keyOf(*rowAtVisible(row)) == b.key)
            return row;
    }
}

bool DataSet::bookmarkValid(const Bookmark& b) const
{
    return rowOfBookmark(b) >= 0;
}

void DataSet::gotoBookmark(const Bookmark& b)
{
    checkActive();
    checkBrowseMode();
    const int row = rowOfBookmark(b);
    if (row < 0)
        raise(QStringLiteral("Record not found"));
    m_bof = m_eof = false;
    setCursor(row);
}

// Runs the statement again and returns to the same row by key, or failing that to the same
// position.
void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    const Bookmark b = bookmark();
    const int oldCur = m_cur;
    openCursor();
    buildFields();
    applyOrder();
    rebuildVisible();
    // Serial 0 leaves out the search by serial, which could not succeed among newly read rows.
    int row = b.key.isEmpty() ? -1 : rowOfBookmark(Bookmark{0, b.key});
    // A first batch may not reach the old position, so as many rows as it needs are read.
    if (row < 0 && oldCur > 0)
        fetchTo(oldCur + 1);
    const int n = fetchedRowCount();
    if (row < 0)
        row = n == 0 ? -1 : std::min(std::max(oldCur, 0), n - 1);
    m_cur = row;
    m_bof = m_cur <= 0;
    m_eof = n == 0;
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    doAfterScroll();
}

// ---------------------------------------------------------------- editing

bool DataSet::canModify() const
{
    // m_updateTable is empty when the set has no table to write to, as describeColumns leaves it
    // for a view.
    return !m_readOnly && !m_updateTable.isEmpty();
}

void DataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    notify(DataEvent::StateChanged);
}

// Puts an empty row at the given visible position and opens it for editing in m_buffer. The row is
// really in m_rows from now on, and cancel() takes it out again.
void DataSet::startNewRow(int at)
{
    checkActive();
    checkBrowseMode();
    if (!canModify())
        raise(QStringLiteral("Cannot modify a read-only dataset"));
    writeDeferredRows();
    if (m_sparse)
        fetchAll(); // rows are inserted among read rows only
    Row r;
    r.values = QVariantList(m_columns.size());
    r.serial = m_nextSerial++;
    r.stored = false;
    // Where cancel() goes back to.
    m_prevCur = m_cur;
    // Clamped after the reading above, which may have changed the number of rows.
    at = std::clamp(at, 0, fetchedRowCount());
    // A copy, so buffer and row share the serial, and bookmarks to the row stay good after the
    // post.
    m_buffer = r;
    insertVisibleRow(at, std::move(r));
    m_insertRow = at;
    m_cur = at;
    m_bof = m_eof = false;
    m_modified = false;
    // Set before the events and the handler, so that fields read the buffer and the handler can
    // fill in first values.
    m_state = DataSetState::Insert;
    notify(DataEvent::Reset);
    notify(DataEvent::StateChanged);
    notify(DataEvent::Scrolled, m_cur);
    if (m_afterInsert)
        m_afterInsert(*this);
    doAfterScroll();
}

void DataSet::append()
{
    checkActive();
    checkBrowseMode();
    startNewRow(rowCount()); // after the last row: every row is read first
}

void DataSet::insert()
{
    checkActive();
    checkBrowseMode();
    startNewRow(m_cur < 0 ? 0 : m_cur);
}

void DataSet::edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // Editing an empty set means entering its first row.
    if (isEmpty()) {
        insert();
        return;
    }
    if (!canModify())
        raise(QStringLiteral("Cannot modify a read-only dataset"));
    if (m_sparse)
        fetchAll(); // an edited row is written back among read rows only
    // The row itself keeps the stored values, which writeRow needs to tell what changed and to
    // find the row.
    m_buffer = *rowAtVisible(m_cur);
    m_modified = false;
    setState(DataSetState::Edit);
}

// A new row is taken out and the former row becomes current again. After an edit only the buffer
// is given up, since the row in m_rows was not touched.
void DataSet::cancel()
{
    if (m_state == DataSetState::Insert) {
        eraseVisibleRow(m_insertRow);
        m_insertRow = -1;
        const int n = fetchedRowCount();
        m_cur = n == 0 ? -1 : std::clamp(m_prevCur, 0, n - 1);
        m_bof = m_cur <= 0;
        m_eof = n == 0;
        m_modified = false;
        m_state = DataSetState::Browse;
        notify(DataEvent::Reset);
        notify(DataEvent::StateChanged);
        notify(DataEvent::Scrolled, m_cur);
    } else if (m_state == DataSetState::Edit) {
        m_modified = false;
        m_state = DataSetState::Browse;
        notify(DataEvent::RowChanged, m_cur);
        notify(DataEvent::StateChanged);
    }
}

// Runs in a fixed order: handler, required fields, writing, and only then the change in memory. An
// error before that leaves the set in its edit with the buffer as it was.
void DataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (m_beforePost)
        m_beforePost(*this);
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return; // the handler cancelled
    // Checked after the handler, which may still have filled in a value.
    for (const auto& f : m_fields)
        if (f->m_required && f->m_column >= 0 && m_buffer.values.value(f->m_column).isNull())
            raise(QStringLiteral("Field '%1' must have a value").arg(f->m_name));
    const bool isNew = m_state == DataSetState::Insert;
    forgetPrefixes(); // a changed row may begin with a prefix looked for before
    Row* target = rowAtVisible(m_cur);
    // While posts are deferred the row as the table has it is noted at its first change only.
    // Later posts of the same row add nothing, so one UPDATE goes from the first state to the
    // last.
    if (!isNew && m_deferDepth > 0 && target->stored) {
        const quint64 serial = target->serial;
        if (std::none_of(m_deferred.begin(), m_deferred.end(),
                         [serial](const auto& d) { return d.first == serial; }))
            m_deferred.emplace_back(serial, *target);
    } else {
        writeRow(*target, m_buffer, isNew);
    }
    // Saved before the buffer overwrites the row. A new row has no known database key, so it is
    // left empty.
    const QString dbKey = target->dbKey;
    *target = m_buffer;
    target->stored = true;
    target->dbKey = isNew ? QString() : dbKey;
    if (m_dbKeyColumn >= 0 && !isNew)
        target->values[m_dbKeyColumn] = dbKey;
    m_insertRow = -1;
    m_modified = false;
    m_state = DataSetState::Browse;
    notify(DataEvent::RowChanged, m_cur);
    notify(DataEvent::StateChanged);
    if (m_afterPost)
        m_afterPost(*this);
}

// Builds the WHERE from the values as stored, not as edited, so a row whose key was changed is
// still found under the old one. The values are added to binds, which already holds those of the
// SET list for an UPDATE.
QString DataSet::rowCondition(const Row& target, QVariantList& binds) const
{
    QStringList where;
    if (!m_keyColumns.isEmpty()) {
        for (int k : m_keyColumns) {
            where << quoteIdent(m_columns[k].name) + QStringLiteral("=?");
            binds << target.values[k];
        }
        return where.join(QStringLiteral(" AND "));
    }
    if (!target.dbKey.isEmpty()) {
        binds << target.dbKey;
        // The key comes as a text in the form of a UUID; turned back into bytes, its first eight
        // are the database key.
        return QStringLiteral("RDB$DB_KEY=CAST(LEFT(CHAR_TO_UUID(?),8) AS CHAR(8) CHARACTER SET OCTETS)");
    }
    // No key at all: the row is the one holding exactly these values; identical rows are
    // interchangeable, so changing any one of them is right.
    for (int i = 0; i < m_columns.size(); ++i) {
        // Blobs and columns not of the table are left out of the comparison.
        if (!m_columns[i].writable || m_columns[i].blob)
            continue;
        if (target.values[i].isNull()) {
            where << quoteIdent(m_columns[i].name) + QStringLiteral(" IS NULL");
        } else {
            where << quoteIdent(m_columns[i].name) + QStringLiteral("=?");
            binds << target.values[i];
        }
    }
    return where.join(QStringLiteral(" AND ")) + QStringLiteral(" ROWS 1");
}

// Calls may be nested. Each is closed by writeDeferred() or dropDeferred(), and only the outermost
// of these does anything to the pending rows.
void DataSet::deferPosts()
{
    ++m_deferDepth;
}

void DataSet::writeDeferred()
{
    // An inner call just counts down; the rows wait for the outer one.
    if (m_deferDepth > 1) {
        --m_deferDepth;
        return;
    }
    m_deferDepth = 0;
    writeDeferredRows();
}

// Forgets what was to be written. The rows in memory keep their posted values until they are read
// again.
void DataSet::dropDeferred()
{
    if (m_deferDepth > 1) {
        --m_deferDepth;
        return;
    }
    m_deferDepth = 0;
    m_deferred.clear();
}

void DataSet::writeDeferredRows()
{
    // Taken first: a failure leaves nothing pending to be written twice.
    const std::vector<std::pair<quint64, Row>> rows = std::move(m_deferred);
    m_deferred.clear();
    // Each row is written as the difference between the stored copy and what is in memory now. One
    // no longer held is passed over, which is why this must run before the rows are cleared or
    // read anew.
    for (const auto& [serial, stored] : rows) {
        const auto now = std::find_if(m_rows.begin(), m_rows.end(),
                                      [serial](const Row& r) { return r.loaded && r.serial == serial; });
        if (now != m_rows.end())
            writeRow(stored, *now, false, true);
    }
}

// Writes one row, given as stored and as it should be. Texts are checked before any SQL is built,
// and an UPDATE names only the columns that differ.
void DataSet::writeRow(const Row& target, const Row& now, bool isNew, bool checked)
{
    Connection& c = *m_connection;
    // A character the file's character set has no place for is refused here, by its field, instead
    // of the engine's "Cannot transliterate" that names neither.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant& v = now.values[i];
        if (!m_columns[i].writable || m_columns[i].blob || v.typeId() != QMetaType::QString)
            continue;
        const QString znak = firstUnstorableCharacter(v.toString());
        if (!znak.isEmpty())
            raise(QStringLiteral("Field '%1': the character \"%2\" cannot be stored in the database")
                      .arg(m_columns[i].name, znak));
    }
    QString sql;
    QVariantList binds;
    if (isNew) {
        const QString table = quoteIdent(m_updateTable);
        QStringList cols, marks;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!m_columns[i].writable || now.values[i].isNull())
                continue; // NULL columns are left out, so their defaults apply
            cols << quoteIdent(m_columns[i].name);
            marks << QStringLiteral("?");
            binds << now.values[i];
        }
        sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        QStringList sets;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!m_columns[i].writable)
                continue;
            const QVariant& a = now.values[i];
            const QVariant& b = target.values[i];
            // Two NULLs count as equal, NULL and a value as different: from NULL to 5 the column
            // is set, from 5 to 5 it is left out.
            if (a.isNull() == b.isNull() && (a.isNull() || a == b))
                continue;
            sets << quoteIdent(m_columns[i].name) + QStringLiteral("=?");
            binds << a;
        }
        if (sets.isEmpty())
            return; // nothing changed: nothing to write
        sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteIdent(m_updateTable), sets.join(QLatin1Char(',')));
    }
    // Added last, so that the values of the condition follow those of the SET list, as their
    // placeholders do.
    if (!isNew)
        sql += QStringLiteral(" WHERE ") + rowCondition(target, binds);
    // Outside the caller's transaction, in one of its own that waits no longer than the lock timeout.
    c.writing([&] { writeStatement(sql, binds, isNew, checked); });
}

// Runs a prepared statement through the native transaction when there is one, else through the
// driver, and raises an error when an UPDATE found no row. An unchecked INSERT counts as found
// without asking.
void DataSet::writeStatement(QString sql, const QVariantList& binds, bool isNew, bool checked)
{
    Connection& c = *m_connection;
    // The row found comes back with the run itself: one round trip instead of two. Only inside a
    // transaction: the driver takes a statement that returns a row for a select, and commits none by itself.
    checked = checked && c.inTransaction();
    if (checked)
        sql += QStringLiteral(" RETURNING RDB$DB_KEY");
    if (c.inNativeTransaction()) {
        // In the read-committed transaction the statement is the attachment's own, prepared once for
        // every transaction to come instead of once in each.
        NativeStatement& n = c.nativeStatement(sql);
        for (int i = 0; i < binds.size(); ++i)
            n.bind(i, binds[i]);
        n.execute();
        // With RETURNING the row itself is the proof; otherwise the number of rows affected tells.
        const bool found = checked ? n.next() && !n.value(0).isNull() : isNew || n.rowsAffected() != 0;
        if (checked)
            n.finish();
        if (!found)
            raise(QStringLiteral(
                "Update failed: the record was not found (changed or deleted by another user)"));
        return;
    }
    QSqlQuery& q = c.cachedStatement(sql);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        raise(Connection::engineMessage(q.lastError()));
    const bool found = checked ? q.next() && !q.value(0).isNull() : isNew || q.numRowsAffected() != 0;
    // The statement is kept for later use, so its open result is ended here.
    if (checked)
        q.finish();
    if (!found)
        raise(QStringLiteral("Update failed: the record was not found (changed or deleted by another user)"));
}

// In an insert this only takes the unsaved row away, and in an edit it drops the changes first.
// Otherwise the row is deleted in the table and, once that has succeeded, in memory.
void DataSet::remove()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    if (isEmpty())
        raise(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!canModify())
        raise(QStringLiteral("Cannot modify a read-only dataset"));
    // The condition below uses the values in memory, so the table must first be brought up to
    // them.
    writeDeferredRows();
    if (m_sparse)
        fetchAll();
    if (m_beforeDelete)
        m_beforeDelete(*this);
    // Taken after the reading and the handler, as both can move the rows in memory.
    Row& target = *rowAtVisible(m_cur);
    QVariantList binds;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE ").arg(quoteIdent(m_updateTable)) + rowCondition(target, binds);
    m_connection->writing([&] {
        if (m_connection->inNativeTransaction()) {
            NativeStatement& n = m_connection->nativeStatement(sql);
            for (int i = 0; i < binds.size(); ++i)
                n.bind(i, binds[i]);
            n.execute();
        } else {
            QSqlQuery& q = m_connection->cachedStatement(sql);
            for (int i = 0; i < binds.size(); ++i)
                q.bindValue(i, binds[i]);
            if (!q.exec())
                raise(Connection::engineMessage(q.lastError()));
        }
    });

    eraseVisibleRow(m_cur);
    fetchTo(m_cur + 1); // the next row takes the deleted one's place
    // Of five rows the last is at 4. With it gone the count is 4 and equals m_cur, so the row
    // before becomes current and m_eof is set.
    const bool wasLast = m_cur == fetchedRowCount();
    const int n = fetchedRowCount();
    if (n == 0) {
        m_cur = -1;
        m_bof = m_eof = true;
    } else {
        m_cur = std::min(m_cur, n - 1);
        m_bof = false;
        m_eof = wasLast;
    }
    notify(DataEvent::Reset);
    notify(DataEvent::Scrolled, m_cur);
    doAfterScroll();
}

// ---------------------------------------------------------------- views

void DataSet::disableControls()
{
    // Calls may be nested; the views hear nothing until as many enableControls() calls have
    // followed. Handlers such as the one after a scroll still run.
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Whatever was held back is made good by one reset and one scroll to the current row.
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        notify(DataEvent::Reset);
        notify(DataEvent::Scrolled, m_cur);
    }
}

void DataSet::notify(DataEvent e, int row)
{
    // The event is not stored, only the fact that there was one.
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    // A copy, so sources may attach or detach while they are being told.
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources)
        s->dataEvent(e, row);
}

void DataSet::attachSource(DataSource* s)
{
    // A source attached twice would get each event twice.
    if (!m_sources.contains(s))
        m_sources << s;
}

void DataSet::detachSource(DataSource* s)
{
    m_sources.removeAll(s);
}

} // namespace k7::db
