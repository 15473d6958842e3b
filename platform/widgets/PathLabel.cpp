#include "platform/widgets/PathLabel.h"

#include <QDir>
#include <QPainter>
#include <QStyle>

namespace k7 {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {}

void PathLabel::setPath(const QString& message, const QString& path)
{
    m_message = message;
    m_path = QDir::toNativeSeparators(path);
    setText(m_message + m_path);
    setToolTip(m_path);
}

QString PathLabel::shownText() const
{
    const QString whole = text();
    // Any other text set since is shown as it is.
    if (m_path.isEmpty() || whole != m_message + m_path)
        return whole;
    const QFontMetrics fm = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    if (fm.horizontalAdvance(whole) <= room)
        return whole;
    const qsizetype cut = m_path.lastIndexOf(QDir::separator()) + 1;
    const QString folder = m_path.left(cut);
    const QString name = m_path.mid(cut);
    const QString dots(QChar(0x2026));
    const int left = room - fm.horizontalAdvance(m_message + name);
    if (left >= fm.horizontalAdvance(dots))
        return m_message + fm.elidedText(folder, Qt::ElideMiddle, left) + name;
    // No room for any of the folder: the message gives way before the name does.
    if (fm.horizontalAdvance(dots + name) <= room)
        return dots + name;
    return fm.elidedText(name, Qt::ElideMiddle, room);
}

QSize PathLabel::minimumSizeHint() const
{
    // The text is shortened to fit: the label does not hold its window wider than its own minimum.
    return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

void PathLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, r, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace k7
