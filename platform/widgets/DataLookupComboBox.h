#pragma once

#include "platform/widgets/DataLink.h"

#include <QComboBox>

namespace k7 {

// A combo box that picks the value of a key field from another data set (the list): it shows the
// list field of each list row and writes the chosen row's key into the data field of the current row.
// Without a data source it is a plain picker: it keeps the key the user picks or setKeyValue sets.
class DataLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DataLookupComboBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }

    void setListSource(db::DataSource* source);
    db::DataSource* listSource() const { return m_list.dataSource(); }
    void setKeyField(const QString& name);
    void setListField(const QString& name);
    QString keyField() const { return m_keyField; }
    QString listField() const { return m_listField; }

    // The key of the row shown (null when none).
    QVariant keyValue() const;
    // Shows the list row of this key (none when it is not listed); for a picker without a data source.
    void setKeyValue(const QVariant& key);
    void setReadOnly(bool on) { m_readOnly = on; }

private:
    void fillList();
    void showField();
    void userPicked(int index);

    DataLink m_link;
    DataLink m_list;
    QString m_keyField;
    QString m_listField;
    bool m_readOnly = false;
    bool m_showing = false;
};

} // namespace k7
