#include "platform/widgets/ComboText.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <utility>

namespace k7 {

namespace {

// The combo is the focus widget and hands its focus events to the line edit directly: watch the combo.
class HomeOnFocusOut : public QObject
{
public:
    HomeOnFocusOut(QComboBox* combo, QLineEdit* edit) : QObject(combo), m_edit(edit)
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The drop-down list takes the focus for a moment: the user is still at the text.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && m_edit)
            m_edit->setCursorPosition(0);
        return false;
    }

private:
    QPointer<QLineEdit> m_edit;
};

} // namespace

void showTextFromStart(QComboBox* combo)
{
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    if (!edit)
        return;
    // A user's edit announces itself (textEdited) just before the change; any other change came from code.
    auto typed = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [typed] { *typed = true; });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, typed] {
        if (!std::exchange(*typed, false))
            edit->setCursorPosition(0);
    });
    QObject::connect(combo, &QComboBox::activated, edit, [edit] { edit->setCursorPosition(0); });
    new HomeOnFocusOut(combo, edit);
}

} // namespace k7
