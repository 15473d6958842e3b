/*
 * Keeps a text edit and a field in step both ways: showField brings the field's text in and
 * userChanged writes each change out. m_showing tells them apart, because setPlainText emits
 * textChanged just as typing does.
 */
#include "platform/widgets/DataMemo.h"

#include <QScrollBar>
#include <QTextCursor>

namespace k7 {

DataMemo::DataMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_link.onChange = [this] { showField(); };
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::userChanged);
    showField();
}

void DataMemo::setReadOnly(bool on)
{
    m_readOnly = on;
    showField();
}

void DataMemo::showField()
{
    db::Field* f = m_link.field();
    const QString text = f ? f->asString() : QString();
    m_showing = true;
    // Setting equal text would still reset the cursor and the undo history.
    if (text != toPlainText())
        setPlainText(text);
    m_showing = false;
    // A field found implies a data set, so canModify is reached only with one.
    QPlainTextEdit::setReadOnly(m_readOnly || !f || f->isReadOnly() || !m_link.dataSet()->canModify());
}

void DataMemo::userChanged()
{
    if (m_showing)
        return;
    QString text = toPlainText();
    if (m_maxLength > 0 && text.size() > m_maxLength) {
        // Keep what fits: the typed or pasted excess is dropped.
        text.truncate(m_maxLength);
        m_showing = true;
        setPlainText(text);
        // setPlainText leaves the cursor at the start.
        moveCursor(QTextCursor::End);
        m_showing = false;
    }
    if (!m_link.edit())
        return;
    if (db::Field* f = m_link.field())
        m_link.write([&] { f->setAsString(text); });
}

} // namespace k7
