/*
 * Serves a data set as a Qt table: cell values are read on request, while the row count, the
 * column list, the field positions and the row colours are cached here. Signals of the data source
 * keep that cache current, through a full reload when rows or columns no longer match and through
 * single-row or appended-row updates otherwise. Edits travel the other way, from setData into the
 * field of the current row, so a write may first move the data set's cursor. While data is
 * reading, m_inData holds back resets and change signals, because the read can itself make the
 * data set signal.
 */
#include "platform/widgets/DataGridModel.h"

#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"

#include <QFont>
#include <QTimer>

#include <utility>

namespace k7 {

DataGridModel::DataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

db::DataSet* DataGridModel::dataSet() const
{
    // The QPointer turns null by itself when the source is destroyed, so every user of dataSet
    // must expect nullptr.
    return m_source ? m_source->dataSet() : nullptr;
}

void DataGridModel::setDataSource(db::DataSource* source)
{
    // Without this, setting the same source again would deliver each of its signals twice.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        // The destroyed signal comes after QPointers have been cleared, so that reload already
        // finds no data set and empties the table.
        m_connections << connect(source, &db::DataSource::dataSetChanged, this, &DataGridModel::reload)
                      << connect(source, &db::DataSource::rowChanged, this, &DataGridModel::rowChanged)
                      << connect(source, &db::DataSource::rowsFetched, this, &DataGridModel::rowsFetched)
                      << connect(source, &db::DataSource::stateChanged, this, &DataGridModel::stateChanged)
                      << connect(source, &db::DataSource::scrolled, this, &DataGridModel::dataSetScrolled)
                      << connect(source, &QObject::destroyed, this, &DataGridModel::reload);
    }
    reload();
}

void DataGridModel::setColumns(const QList<GridColumn>& columns)
{
    m_listColumns = columns;
    m_hasList = !columns.isEmpty();
    reload();
}

void DataGridModel::setColumn(int index, const GridColumn& column)
{
    if (index < 0 || index >= m_columns.size())
        return;
    if (!m_hasList) {
        // Changing one column of the automatic list fixes the list as it stands.
        m_listColumns = m_columns;
        m_hasList = true;
    }
    // Both lists are written: m_columns is what the view sees now, and the next reload copies
    // m_listColumns over it.
    m_listColumns[index] = column;
    m_columns[index] = column;
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (m_rows > 0)
        emit dataChanged(this->index(0, index), this->index(m_rows - 1, index));
}

int DataGridModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex[column] : -1;
}

void DataGridModel::setBoldTitleColumn(int column)
{
    m_boldTitle = column;
    // The old bold title changes as well as the new one, so the whole header is announced. Without
    // columns the last section would be -1, hence the test.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void DataGridModel::setTitleColor(const QColor& c)
{
    m_titleColor = c;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void DataGridModel::setRowColor(std::function<QColor(int)> fn)
{
    m_rowColor = std::move(fn);
    // Cached colours came from the function before. Only the foreground role is announced, as the
    // cell values are the same.
    m_colorCache.clear();
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1), {Qt::ForegroundRole});
}

// Builds m_columns and, entry for entry beside it, m_fieldIndex, which turns a grid column into a
// field position. A listed column whose field is not found keeps its place with -1 and shows empty
// cells: with fields A, B, C at 0, 1, 2 and a list of C, X, A the positions are 2, -1, 0.
void DataGridModel::resolveColumns()
{
    db::DataSet* ds = dataSet();
    const bool active = ds && ds->isActive();
    if (m_hasList) {
        m_columns = m_listColumns;
    } else {
        m_columns.clear();
        if (active)
            for (int i = 0; i < ds->fieldCount(); ++i) {
                db::Field* f = ds->field(i);
                // Visibility counts for the automatic list only; a caller's list can show a hidden
                // field.
                if (f->isVisible())
                    m_columns.append({f->fieldName(), f->displayLabel(), -1, {}, true});
            }
    }
    m_fieldIndex.clear();
    for (const GridColumn& c : m_columns) {
        db::Field* f = active ? ds->findField(c.fieldName) : nullptr;
        m_fieldIndex.append(f ? f->index() : -1);
    }
}

void DataGridModel::reload()
{
    // A reset here would pull rows from under the view that is reading them, so it waits for the
    // event loop. The flag folds further requests made meanwhile into the one already queued.
    if (m_inData > 0) {
        if (!m_reloadQueued) {
            m_reloadQueued = true;
            // With this as the context object the timer call is dropped if the model is destroyed
            // first.
            QTimer::singleShot(0, this, [this] {
                m_reloadQueued = false;
                reload();
            });
        }
        return;
    }
    m_reloadQueued = false;
    // Columns, positions and row count change together between begin and end, so a view never asks
    // with a mix of old and new.
    beginResetModel();
    resolveColumns();
    db::DataSet* ds = dataSet();
    m_rows = ds && ds->isActive() ? ds->fetchedRowCount() : 0;
    m_colorCache.clear();
    endResetModel();
}

