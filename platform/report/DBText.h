#pragma once

#include "platform/report/TextElement.h"

namespace k7::db {
class DataSet;
class DataSource;
class Field;
} // namespace k7::db

namespace k7::report {

class MemoryRows;

// A data text: prints the display text of a field of the current row (the field's display format,
// currency form, short date; NULL prints empty), or a column of the current row held in memory. The binding
// may change at run time. A field that the data set does not have raises EDatabaseError when the band is
// placed.
class DBText : public TextElement
{
public:
    DBText(Band* band, const QString& name);

    void setDataSet(db::DataSet* ds)
    {
        m_dataSet = ds;
        m_rows = nullptr;
        m_fieldSeen = nullptr;
    }
    // Or the current row of rows held in memory (the band's rows); replaces the data set.
    void setRows(const MemoryRows* rows)
    {
        m_rows = rows;
        m_dataSet = nullptr;
        m_fieldSeen = nullptr;
    }
    const MemoryRows* rows() const { return m_rows; }
    void setDataSource(db::DataSource* source); // binds to the source's data set
    db::DataSet* dataSet() const { return m_dataSet; }
    void setDataField(const QString& field)
    {
        m_field = field;
        m_fieldSeen = nullptr;
    }
    QString dataField() const { return m_field; }

    QString text() const override;

private:
    db::DataSet* m_dataSet = nullptr;
    const MemoryRows* m_rows = nullptr;
    QString m_field;
    mutable const db::Field* m_fieldSeen = nullptr; // the field found for m_field (fields outlive reopening)
};

} // namespace k7::report
