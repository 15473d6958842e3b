#pragma once

#include "platform/dataset/DataSource.h"
#include "platform/widgets/GridColumns.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>

#include <functional>

namespace k7 {

// The table model of a DataGrid: one model row per visible data-set row, one model column per grid
// column. Values are read from the data set when asked for, never copied up front.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataGridModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    db::DataSet* dataSet() const;

    // Empty list: every visible field.
    void setColumns(const QList<GridColumn>& columns);
    bool hasColumnList() const { return m_hasList; }
    const QList<GridColumn>& columns() const { return m_columns; }
    void setColumn(int index, const GridColumn& column);
    int fieldIndex(int column) const; // -1 when the field is missing

    void setBoldTitleColumn(int column);
    int boldTitleColumn() const { return m_boldTitle; }
    void setTitleColor(const QColor& c);
    void setRowColor(std::function<QColor(int row)> fn);

    // Cells of writable fields take edits (written into the field; the row goes into edit state).
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Rows arrive from the data set's cursor as the view scrolls to the end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // A number cell refuses a text that is no number (a box names the column) and keeps it as refusedText.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The text of the last refused edit, taken once; null when the last edit was not refused.
    QString takeRefusedText();
    // The text a cell editor starts with: the field's plain text (no display format).
    QString editText(const QModelIndex& index) const;
    // A check-box column's state for the row.
    bool isChecked(const QModelIndex& index) const;

private:
    QString m_refusedText;

signals:
    // The data set moved to this row (-1: none).
    void dataSetScrolled(int row);

private:
    bool toggle(const QModelIndex& index, bool on);
    void reload();
    void resolveColumns();
    void rowChanged(int row);
    void rowsFetched();
    void stateChanged();

    QPointer<db::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn> m_listColumns; // as set by the caller
    QList<GridColumn> m_columns;     // in use
    QList<int> m_fieldIndex;
    bool m_hasList = false;
    bool m_editable = false;
    int m_rows = 0;
    int m_boldTitle = -1;
    QColor m_titleColor;
    std::function<QColor(int)> m_rowColor;
    mutable QHash<int, QColor> m_colorCache;
    // Reading a row for a cell can make the data set read its whole result again (the data changed
    // since the rows around it were read): the view is then reset after the paint, not inside it.
    mutable int m_inData = 0;
    bool m_reloadQueued = false;
};

} // namespace k7
