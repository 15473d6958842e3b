#include "platform/widgets/DataCheckBox.h"

namespace k7 {

namespace {
bool matches(const QString& value, const QString& list)
{
    for (const QString& v : list.split(QLatin1Char(';')))
        if (value.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

DataCheckBox::DataCheckBox(QWidget* parent) : DataCheckBox(QString(), parent) {}

DataCheckBox::DataCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    m_link.onChange = [this] { showField(); };
    showField();
}

void DataCheckBox::setValueChecked(const QString& v)
{
    m_checked = v;
    showField();
}

void DataCheckBox::setValueUnchecked(const QString& v)
{
    m_unchecked = v;
    showField();
}

void DataCheckBox::showField()
{
    db::Field* f = m_link.field();
    bool on = false;
    if (f && !f->isNull()) {
        if (f->dataType() == db::FieldType::Boolean)
            on = f->asBoolean();
        else
            on = matches(f->asString(), m_checked);
    }
    QSignalBlocker block(this);
    setChecked(on);
}

void DataCheckBox::nextCheckState()
{
    db::Field* f = m_link.field();
    if (m_readOnly || !f || f->isReadOnly() || !m_link.edit())
        return; // the box keeps showing the field
    f = m_link.field();
    const bool on = !isChecked();
    const QString value = (on ? m_checked : m_unchecked).section(QLatin1Char(';'), 0, 0);
    m_link.write([&] {
        if (f->dataType() == db::FieldType::Boolean)
            f->setAsBoolean(on);
        else
            f->setAsString(value);
    });
    showField();
}

} // namespace k7
