#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace k7::report {

// Rows held in memory for a data band: the display text of each named column, row by row. A band given
// rows prints once per row, as it does over a data set, and the data texts bound to the rows print the
// current row's column. Lets a printout print a value it was handed without a table behind it.
class MemoryRows
{
public:
    MemoryRows() = default;
    explicit MemoryRows(const QStringList& columns) : m_columns(columns) {}

    QStringList columns() const { return m_columns; }
    // Drops the rows, keeps the columns.
    void clear()
    {
        m_rows.clear();
        m_current = -1;
    }
    // One row: its texts in column order; missing texts are empty.
    void append(const QStringList& texts);
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // The row the data texts print: 0-based, -1 none.
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row >= 0 && row < count() ? row : -1; }

    // The current row's text of a column (names match without regard to case); empty without a current
    // row. A column the rows do not have raises k7::Exception, as a missing field does.
    QString text(const QString& column) const;

private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
    int m_current = -1;
};

} // namespace k7::report
