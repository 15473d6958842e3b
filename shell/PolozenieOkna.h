#pragma once

// A window placement stored on one desktop and restored on another: fitted to the screen it opens on, so
// that its buttons, status bar and title bar stay reachable on a smaller screen.

#include <QRect>
#include <QSize>

// zapisane: the frame's top-left corner and the client area's size, as the settings keep them; ekran: the
// screen's available area; ramka: what the frame adds to the client area (title bar and borders); minimum:
// the window's least client size, kept even where the screen is smaller. The placement returned is in the
// same terms: moved only as far as needed to bring the frame onto the screen, shrunk only where it is
// larger than the screen.
QRect DopasujDoEkranu(const QRect& zapisane, const QRect& ekran, const QSize& ramka, const QSize& minimum);
