#include "platform/widgets/TabMovesFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace k7 {

namespace {

class TabMovesFocusFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Polish && e->type() != QEvent::KeyPress)
            return false;
        auto* plain = qobject_cast<QPlainTextEdit*>(o);
        auto* rich = plain ? nullptr : qobject_cast<QTextEdit*>(o);
        if (!plain && !rich)
            return false;
        if (e->type() == QEvent::Polish) {
            if (plain)
                plain->setTabChangesFocus(true);
            else
                rich->setTabChangesFocus(true);
            return false;
        }
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab || !(k->modifiers() & Qt::ControlModifier))
            return false;
        if (plain ? plain->isReadOnly() : rich->isReadOnly())
            return true;
        if (plain)
            plain->insertPlainText(QStringLiteral("\t"));
        else
            rich->insertPlainText(QStringLiteral("\t"));
        return true;
    }
};

} // namespace

void installTabMovesFocus()
{
    static TabMovesFocusFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new TabMovesFocusFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace k7