void DataGridModel::rowChanged(int row)
{
    // The colour may depend on the row's values, so it is dropped even when a read in progress
    // holds back the signal below.
    m_colorCache.remove(row);
    if (m_inData > 0)
        return;
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DataGridModel::rowsFetched()
{
    db::DataSet* ds = dataSet();
    const int rows = ds && ds->isActive() ? ds->fetchedRowCount() : 0;
    // Fewer rows than before, or a read in progress, cannot be told as an insertion and go through
    // reload. An equal count needs nothing.
    if (rows <= m_rows || m_inData > 0) {
        if (rows != m_rows)
            reload();
        return;
    }
    // Growing from 50 to 80 rows announces rows 50 to 79. The count must change between begin and
    // end, or the view would see a wrong size.
    beginInsertRows(QModelIndex(), m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

bool DataGridModel::canFetchMore(const QModelIndex& parent) const
{
    db::DataSet* ds = dataSet();
    return !parent.isValid() && ds && ds->isActive() && ds->canFetchMore();
}

void DataGridModel::fetchMore(const QModelIndex& parent)
{
    db::DataSet* ds = dataSet();
    if (parent.isValid() || !ds || !ds->isActive())
        return;
    try {
        ds->fetchMore(); // the rows come back through rowsFetched
    } catch (const std::exception& e) {
        showException(e); // the cursor is gone: no more rows are offered
    }
}

void DataGridModel::stateChanged()
{
    // Inserting shows a new row and cancelling an insert removes it.
    db::DataSet* ds = dataSet();
    const int rows = ds && ds->isActive() ? ds->fetchedRowCount() : 0;
    // Only a different count causes a reset. A row that merely goes into edit state leaves the
    // count alone, so the view keeps its selection and any open editor.
    if (rows != m_rows)
        reload();
}

void DataGridModel::setEditable(bool on)
{
    if (m_editable == on)
        return;
    // Editability is part of every cell's flags, and Qt has no signal for changed flags; the reset
    // makes views ask again.
    beginResetModel();
    m_editable = on;
    endResetModel();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    db::DataSet* ds = dataSet();
    const int field = fieldIndex(index.column());
    const GridColumn& c = m_columns[index.column()];
    // The field position is tested before it is used. Column, field, data set and source can each
    // forbid writing.
    const bool writable = ds && field >= 0 && !c.readOnly && !ds->field(field)->isReadOnly() &&
                          ds->canModify() && (!m_source || m_source->isEnabled());
    // A check-box cell is toggled whether or not the grid is editable, and it never gets the
    // editable flag, so no text editor opens on it.
    if (c.isCheckBox())
        return writable ? f | Qt::ItemIsUserCheckable : f;
    if (m_editable && writable)
        f |= Qt::ItemIsEditable;
    return f;
}

QString DataGridModel::editText(const QModelIndex& index) const
{
    db::DataSet* ds = dataSet();
    const int field = fieldIndex(index.column());
    if (!ds || field < 0 || index.row() >= ds->fetchedRowCount())
        return QString();
    // The current row is read through its field object; other rows go through valueAt, which
    // leaves the cursor where it is.
    if (index.row() == ds->currentRow())
        return ds->field(field)->asString();
    const QVariant v = ds->valueAt(index.row(), field);
    return v.isNull() ? QString() : db::Field::variantToString(v, ds->field(field)->dataType());
}

bool DataGridModel::isChecked(const QModelIndex& index) const
{
    db::DataSet* ds = dataSet();
    const int field = fieldIndex(index.column());
    if (!ds || field < 0 || index.row() >= ds->fetchedRowCount())
        return false;
    const QVariant v = ds->valueAt(index.row(), field);
    if (v.isNull())
        return false;
    if (ds->field(field)->dataType() == db::FieldType::Boolean)
        return v.toBool();
    // Other types compare their text with each alternative in checkedValue, ignoring case: with
    // "Y;1" both "y" and "1" are checked, and "N" is not.
    const QString text = editText(index);
    for (const QString& c : m_columns[index.column()].checkedValue.split(QLatin1Char(';')))
        if (text.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Uses the data set and the field without testing them, so the caller must first have seen
// ItemIsUserCheckable in flags, as setData does.
bool DataGridModel::toggle(const QModelIndex& index, bool on)
{
    db::DataSet* ds = dataSet();
    db::Field* field = ds->field(fieldIndex(index.column()));
    const GridColumn& c = m_columns[index.column()];
    try {
        // Model rows count from 0 and record numbers from 1: row 4 is record 5. The field belongs
        // to the current row, so the move must come before the write.
        if (index.row() != ds->currentRow())
            ds->setRecNo(index.row() + 1);
        if (ds->state() != db::DataSetState::Edit && ds->state() != db::DataSetState::Insert)
            ds->edit();
        // Of several alternatives the first is written: "Y;1" stores "Y", though either reads as
        // checked.
        if (field->dataType() == db::FieldType::Boolean)
            field->setAsBoolean(on);
        else
            field->setAsString((on ? c.checkedValue : c.uncheckedValue).section(QLatin1Char(';'), 0, 0));
        return true;
    } catch (const std::exception& e) {
        showException(e);
        return false;
    }
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
        return toggle(index, value.toInt() == Qt::Checked);
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::DataSet* ds = dataSet();
    db::Field* field = ds->field(fieldIndex(index.column()));
    const QString text = value.toString();
    m_refusedText = QString();
    // The number is tested before the data set is touched, so a refused text neither moves the
    // cursor nor starts an edit. Empty text passes, which lets the user clear a number.
    if (field->isNumeric() && !text.trimmed().isEmpty()) {
        const db::FieldType t = field->dataType();
        // Float and Bcd take decimals; every other numeric type must read as a whole number, in 64
        // bits for LargeInt and as an int otherwise.
        const bool whole = t != db::FieldType::Float && t != db::FieldType::Bcd;
        double d = 0;
        int i = 0;
        qint64 n = 0;
        const bool ok = !whole                         ? tryReadTypedNumber(text, d)
                        : t == db::FieldType::LargeInt ? tryStrToInt64(text, n)
                                                       : tryStrToInt(text, i);
        if (!ok) {
            m_refusedText = text;
            refuseNumber(headerData(index.column(), Qt::Horizontal).toString().trimmed(), text,
                         whole ? NumberKind::Whole : NumberKind::Decimal);
            return false;
        }
    }
    try {
        if (index.row() != ds->currentRow())
            ds->setRecNo(index.row() + 1);
        const bool editing = ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert;
        // This must follow the move above, since asString gives the value of the current row.
        if (!editing && text == field->asString())
            return true; // nothing typed: the row stays unchanged
        if (!editing)
            ds->edit();
        field->setAsString(text);
        return true;
    } catch (const std::exception& e) {
        showException(e);
        return false;
    }
}

QString DataGridModel::takeRefusedText()
{
    return std::exchange(m_refusedText, QString());
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    db::DataSet* ds = dataSet();
    // Both counts are tested because m_rows can lag behind the data set until a signal or a queued
    // reload brings it up to date.
    if (!ds || !index.isValid() || index.row() >= m_rows || index.row() >= ds->fetchedRowCount())
        return QVariant();
    // Raises m_inData for the length of the read and lowers it on every way out, exceptions
    // included. It counts rather than flags, so a nested read does not end the outer one's
    // protection.
    struct InData
    {
        int& depth;
        explicit InData(int& d) : depth(d) { ++depth; }
        ~InData() { --depth; }
    } inData(m_inData);
    try {
        const int field = fieldIndex(index.column());
        switch (role) {
        case Qt::DisplayRole:
            // A check-box column gives no text, so the cell shows its box alone; the check state
            // role below is the counterpart.
            if (field < 0 || m_columns[index.column()].isCheckBox())
                return QVariant();
            return ds->displayTextAt(index.row(), field);
        case Qt::CheckStateRole:
            if (field < 0 || !m_columns[index.column()].isCheckBox())
                return QVariant();
            return isChecked(index) ? Qt::Checked : Qt::Unchecked;
        case Qt::EditRole:
            return field < 0 ? QVariant() : ds->valueAt(index.row(), field);
        case Qt::TextAlignmentRole: {
            // The column's own alignment goes before the field's. Only the horizontal part is
            // taken, and the text is always centred vertically.
            Qt::Alignment a = m_columns[index.column()].alignment;
            if (!a && field >= 0)
                a = ds->field(field)->alignment();
            return QVariant::fromValue(int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter));
        }
        case Qt::ForegroundRole: {
            if (!m_rowColor)
                return QVariant();
            // The colour function is asked once per row until the cache is dropped. An invalid
            // colour is cached too and leaves the view's normal colour.
            auto it = m_colorCache.constFind(index.row());
            if (it == m_colorCache.constEnd())
                it = m_colorCache.insert(index.row(), m_rowColor(index.row()));
            return it->isValid() ? QVariant(*it) : QVariant();
        }
        default:
            return QVariant();
        }
    } catch (const std::exception&) {
        return QVariant(); // a row that cannot be read shows empty; moving onto it reports why
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range are left to Qt, whose default header text is the
    // section number.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].title;
    case Qt::FontRole:
        if (section == m_boldTitle) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    case Qt::ForegroundRole:
        return m_titleColor.isValid() ? QVariant(m_titleColor) : QVariant();
    default:
        return QVariant();
    }
}

} // namespace k7
