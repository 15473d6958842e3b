#pragma once

#include "platform/dataset/DataSet.h"

#include <QObject>

namespace k7::db {

// Links one data set to its views (grids, data-aware edits). The data set can be swapped at run
// time (setDataSet), which views see as dataSetChanged. Signals are emitted synchronously from inside
// the data set's operation, so a view is up to date before the caller's next statement runs.
//
// A view's contract:
//   - dataSetChanged(): reload everything (row count, values, fields, current row). Sent on open,
//     close, refresh, filter/order change, rows added or deleted, enableControls, and data-set swap.
//   - rowChanged(row): the values of one row changed (0-based visible row).
//   - rowsFetched(): more rows were read from the cursor; they follow the rows fetched before, so a
//     view inserts rows from its old count up to dataSet()->fetchedRowCount().
//   - scrolled(row): the current row is now `row` (0-based, -1 when there is none).
//   - stateChanged(): the data set's state changed (browse/edit/insert/inactive).
// To move the cursor from a view: dataSet()->setRecNo(row + 1). To read: dataSet()->valueAt(row, field),
// displayTextAt(row, field), field(i)->displayLabel(), alignment(), isVisible(), displayWidth().
// Data-aware edits read dataSet()->fieldByName(name)->displayText()/asString(), and write with
// dataSet()->edit(); field->setAsString(text).
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return m_dataSet; }
    // While disabled, no signal is sent (the framework's Enabled property).
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // Called by the data set.
    void dataEvent(DataEvent e, int row);
    void dataSetDestroyed();

signals:
    void dataSetChanged();
    void rowChanged(int row);
    void rowsFetched();
    void scrolled(int row);
    void stateChanged();

private:
    DataSet* m_dataSet = nullptr;
    bool m_enabled = true;
};

} // namespace k7::db
