#include "platform/widgets/WheelKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace k7 {

namespace {
constexpr int notch = 120; // angle delta of one wheel step
}

WheelKeyFilter::WheelKeyFilter(QObject* parent) : QObject(parent) {}

WheelKeyFilter::~WheelKeyFilter()
{
    uninstall();
}

void WheelKeyFilter::install()
{
    if (!m_installed && qApp) {
        qApp->installEventFilter(this);
        m_installed = true;
    }
}

void WheelKeyFilter::uninstall()
{
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool WheelKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const bool preview = !m_preview.isNull();
    if (!preview && !m_arrowKeys)
        return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta == 0)
        return false; // horizontal wheels and touchpad phase events are left alone

    // One step per notch; the small steps of fine-grained wheels add up to one.
    if (m_pending != 0 && (delta > 0) != (m_pending > 0))
        m_pending = 0;
    m_pending += delta;
    const int steps = m_pending / notch;
    m_pending -= steps * notch;
    if (steps == 0)
        return true;

    if (preview) {
        QScrollBar* bar = m_preview->verticalScrollBar();
        if (bar && bar->isVisible()) {
            const int step = steps > 0 ? previewStepAwayFromUser : previewStepTowardUser;
            bar->setValue(bar->value() + step * qAbs(steps));
        }
        return true;
    }

    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const int key = steps > 0 ? Qt::Key_Up : Qt::Key_Down;
    for (int i = 0; i < qAbs(steps); ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
    }
    return true;
}

} // namespace k7
