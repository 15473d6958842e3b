#pragma once

#include "platform/report/TextElement.h"

namespace k7::report {

// Several lines of text: lines().clear(); lines().append("..."). Each line may wrap by itself;
// with autoStretch the memo grows downwards with its lines.
class Memo : public TextElement
{
public:
    Memo(Band* band, const QString& name);

    QStringList& lines() { return m_lines; }
    const QStringList& lines() const { return m_lines; }
    void setLines(const QStringList& l) { m_lines = l; }
    QString text() const override { return m_lines.join(QLatin1Char('\n')); }

private:
    QStringList m_lines;
};

// A rich-text box. Only plain lines are ever put into it, and it draws them as plain text: markup
// such as "<b>" prints as typed.
class RichText : public Memo
{
public:
    RichText(Band* band, const QString& name);
};

} // namespace k7::report
