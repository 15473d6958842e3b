#pragma once

// The VAT rates the program knows: what every rate field offers and the only texts one takes (the goods
// card, the lines of the editors, the default rate of the options, the calculator). A text outside the
// list would be read as a rate of 0 (or cut to the column's width) and print a gross equal to the net.

#include <QString>
#include <QStringList>

// The rates in the order the lists offer them: "0", "5", "7", "8", "23", "zw.", "nd.", "np.".
const QStringList& StawkiVat();

// True for a rate of the list, blanks around it aside. The empty text is no rate.
bool ZnanaStawkaVat(const QString& tekst);

// True for a rate a document's line may carry: the list's, or one of earlier years (22, 3) that documents
// restored from old data were issued at. Those are no longer offered, but such a document is still opened,
// corrected and saved again, and its lines are read at the rate they name.
bool StawkaWierszaDokumentu(const QString& tekst);

// The refusal of a text that is no known rate, naming the field it was typed into; it lists the rates.
QString OdmowaStawkiVat(const QString& pole, const QString& tekst);
