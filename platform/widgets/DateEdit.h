#pragma once

#include <QDateEdit>

namespace k7 {

// A date box that takes typed dates as the date pickers users know do: a click selects the whole part
// (year, month, day) under it, so digits typed replace that part instead of being refused in the middle
// of it; a year typed with two digits is a year of this century. A handler that reads date() while the
// box may still hold typed text (a tool button takes no focus) calls interpretText() first.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(const QDate& date, QWidget* parent = nullptr);

    void fixup(QString& input) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace k7
