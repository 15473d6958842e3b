/*
 * A date box that gathers typed digits in a buffer of its own and turns them into a date only when
 * the typing ends. keyPressEvent fills m_typed, showTyped puts it in the line edit behind
 * m_prefix, and acceptTyped takes the date or shows a refusal; it runs on Enter, on leaving the
 * box and before a step. validate, fixup and dateTimeFromText make QDateEdit accept the unfinished
 * text meanwhile. The free functions at the end bring the same reading to plain line edits and
 * whole forms.
 */
#include "platform/widgets/DateEdit.h"

#include "platform/widgets/MessageService.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace k7 {

namespace {

// True while a refusal box is open, for all date fields together. The box takes the focus away,
// and without the flag the resulting focus change could open a second one.
bool g_refusing = false;

// Takes ASCII digits only; QChar::isDigit would also take those of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(' ');
}

// The label placed before the box: the cell to its left in a grid, the item before it in a row.
QString labelBefore(const QWidget* box)
{
    const QWidget* parent = box->parentWidget();
    if (!parent)
        return {};
    // The ampersand that marks a label's shortcut key is removed, so the text can stand in a
    // message.
    const auto labelOf = [](QLayoutItem* item) -> QString {
        auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return l ? l->text().remove(QLatin1Char('&')).trimmed() : QString();
    };
    const auto search = [&](const auto& self, QLayout* layout) -> QString {
        if (!layout)
            return {};
        const int i = layout->indexOf(const_cast<QWidget*>(box));
        // indexOf sees only a layout's own items, hence the walk through nested layouts below. In
        // a grid, a box at row 3, column 1 takes the label at row 3, column 0.
        if (i >= 0) {
            if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                return column > 0 ? labelOf(grid->itemAtPosition(row, column - 1)) : QString();
            }
            return i > 0 ? labelOf(layout->itemAt(i - 1)) : QString();
        }
        for (int k = 0; k < layout->count(); ++k)
            if (const QString s = self(self, layout->itemAt(k)->layout()); !s.isEmpty())
                return s;
        return {};
    };
    return search(search, parent->layout());
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : DateEdit(QDate(2000, 1, 1), parent) {}

DateEdit::DateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent)
{
    // Mouse events over the text go to the line edit, not to this widget, so eventFilter has to
    // pick them up there.
    lineEdit()->installEventFilter(this);
    // Text that does not read never becomes a made-up date: the date before it stays.
    setCorrectionMode(CorrectToPreviousValue);
}

QString DateEdit::fieldName() const
{
    if (!m_fieldName.isEmpty())
        return m_fieldName;
    const QString label = labelBefore(this);
    return label.isEmpty() ? QStringLiteral("Data") : label;
}

QString DateEdit::refusalText(const QString& field, const QString& text)
{
    return QStringLiteral("Pole \"%1\": \"%2\" nie jest poprawną datą.\nProszę wpisać datę, na przykład "
                          "18.11.2026 lub 2026-11-18.")
        .arg(field, text.trimmed());
}

// Finds where day, month and year stand in the shown text, with the end exclusive: "dd.MM.yyyy"
// showing "18.11.2026" gives 0 to 2, 3 to 5 and 6 to 10.
QList<DateEdit::Part> DateEdit::parts() const
{
    // The display format walked beside the text it gives: numbers take their digits, names their letters.
    const QString f = displayFormat();
    const QString t = textFromDateTime(dateTime());
    QList<Part> result;
    int fi = 0, ti = 0;
    while (fi < f.size() && ti <= t.size()) {
        const QChar c = f[fi];
        // Quotes take no place in the shown text, but the characters between them do, so only
        // those advance ti.
        if (c == QLatin1Char('\'')) {
            ++fi;
            while (fi < f.size() && f[fi] != QLatin1Char('\'')) {
                ++fi;
                ++ti;
            }
            ++fi;
            continue;
        }
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')) {
            ++fi;
            ++ti;
            continue;
        }
        int n = 0;
        while (fi < f.size() && f[fi] == c) {
            ++fi;
            ++n;
        }
        const int start = ti;
        // Three or more letters of d or M stand for a name, whose length is known only from the
        // text.
        if (n >= 3 && c != QLatin1Char('y')) {
            while (ti < t.size() && t[ti].isLetter())
                ++ti;
            if (c == QLatin1Char('d'))
                continue; // a day's name is no part of its own
        } else {
            // A single d or M can still show two digits, so both are taken. The limit also splits
            // a format without separators: "18112026" gives 0 to 2, 2 to 4 and 4 to 8.
            const int most = c == QLatin1Char('y') ? n : 2;
            while (ti < t.size() && isDigit(t[ti]) && ti - start < most)
                ++ti;
        }
        const Section s = c == QLatin1Char('d')   ? DaySection
                          : c == QLatin1Char('M') ? MonthSection
                                                  : YearSection;
        result.append({start, ti, s});
    }
    return result;
}

