#pragma once

// A window placed for one desktop shown on another: fitted to the screen it opens on, so that its
// buttons, status bar and title bar stay reachable on a smaller screen.

#include <QRect>
#include <QSize>

class QWidget;

namespace k7 {

// placement: the frame's top-left corner and the client area's size; screen: the screen's available
// area; frame: what the frame adds to the client area (title bar and borders); minimum: the least client
// size, kept even where the screen is smaller. The placement returned is in the same terms: moved only as
// far as needed to bring the frame onto the screen, shrunk only where it is larger than the screen. An
// invalid screen leaves the placement as it is.
QRect fitToScreen(const QRect& placement, const QRect& screen, const QSize& frame, const QSize& minimum);

// Fits a top-level window that is neither maximised, minimised nor full screen to the available area of
// the screen it stands on. Before the window is shown its frame is not known yet: a title bar and borders
// of the style's sizes stand for it.
void fitWindowToScreen(QWidget& window);

} // namespace k7
