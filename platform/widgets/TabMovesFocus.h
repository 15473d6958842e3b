#pragma once

namespace k7 {

// Tab in a multi-line box (QPlainTextEdit, QTextEdit) moves on to the next control as it does in a
// one-line box, Shift+Tab back; Ctrl+Tab types a tab character instead. Installed once on the
// application (later calls do nothing); reaches every such box of every window from then on.
void installTabMovesFocus();

} // namespace k7
