#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace k7 {

// Wiring a control's event to a form's handler in one line:
//
//   k7::onClick(btnZapisz, this, &TForm_MainFaktury::btnZapiszClick);   // handler(QObject* Sender)
//   k7::onChange(CB_Waluta, this, &TForm_MainFaktury::CB_WalutaChange);
//   k7::onToggle(checkMagazyn, this, [this](bool on) { ... });
//
// The handler is either a member function of the receiver taking the control as its Sender
// (`void (R::*)(QObject*)`), or any callable taking nothing, or (onToggle only) the new state.
// The connection lives as long as both the control and the receiver, as with QObject::connect.
//
// What each one listens to:
// - onClick: QAbstractButton::clicked: a user's click or click() from code, not setChecked();
// - onChange: a combo box's activated (a choice by the user, not setCurrentIndex from code) and, when
//   it is editable, its edit's editingFinished; a line edit's textEdited (typing, not setText from
//   code). So setting a control's text in code runs no change handler, as the forms rely on;
// - onToggle: QAbstractButton::toggled: every change of the checked state, from code as well.
//
// No exception leaves a handler into Qt's event loop: one that the handler did not catch is shown
// through the message service's error box (showException) and the event ends there.

namespace events {

void reportUncaught(const std::exception& e); // showException
void reportUncaughtUnknown();                 // the same box for an exception that is no std::exception

// The handler bound to its receiver and control, called behind the last guard.
template <typename Control, typename Receiver, typename Handler>
auto bind(Control* control, Receiver* receiver, Handler handler)
{
    return [control, receiver, handler](auto&&... args) {
        try {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)(control);
            else if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler);
        } catch (const std::exception& e) {
            reportUncaught(e);
        } catch (...) {
            reportUncaughtUnknown();
        }
    };
}

} // namespace events

template <typename Receiver, typename Handler>
QMetaObject::Connection onClick(QAbstractButton* button, Receiver* receiver, Handler handler)
{
    return QObject::connect(button, &QAbstractButton::clicked, receiver,
                            [f = events::bind(button, receiver, handler)](bool) { f(); });
}

template <typename Receiver, typename Handler>
QMetaObject::Connection onToggle(QAbstractButton* button, Receiver* receiver, Handler handler)
{
    return QObject::connect(button, &QAbstractButton::toggled, receiver, events::bind(button, receiver, handler));
}

template <typename Receiver, typename Handler>
QMetaObject::Connection onChange(QLineEdit* edit, Receiver* receiver, Handler handler)
{
    return QObject::connect(edit, &QLineEdit::textEdited, receiver,
                            [f = events::bind(edit, receiver, handler)](const QString&) { f(); });
}

// The connection of activated; the edit's connection, when there is one, lives beside it.
template <typename Receiver, typename Handler>
QMetaObject::Connection onChange(QComboBox* combo, Receiver* receiver, Handler handler)
{
    const auto f = events::bind(combo, receiver, handler);
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::editingFinished, receiver, [f] { f(); });
    return QObject::connect(combo, &QComboBox::activated, receiver, [f](int) { f(); });
}

} // namespace k7