// Picks the last part that starts at or before the position, so a separator belongs to the part
// before it: in "18.11.2026" position 2 is the day and 3 the month. Without parts it also returns
// 0, so callers must test the list before indexing.
int DateEdit::partAt(int position) const
{
    const QList<Part> p = parts();
    int found = 0;
    for (int i = 0; i < p.size(); ++i)
        if (position >= p[i].start)
            found = i;
    return found;
}

bool DateEdit::isTyping() const
{
    // A date set meanwhile (by code, or the calendar) has replaced what was typed.
    return m_typing && lineEdit()->text() == m_prefix + m_typed;
}

void DateEdit::startTyping(int part)
{
    const QList<Part> p = parts();
    // Parts the user does not type are later taken from this date.
    m_base = date();
    m_part = p.isEmpty() ? 0 : qBound(0, part, int(p.size()) - 1);
    // Keeps the text before the chosen part and drops the rest: starting on the month of
    // "18.11.2026" leaves "18." in the box.
    m_prefix = p.isEmpty() ? QString() : textFromDateTime(dateTime()).left(p[m_part].start);
    m_typed.clear();
    m_typing = true;
    m_retype = false;
}

void DateEdit::showTyped()
{
    QLineEdit* e = lineEdit();
    // Blocked signals keep QDateEdit from reading the unfinished text.
    const bool blocked = e->blockSignals(true);
    e->setText(m_prefix + m_typed);
    e->setCursorPosition(int(e->text().size()));
    e->blockSignals(blocked);
}

// Gives up the typed text and shows the date still in force; the date itself is not touched.
void DateEdit::stopTyping()
{
    m_typing = false;
    m_retype = false;
    QLineEdit* e = lineEdit();
    const bool blocked = e->blockSignals(true);
    e->setText(textFromDateTime(dateTime()));
    e->blockSignals(blocked);
}

// Tries the text as a whole date first, then as single parts. The value is meaningful only when
// the result is Date, since it also serves as working space on the way.
TypedDate DateEdit::readTyped(QDate& value) const
{
    const QList<Part> p = parts();
    const bool yearFirst = !p.isEmpty() && p.first().section == YearSection;
    // A whole date, wherever the typing began.
    const TypedDate whole = readTypedDate(m_typed, yearFirst, value);
    if (whole != TypedDate::NotADate)
        return whole;
    // Groups of digits for the parts from the one the typing began on; the others keep their values.
    QStringList groups;
    QString group;
    for (const QChar c : m_typed) {
        if (isDigit(c)) {
            group += c;
        } else if (isSeparator(c)) {
            if (!group.isEmpty())
                groups << group;
            group.clear();
        } else {
            return TypedDate::NotADate;
        }
    }
    if (!group.isEmpty())
        groups << group;
    // More groups than there are parts from m_part on cannot be placed.
    if (groups.isEmpty() || m_part + groups.size() > p.size())
        return TypedDate::NotADate;
    // Typing "12.2025" from the month of 18.11.2026, when not read as a whole date, sets month 12
    // and year 2025 and keeps day 18, giving 18.12.2025.
    int y = m_base.year(), m = m_base.month(), d = m_base.day();
    for (int i = 0; i < groups.size(); ++i) {
        const QString& g = groups[i];
        switch (p[m_part + i].section) {
        case YearSection:
            if (g.size() == 4)
                y = g.toInt();
            else if (g.size() == 2)
                y = readTypedDate(QStringLiteral("01.01.") + g, false, value) == TypedDate::Date
                        ? value.year()
                        : 0;
            else
                return TypedDate::NotADate;
            break;
        case MonthSection:
            if (g.size() > 2)
                return TypedDate::NotADate;
            m = g.toInt();
            break;
        default:
            if (g.size() > 2)
                return TypedDate::NotADate;
            d = g.toInt();
            break;
        }
    }
    const QDate result(y, m, d);
    // A day the month does not have is refused, not moved to the month's last day; so is a year
    // before 1900.
    if (!result.isValid() || y < 1900)
        return TypedDate::Impossible;
    value = result;
    return TypedDate::Date;
}

