#pragma once

#include "platform/system/Formats.h"

#include <QDateEdit>
#include <QList>

class QLineEdit;

namespace k7 {

// The date box of every date field of the program.
// - Typing: digits replace the date from the part (year, month, day) under the cursor onward. A click at
//   the start of the box or Tab selects its first part, so a whole date can be typed there, with or without
//   separators, in any order readTypedDate (Formats.h) reads: 18.11.2026, 18112026, 2026-11-18. Digits typed
//   on a later part replace that part and the ones after it, as far as they go: "5" on the day of
//   2026-12-31 gives 2026-12-05, "2023" on the year of 2024-02-01 gives 2023-02-01.
// - What was typed is taken when Enter is pressed, the box is left, or acceptTyped() is called; until then
//   date() is the date before the typing. A text that is no date (31.02.2020) is refused in Polish naming
//   the field, and stays in the box for correction. Esc drops the typing.
// - Up and Down (Page Up and Page Down: by ten) and the wheel step only the part under the cursor, wrapping
//   within it: Up on the day of 2026-12-31 gives 2026-12-01, never a date of another month or year.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    explicit DateEdit(const QDate& date, QWidget* parent = nullptr);

    // The field's name in a refusal. Without one: the label before the box in its layout, else "Data".
    void setFieldName(const QString& name) { m_fieldName = name; }
    QString fieldName() const;

    // Takes what was typed: true when nothing was or it is a date (now the box's date), false after the
    // refusal box.
    bool acceptTyped();
    bool isTyping() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

    // The refusal's text: "Pole "Data wystawienia KP": "31.02.2020" nie jest poprawną datą. ...".
    static QString refusalText(const QString& field, const QString& text);

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Part
    {
        int start = 0;
        int end = 0;
        Section section = NoSection;
    };
    QList<Part> parts() const; // of the date as shown, in the display format
    int partAt(int position) const;
    void startTyping(int part);
    void showTyped();
    void stopTyping();
    TypedDate readTyped(QDate& value) const;

    QString m_fieldName;
    bool m_typing = false;
    bool m_retype = false; // after a refusal the next digit starts the typing afresh
    int m_part = 0;        // the part the typing began on
    QDate m_base;          // the date when the typing began
    QString m_prefix;      // the parts before m_part as shown
    QString m_typed;
};

// A date typed into a text box of a date kept as text ("yyyy-MM-dd"): an empty box is no date and passes;
// a date as readTypedDate reads it (year first when the order is open) is rewritten as "yyyy-MM-dd"; any
// other text is refused by the field's name (unless refuse is false), stays in the box, selected, and the
// result is false.
bool readDateText(QLineEdit* edit, const QString& field, bool refuse = true);

// For boxes known as QDateEdit: takes what was typed into a DateEdit (see DateEdit::acceptTyped); true for
// any other box.
bool acceptTypedDate(QDateEdit* edit);
// Takes what was typed into every DateEdit of a form before an action reads their dates: false at the first
// refusal (that box has the focus), so the action stops instead of taking the date before the typing.
bool acceptTypedDates(QWidget* form);

} // namespace k7
