#pragma once

#include "platform/report/TextElement.h"

namespace k7::db {
class DataSet;
class DataSource;
class Field;
} // namespace k7::db

namespace k7::report {

// A data text: prints the display text of a field of the current row (the field's display format,
// currency form, short date; NULL prints empty). The binding may change at run time. A field that
// the data set does not have raises EDatabaseError when the band is placed.
class DBText : public TextElement
{
public:
    DBText(Band* band, const QString& name);

    void setDataSet(db::DataSet* ds)
    {
        m_dataSet = ds;
        m_fieldSeen = nullptr;
    }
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
    QString m_field;
    mutable const db::Field* m_fieldSeen = nullptr; // the field found for m_field (fields outlive reopening)
};

} // namespace k7::report
