#pragma once

#include "platform/widgets/DataLink.h"

#include <QPlainTextEdit>

namespace k7 {

// A multi-line edit of one text field of the current row; line breaks are kept. Typing writes into
// the field at once (the data set goes into edit state); text beyond the maximum length is refused.
class DataMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DataMemo(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }

    void setMaxLength(int length) { m_maxLength = length; } // 0: no limit
    int maxLength() const { return m_maxLength; }
    void setReadOnly(bool on);
    QString text() const { return toPlainText(); }

private:
    void showField();
    void userChanged();

    DataLink m_link;
    int m_maxLength = 0;
    bool m_readOnly = false;
    bool m_showing = false;
};

} // namespace k7
