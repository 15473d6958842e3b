/*
 * Stacks two arrow tool buttons without gaps and forwards their clicks as the widget's own
 * signals.
 */
#include "platform/widgets/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace k7 {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // Both expand vertically, so they share whatever height the widget is given.
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Clicking an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::downClicked);
}

} // namespace k7
