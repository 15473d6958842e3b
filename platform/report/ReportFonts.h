#pragma once

#include <QString>

namespace k7::report {

// The report forms name Tahoma, Calibri and Courier New. They are mapped to metric-compatible free
// fonts (Wine's Tahoma, Carlito, Liberation Mono) by fontconfig aliases that ship with the program,
// so that widths, wraps and page counts are the same on every machine. Call once after the
// application object exists (program start, test start); later calls do nothing.
void installReportFonts();

// The family a report font name resolves to (for checks and tests).
QString resolvedFontFamily(const QString& family);

} // namespace k7::report
