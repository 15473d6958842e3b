#pragma once

#include "platform/dataset/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace k7::db {

// A read-only table model over a data source: one model row per fetched visible data-set row, one model
// column per field of the data set (all fields, also the invisible ones: a grid decides what to show;
// fieldIndex(column) == column). The model follows the source's signals and swaps with its data set.
// Roles: DisplayRole = field display text, EditRole = raw value, TextAlignmentRole = field alignment,
// Qt::UserRole = 1 for the data set's current row. Header: field display label.
// currentRowChanged(row) is re-sent from the source's scrolled signal, for views that follow the cursor.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSource* source, QObject* parent = nullptr);

    DataSource* source() const { return m_source; }
    DataSet* dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Rows arrive from the data set's cursor as the view scrolls to the end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void currentRowChanged(int row);

private:
    void reset();
    void rowsFetched();
    QPointer<DataSource> m_source;
    int m_rows = 0;
    int m_columns = 0;
    // A cell read can make the data set read its result again; the reset waits until after it.
    mutable int m_inData = 0;
    bool m_resetQueued = false;
};

} // namespace k7::db
