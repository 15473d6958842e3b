/*
 * Reads numbers from edits and refuses unreadable text with a warning box. On failure the readers
 * pass the text to refuseNumber, then return the focus for correction. They share one flag that
 * marks an open refusal box.
 */
#include "platform/widgets/NumberInput.h"

#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"

#include <QLineEdit>

namespace k7 {

namespace {

bool g_refusing = false;

void focusForCorrection(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

QString numberRefusalText(const QString& label, const QString& text, NumberKind kind)
{
    const QString what =
        kind == NumberKind::Whole ? QStringLiteral("liczbą całkowitą") : QStringLiteral("liczbą");
    const QString example = kind == NumberKind::Whole ? QStringLiteral("5") : QStringLiteral("1847,35");
    // One arg() call fills all four places, so a typed "%3" stays as typed.
    return QStringLiteral("Pole \"%1\": \"%2\" nie jest %3.\nProszę wpisać liczbę, na przykład %4.")
        .arg(label, text.trimmed(), what, example);
}

void refuseNumber(const QString& label, const QString& text, NumberKind kind)
{
    if (g_refusing)
        return;
    g_refusing = true;
    // Anything thrown ends here, so the flag is cleared; left set, it would silence every later
    // refusal.
    try {
        messageBox(QStringLiteral("Uwaga"), numberRefusalText(label, text, kind), MessageIcon::Warning,
                   MessageButton::Ok);
    } catch (...) {
    }
    g_refusing = false;
}

bool readNumber(QLineEdit* edit, const QString& label, double& value)
{
    if (tryReadTypedNumber(edit->text(), value))
        return true;
    // Taken before the call, as the flag is false again after a shown box; a nested refusal leaves
    // the focus alone.
    const bool shown = !g_refusing;
    refuseNumber(label, edit->text());
    if (shown)
        focusForCorrection(edit);
    return false;
}

bool readWholeNumber(QLineEdit* edit, const QString& label, int& value)
{
    if (tryStrToInt(edit->text(), value))
        return true;
    const bool shown = !g_refusing;
    refuseNumber(label, edit->text(), NumberKind::Whole);
    if (shown)
        focusForCorrection(edit);
    return false;
}

} // namespace k7
