#include "platform/widgets/ColumnLimit.h"

#include "platform/dataset/Connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace k7 {

namespace {

const char* const LimitProperty = "k7LengthLimit";

// Plain-text edits have no length of their own: text beyond the limit (typed or pasted) is cut at once.
void cutPlainText(QPlainTextEdit* edit)
{
    const int limit = edit->property(LimitProperty).toInt();
    if (limit <= 0)
        return;
    const QString text = edit->toPlainText();
    if (text.size() <= limit)
        return;
    QTextCursor c = edit->textCursor();
    const int position = qMin(c.position(), limit);
    c.setPosition(limit);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.setPosition(position);
    edit->setTextCursor(c);
}

} // namespace

void limitLength(QWidget* box, int length)
{
    if (!box || length <= 0)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->setMaxLength(length);
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(length);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        const bool first = !p->property(LimitProperty).isValid();
        p->setProperty(LimitProperty, length);
        if (first)
            QObject::connect(p, &QPlainTextEdit::textChanged, p, [p] { cutPlainText(p); });
        cutPlainText(p);
    }
}

int columnLength(db::Connection& connection, const QString& table, const QString& column)
{
    const QString name = column.toUpper();
    for (const db::ColumnInfo& c : connection.tableInfo(table.toUpper()).columns)
        if (c.name == name)
            return c.type == db::FieldType::String ? c.length : 0;
    return 0;
}

void limitToColumn(QWidget* box, db::Connection& connection, const QString& table, const QString& column)
{
    limitLength(box, columnLength(connection, table, column));
}

} // namespace k7