// True means nothing typed is left open and the caller may go on; false means the text was refused
// and the focus was asked back to this box.
bool DateEdit::acceptTyped()
{
    if (!isTyping()) {
        m_typing = false;
        return true;
    }
    // Deleting everything is no refusal: the date before the typing comes back.
    if (m_typed.trimmed().isEmpty()) {
        stopTyping();
        return true;
    }
    QDate d;
    if (readTyped(d) == TypedDate::Date) {
        // Cleared before setDate, so that QDateEdit's calls into the overrides below no longer see
        // typed text.
        m_typing = false;
        // With the date unchanged only the text needs restoring, for example "18112026" back to
        // "18.11.2026".
        if (d == date())
            stopTyping();
        else
            setDate(d);
        return true;
    }
    if (!g_refusing) {
        g_refusing = true;
        // Whatever the box throws ends here, so the flag is always lowered again and the typed
        // text still gets selected.
        try {
            messageBox(QStringLiteral("Uwaga"), refusalText(fieldName(), lineEdit()->text()),
                       MessageIcon::Warning, MessageButton::Ok);
        } catch (...) {
        }
        g_refusing = false;
    }
    // The typed text stays for correction, selected: the next digit types it afresh.
    setFocus();
    showTyped();
    lineEdit()->setSelection(int(m_prefix.size()), int(m_typed.size()));
    m_retype = true;
    return false;
}

QValidator::State DateEdit::validate(QString& input, int& pos) const
{
    // Unfinished text is Intermediate, not Invalid, so that it may stand in the box while the
    // typing goes on.
    if (isTyping() && input == m_prefix + m_typed) {
        QDate d;
        return readTyped(d) == TypedDate::Date ? QValidator::Acceptable : QValidator::Intermediate;
    }
    return QDateEdit::validate(input, pos);
}

void DateEdit::fixup(QString& input) const
{
    // The base class would put the previous date in place of text it cannot read.
    if (isTyping() && input == m_prefix + m_typed)
        return;
    QDateEdit::fixup(input);
}

QDateTime DateEdit::dateTimeFromText(const QString& text) const
{
    QDate d;
    if (isTyping() && text == m_prefix + m_typed && readTyped(d) == TypedDate::Date)
        return QDateTime(d, time());
    return QDateEdit::dateTimeFromText(text);
}

