#pragma once

#include "platform/report/PageModel.h"

#include <QString>

namespace k7::report {

// The texts of a page model as a text, HTML or CSV file. Rows are the texts that share a line of a
// page, left to right; pages follow one another. Texts are written as they print (HTML escaped).
// Throws EPrintError when the file cannot be written.
class ReportExport
{
public:
    static void toText(const Document& document, const QString& path);
    static void toHtml(const Document& document, const QString& path);
    static void toCsv(const Document& document, const QString& path, QChar separator = QLatin1Char(';'));

    // A file name made of a report title: "/", "\\", ":" and control characters (and the other
    // characters no file name should hold) become "-", so a number such as 12/03/2024 never picks a
    // folder; blanks around it and leading dots are dropped. Empty titles give "Wydruk".
    static QString fileNameFromTitle(const QString& title);

    // The rows of one page: each the texts of one line, left to right.
    static QList<QStringList> rows(const Page& page);
};

} // namespace k7::report
