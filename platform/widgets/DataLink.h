#pragma once

#include "platform/dataset/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace k7 {

// Ties a data-aware control to one field of the current row of a data source: tells the control when
// to show the field again, and starts editing the row when the user changes the control. A control's
// own writes do not make it reload its text.
class DataLink : public QObject
{
    Q_OBJECT
public:
    explicit DataLink(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    void setFieldName(const QString& name);
    QString fieldName() const { return m_fieldName; }

    db::DataSet* dataSet() const;
    // The field on the current row; nullptr without a data set, when the set is closed, has no current
    // row (and no row being inserted) or has no such field.
    db::Field* field() const;
    bool isEditing() const;
    // Puts the data set into edit state (insert on an empty set); false when it cannot be changed.
    bool edit();
    // Writes through f while the control's reload is held back.
    template <typename F> void write(F&& f)
    {
        m_writing = true;
        try {
            f();
        } catch (...) {
            m_writing = false;
            throw;
        }
        m_writing = false;
    }

    // Called whenever the control should show the field again.
    std::function<void()> onChange;

private:
    void notify();

    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    bool m_writing = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace k7
