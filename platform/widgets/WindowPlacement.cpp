#include "platform/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace k7 {

namespace {

// One axis: the client length fitted into the screen's length less the frame, then the frame's start moved
// onto the screen, the start edge winning where the window is longer than the screen.
void fitAxis(int& start, int& length, int screenStart, int screenLength, int frame, int minimum)
{
    length = std::max(std::min(length, screenLength - frame), minimum);
    const int end = screenStart + screenLength;
    if (start + length + frame > end)
        start = end - length - frame;
    start = std::max(start, screenStart);
}

} // namespace

QRect fitToScreen(const QRect& placement, const QRect& screen, const QSize& frame, const QSize& minimum)
{
    if (!screen.isValid())
        return placement;
    int x = placement.x(), y = placement.y(), w = placement.width(), h = placement.height();
    fitAxis(x, w, screen.x(), screen.width(), frame.width(), minimum.width());
    fitAxis(y, h, screen.y(), screen.height(), frame.height(), minimum.height());
    return QRect(x, y, w, h);
}

void fitWindowToScreen(QWidget& window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    QScreen* screen = QGuiApplication::screenAt(window.pos());
    if (!screen)
        screen = window.screen();
    QSize frame = window.frameGeometry().size() - window.size();
    if (frame.isEmpty()) {
        const int b = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
        frame =
            QSize(2 * b, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2 * b);
    }
    const QRect r = fitToScreen(QRect(window.pos(), window.size()),
                                screen ? screen->availableGeometry() : QRect(), frame, window.minimumSize());
    if (r.topLeft() != window.pos())
        window.move(r.topLeft());
    if (r.size() != window.size())
        window.resize(r.size());
}

} // namespace k7
