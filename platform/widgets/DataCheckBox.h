#pragma once

#include "platform/widgets/DataLink.h"

#include <QCheckBox>

namespace k7 {

// A check box over one field of the current row. It is ticked when the field's text equals the
// checked value (or one of several, separated by ";"), without regard to case, and clear otherwise.
// Clicking writes the first checked or unchecked value into the field.
class DataCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DataCheckBox(QWidget* parent = nullptr);
    explicit DataCheckBox(const QString& text, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }

    void setValueChecked(const QString& v);
    void setValueUnchecked(const QString& v);
    QString valueChecked() const { return m_checked; }
    QString valueUnchecked() const { return m_unchecked; }
    void setReadOnly(bool on) { m_readOnly = on; }

protected:
    void nextCheckState() override;

private:
    void showField();

    DataLink m_link;
    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
    bool m_readOnly = false;
};

} // namespace k7
