#pragma once

// Where "PDF" output goes: a file whose default name is the report title and whose folder the
// settings remember between runs.

#include <QString>

#include <functional>

namespace k7::report {
class Report;
}

// The title as a file name: "/", "\", ":" and control characters become "-", so a number such as
// 12/03/2024 never chooses a folder; blanks around it are dropped and ".pdf" is added. An empty
// title gives "Wydruk.pdf".
QString NazwaPlikuPdf(const QString& tytul);

// The folder of the last PDF written (settings [Admin] FolderPDF), else the documents folder.
QString FolderPdf();
void ZapamietajFolderPdf(const QString& plik);

// Asks where to write the PDF of the given title (the message service's save dialog, starting at the
// remembered folder with the title's name). The chosen path, ".pdf" added when it has no extension;
// empty when the user cancelled. The folder is remembered.
QString WybierzPlikPdf(const QString& tytul);

// Runs drukuj with the report's prints going, one after another, into one PDF file titled tytul (the
// copies of one printout in one file). Raises EPrintError when the file cannot be written; the report
// prints on its printer again afterwards.
void DrukujDoPlikuPdf(k7::report::Report& raport, const QString& plik, const QString& tytul,
                      const std::function<void()>& drukuj);
