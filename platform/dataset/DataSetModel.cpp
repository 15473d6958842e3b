/*
 * Keeps a row and column count copied from the data set, and rowCount() and columnCount() answer
 * from those copies, so the shape views see changes only between Qt's begin and end calls. Signals
 * from the source lead either to a full reset, which copies both counts again, or to an insertion
 * of newly fetched rows. Cell values are not copied: data() reads them from the data set at each
 * call and counts its depth in m_inData, which makes reset() wait while a read is running.
 */
#include "platform/dataset/DataSetModel.h"

#include <QTimer>
#include <QtGlobal>

#include <exception>

namespace k7::db {

DataSetModel::DataSetModel(DataSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source)
{
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, &DataSetModel::reset);
        connect(source, &DataSource::rowsFetched, this, &DataSetModel::rowsFetched);
        connect(source, &DataSource::rowChanged, this, [this](int row) {
            DataSet* ds = dataSet();
            // When the copied counts are out of date, a one-row update could cover cells the data
            // set no longer has, so a mismatch becomes a reset.
            if (!ds || ds->fetchedRowCount() != m_rows || ds->fieldCount() != m_columns) {
                reset();
                return;
            }
            if (row >= 0 && row < m_rows && m_columns > 0)
                emit dataChanged(index(row, 0), index(row, m_columns - 1));
        });
        connect(source, &DataSource::scrolled, this, [this](int row) {
            DataSet* ds = dataSet();
            if (ds && (ds->fetchedRowCount() != m_rows || ds->fieldCount() != m_columns))
                reset();
            emit currentRowChanged(row);
        });
    }
    reset();
}

void DataSetModel::reset()
{
    if (m_inData > 0) {
        // However many resets are asked for during a read, one zero-delay timer is pending; it
        // calls reset() again, which queues anew if a nested event loop runs it inside a read.
        if (!m_resetQueued) {
            m_resetQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_resetQueued = false;
                reset();
            });
        }
        return;
    }
    beginResetModel();
    DataSet* ds = dataSet();
    m_rows = ds ? ds->fetchedRowCount() : 0;
    m_columns = ds ? ds->fieldCount() : 0;
    endResetModel();
}

void DataSetModel::rowsFetched()
{
    DataSet* ds = dataSet();
    const int rows = ds ? ds->fetchedRowCount() : 0;
    if (rows <= m_rows || !ds || ds->fieldCount() != m_columns || m_inData > 0) {
        if (rows != m_rows)
            reset();
        return;
    }
    // With 50 rows known and 80 fetched, rows 50 to 79 are inserted; the last index is inclusive.
    beginInsertRows(QModelIndex(), m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    DataSet* ds = dataSet();
    return !parent.isValid() && ds && ds->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    DataSet* ds = dataSet();
    if (!ds || parent.isValid())
        return;
    try {
        ds->fetchMore(); // the rows come back through rowsFetched
    } catch (const std::exception& e) {
        // Called from the view's event handling, where nothing may escape; the cursor is gone.
        qWarning("%s", e.what());
    }
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    DataSet* ds = dataSet();
    // Bounds come from the data set, not from m_rows and m_columns, which can be too large while a
    // reset is queued.
    if (!ds || !index.isValid() || index.row() >= ds->fetchedRowCount() || index.column() >= ds->fieldCount())
        return QVariant();
    struct InData
    {
        // A depth rather than a flag, so a nested read ending does not unblock reset() for the
        // outer one.
        int& depth;
        explicit InData(int& d) : depth(d) { ++depth; }
        ~InData() { --depth; }
    } inData(m_inData);
    try {
        if (role == Qt::DisplayRole)
            return ds->displayTextAt(index.row(), index.column());
        if (role == Qt::EditRole)
            return ds->valueAt(index.row(), index.column());
    } catch (const std::exception&) {
        return QVariant(); // a row that cannot be read shows empty
    }
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ds->field(index.column())->alignment());
    case Qt::UserRole:
        return index.row() == ds->currentRow() ? 1 : 0;
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    DataSet* ds = dataSet();
    if (role != Qt::DisplayRole || !ds)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < ds->fieldCount() ? ds->field(section)->displayLabel() : QVariant();
    return section + 1;
}

} // namespace k7::db
