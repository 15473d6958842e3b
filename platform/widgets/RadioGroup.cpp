/*
 * Builds radio buttons whose ids in the button group are the item indices, so choice, text and
 * lookup all go through that id. A user's click and a change by setItemIndex reach clicked() by
 * separate routes. Exclusivity is lifted only while a choice is cleared.
 */
#include "platform/widgets/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

namespace k7 {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(caption, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    // Rounded up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so index 4 lands in row 1,
    // column 1.
    const int perColumn = (int(items.size()) + columns - 1) / qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_group.addButton(b, i);
        grid->addWidget(b, i % qMax(1, perColumn), i / qMax(1, perColumn));
    }
    m_group.setExclusive(true);
    connect(&m_group, &QButtonGroup::idClicked, this, [this](int) { emit clicked(); });
}

int RadioGroup::itemIndex() const { return m_group.checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (count() == 0)
        return;
    if (index >= count())
        index = count() - 1;
    if (index == itemIndex())
        return;
    if (index < 0) {
        // Exclusive groups cannot uncheck their last button directly.
        m_group.setExclusive(false);
        if (auto* b = m_group.checkedButton())
            b->setChecked(false);
        m_group.setExclusive(true);
    } else {
        m_group.button(index)->setChecked(true);
    }
    // idClicked comes from a user's click, not from setChecked, so the signal is sent here.
    emit clicked();
}

int RadioGroup::count() const { return int(m_group.buttons().size()); }

QStringList RadioGroup::items() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << m_group.button(i)->text();
    return r;
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group.button(index));
}

} // namespace k7
