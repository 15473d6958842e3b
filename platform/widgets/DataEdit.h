#pragma once

#include "platform/widgets/DataLink.h"

#include <QLineEdit>

namespace k7 {

// A one-line edit of one field of the current row. Typing puts the data set into edit state and
// writes the text into the field at once, so a post takes it. The field's size limits the text
// unless a maximum length was set.
class DataEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    db::Field* field() const { return m_link.field(); }

    void setMaxLength(int length); // 0: the field's size
    void setReadOnly(bool on);

private:
    void showField();
    void userEdited(const QString& text);

    DataLink m_link;
    int m_maxLength = 0;
    bool m_readOnly = false;
};

} // namespace k7
