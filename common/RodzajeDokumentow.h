#pragma once

// Document kinds of the editor: the texts in stored order (the index is RODZAJ), the order in which
// the user sees them, and the texts by which operations tell kinds apart.

#include <QString>
#include <QStringList>

inline constexpr const char* RodzajFakturaVat = "faktura VAT";
inline constexpr const char* RodzajWew = "VAT wew.";
inline constexpr const char* RodzajRR = "VAT RR";
inline constexpr const char* RodzajRRFundusz = "VAT RR fundusz";
inline constexpr const char* RodzajZaliczkowa = "faktura zaliczkowa";
inline constexpr const char* RodzajZakupowa = "faktura zakupowa";
inline constexpr const char* RodzajParagon = "paragon";

// Stored order: index 0..11 is the kind code.
QStringList RodzajeWKolejnosciZapisu();
// The order of the visible list ("faktura VAT z przelewem" second, "VAT RR fundusz" eighth).
QStringList RodzajeWKolejnosciWidocznej();

// The two farmer kinds, compared lower-cased.
bool JestRodzajemRR(const QString& rodzaj);

// Payment forms that mean the document is paid in full at issue.
bool FormaZaplacona(const QString& forma);
