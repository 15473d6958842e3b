#include "platform/widgets/DataEdit.h"

namespace k7 {

DataEdit::DataEdit(QWidget* parent) : QLineEdit(parent)
{
    m_link.onChange = [this] { showField(); };
    connect(this, &QLineEdit::textEdited, this, &DataEdit::userEdited);
    showField();
}

void DataEdit::setMaxLength(int length)
{
    m_maxLength = length;
    showField();
}

void DataEdit::setReadOnly(bool on)
{
    m_readOnly = on;
    showField();
}

void DataEdit::showField()
{
    db::Field* f = m_link.field();
    const int limit = m_maxLength > 0 ? m_maxLength : (f && f->isText() && f->size() > 0 ? f->size() : 32767);
    // While the row is being edited the edit shows the raw text, otherwise the display form.
    const QString text = !f ? QString() : (m_link.isEditing() ? f->asString() : f->displayText());
    // The limit holds typing back; a longer stored text is still shown whole.
    QLineEdit::setMaxLength(qMax(limit, int(text.size())));
    if (text != QLineEdit::text())
        setText(text);
    QLineEdit::setReadOnly(m_readOnly || !f || f->isReadOnly() || !m_link.dataSet()->canModify());
}

void DataEdit::userEdited(const QString& text)
{
    if (!m_link.edit())
        return;
    if (db::Field* f = m_link.field())
        m_link.write([&] { f->setAsString(text); });
}

} // namespace k7
