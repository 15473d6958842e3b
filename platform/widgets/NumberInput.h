#pragma once

#include <QString>

class QLineEdit;

namespace k7 {

// Numbers typed into the program's boxes and grid cells. A text is read by tryReadTypedNumber (strToInt
// for a whole number; Formats.h says what each accepts), so "1847,35", "1847.35" and "1 847,35" are one
// number; anything else ("1e3", "12a") is refused with a box that names the field and repeats the text,
// and nothing is taken from it.

enum class NumberKind { Decimal, Whole };

// The refusal's text: "Pole "Cena netto": "12x" nie jest liczbą. ...".
QString numberRefusalText(const QString& label, const QString& text, NumberKind kind = NumberKind::Decimal);
// Shows the refusal (caption "Uwaga", warning icon). While one refusal box is open no other is shown:
// the box takes the focus, and a box's focus-out handler must not refuse the same text again.
void refuseNumber(const QString& label, const QString& text, NumberKind kind = NumberKind::Decimal);

// Reads an edit's text (an empty one is unreadable too); on a refusal the edit keeps its text, takes the
// focus and has it selected, and the result is false.
bool readNumber(QLineEdit* edit, const QString& label, double& value);
bool readWholeNumber(QLineEdit* edit, const QString& label, int& value);

} // namespace k7