void DateEdit::stepBy(int steps)
{
    // A step starts from the date, so typed text must become one first; after a refusal the step
    // is dropped.
    if (isTyping() && !acceptTyped())
        return;
    const QList<Part> p = parts();
    if (p.isEmpty())
        return;
    const QLineEdit* e = lineEdit();
    const int part = partAt(e->hasSelectedText() ? e->selectionStart() : e->cursorPosition());
    const Section section = p[part].section;
    const QDate d = date();
    int y = d.year(), m = d.month(), day = d.day();
    const auto wrap = [](int value, int steps, int count) {
        // Keeps the value within 1 to count without carrying into another part: day 31 plus 1 of
        // 31 gives 1, month 1 minus 1 gives 12. The count is added because % keeps a negative sign
        // in C++.
        return ((value - 1 + steps) % count + count) % count + 1;
    };
    if (section == DaySection) {
        day = wrap(day, steps, d.daysInMonth());
    } else if (section == MonthSection) {
        m = wrap(m, steps, 12);
        // From 31 January a step to February lands on the 28th or 29th, as the date must exist.
        day = qMin(day, QDate(y, m, 1).daysInMonth());
    } else {
        y += steps;
        if (y < 1 || y > 9999)
            return;
        day = qMin(day, QDate(y, m, 1).daysInMonth());
    }
    setDate(QDate(y, m, day));
    // The stepped part stays the one under the cursor.
    const QList<Part> after = parts();
    if (part < after.size())
        lineEdit()->setSelection(after[part].start, after[part].end - after[part].start);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    // The text was replaced since the last key, so the leftover typing is dropped and this key
    // starts afresh.
    if (m_typing && !isTyping())
        m_typing = false;
    const int key = event->key();
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QLineEdit* e = lineEdit();
    const auto partUnderCursor = [&] {
        if (e->hasSelectedText() && e->selectedText() == e->text())
            return 0;
        return partAt(e->hasSelectedText() ? e->selectionStart() : e->cursorPosition());
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused text uses up the key, so Enter does not go on to a dialog's default button.
        if (m_typing && !acceptTyped()) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        // The first Escape only undoes the typing and is accepted, so it does not close a dialog
        // around the box.
        if (m_typing) {
            stopTyping();
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int step = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : key == Qt::Key_PageUp ? 10 : -10;
        stepBy(step);
        event->accept();
        return;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With no typing under way this empties the part under the cursor and what follows it: on
        // the month of "18.11.2026" it leaves "18.".
        if (!m_typing)
            startTyping(partUnderCursor());
        if (m_retype)
            m_typed.clear();
        else
            m_typed.chop(1);
        m_retype = false;
        showTyped();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_typing) {
            event->accept(); // the typing goes on at its end
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Typing can begin only with a digit; separators count once it is under way.
    if (!command && text.size() == 1 && (isDigit(text[0]) || (m_typing && isSeparator(text[0])))) {
        if (!m_typing)
            startTyping(partUnderCursor());
        if (m_retype)
            m_typed.clear();
        m_retype = false;
        // The buffer stops at 12 characters; further ones are swallowed.
        if (m_typed.size() < 12)
            m_typed += text;
        showTyped();
        event->accept();
        return;
    }
    if (!command && !text.isEmpty() && text[0].isPrint()) {
        event->accept(); // letters and other characters are no part of a date typed
        return;
    }
    // Shortcuts and keys without printable text are left to Qt.
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    // isTyping compares the shown text, so it is asked before the base class can change it.
    const bool typing = isTyping();
    QDateEdit::focusInEvent(event);
    if (typing) {
        // Back after a refusal or another window: the typed text is still there.
        showTyped();
        if (m_retype)
            lineEdit()->setSelection(int(m_prefix.size()), int(m_typed.size()));
    }
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    if (isTyping()) {
        // Another window or the calendar takes the focus for a while: the typing goes on after it.
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
            // Going straight to QWidget skips the date edit's own handling, which would try to
            // settle the unfinished text.
            QWidget::focusOutEvent(event);
            return;
        }
        if (!acceptTyped()) {
            QWidget::focusOutEvent(event);
            return;
        }
    }
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the box as it leaves every other field (the typing is taken on the way out), rather than
    // walking its parts.
    return QWidget::focusNextPrevChild(next);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A click selects the part under it (after the line edit has placed its cursor); a drag that selected
    // text keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText() &&
        !isTyping()) {
        const QList<Part> p = parts();
        if (!p.isEmpty()) {
            const Part& part = p[partAt(lineEdit()->cursorPosition())];
            lineEdit()->setSelection(part.start, part.end - part.start);
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

// Checks a plain line edit: empty text passes, and a readable date is rewritten in one form, so
// "18.11.2026" becomes "2026-11-18", even when refuse is false. That argument only decides whether
// an unreadable text brings up a message and the focus.
bool readDateText(QLineEdit* edit, const QString& field, bool refuse)
{
    const QString text = edit->text();
    if (text.trimmed().isEmpty())
        return true;
    QDate d;
    if (readTypedDate(text, true, d) == TypedDate::Date) {
        const QString written = d.toString(QStringLiteral("yyyy-MM-dd"));
        // Equal text is not set again, which spares a needless change signal.
        if (written != text)
            edit->setText(written);
        return true;
    }
    if (refuse && !g_refusing) {
        g_refusing = true;
        try {
            messageBox(QStringLiteral("Uwaga"), DateEdit::refusalText(field, text), MessageIcon::Warning,
                       MessageButton::Ok);
        } catch (...) {
        }
        g_refusing = false;
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool acceptTypedDate(QDateEdit* edit)
{
    auto* d = qobject_cast<DateEdit*>(edit);
    // A plain QDateEdit, or none at all, has no typed text to settle and counts as accepted.
    return !d || d->acceptTyped();
}

bool acceptTypedDates(QWidget* form)
{
    // Stops at the first refusal, so the user gets one message and the focus goes to the box it is
    // about.
    for (DateEdit* d : form->findChildren<DateEdit*>())
        if (!d->acceptTyped())
            return false;
    return true;
}

} // namespace k7
