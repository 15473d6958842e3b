#include "platform/widgets/DateEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace k7 {

DateEdit::DateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent)
{
    lineEdit()->installEventFilter(this);
    // Text left unfinished goes through fixup() (a short year) rather than back to the former date unread.
    setCorrectionMode(CorrectToNearestValue);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // After the line edit has placed its cursor; a drag that selected text keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        const Section s = currentSection();
        if (s != NoSection)
            setSelectedSection(s);
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateEdit::fixup(QString& input) const
{
    // "24-03-05" in a "yyyy-MM-dd" box: the year typed short, read as 2024.
    const QString format = displayFormat();
    if (format.contains(QLatin1String("yyyy"))) {
        QString shortFormat = format;
        shortFormat.replace(QLatin1String("yyyy"), QLatin1String("yy"));
        const QDate d = QDate::fromString(input.trimmed(), shortFormat);
        if (d.isValid()) {
            const QDate century = d.addYears((QDate::currentDate().year() / 100) * 100 - 1900);
            if (century.isValid()) {
                input = century.toString(format);
                return;
            }
        }
    }
    QDateEdit::fixup(input);
}

} // namespace k7
