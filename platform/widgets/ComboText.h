#pragma once

class QComboBox;

namespace k7 {

// An editable combo shows the beginning of its text, not the end that the line edit scrolls to,
// except while the user types in it: after its text is set in code (focused or not), after an item
// is chosen, and when the focus leaves it. Does nothing to a combo that is not editable.
void showTextFromStart(QComboBox* combo);

} // namespace k7
