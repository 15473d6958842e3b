#pragma once

// A box whose standard button means something narrower than its usual word: while a ButtonText lives, the
// boxes of the message service show `text` on that button (the answer is still the button):
//
//   const k7::ButtonText zakoncz(k7::MessageButton::Abort, "Zakończ");
//   if (k7::messageBox(..., k7::MessageButton::Retry | k7::MessageButton::Abort) == k7::MessageButton::Abort)
//
// Nested ones for the same button: the innermost counts until it ends.

#include "platform/widgets/MessageService.h"

#include <QString>

namespace k7 {

class ButtonText
{
public:
    ButtonText(MessageButton button, const QString& text);
    ~ButtonText();
    ButtonText(const ButtonText&) = delete;
    ButtonText& operator=(const ButtonText&) = delete;

private:
    MessageButton m_button;
    QString m_previous;
};

// The text a box shows on the button now: the one a ButtonText set, else its usual Polish word.
QString buttonText(MessageButton button);

} // namespace k7
