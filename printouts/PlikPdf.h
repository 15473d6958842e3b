#pragma once

// Where "PDF" output goes: a file whose default name is the report title and whose folder the
// settings remember between runs.

#include <QString>

#include <functional>

namespace k7::report {
class Report;
}
class TForm_MainFaktury;

// The title as a file name (k7::report::ReportExport::fileNameFromTitle), so a number such as 12/03/2024
// never chooses a folder, with ".pdf" added. An empty title gives "Wydruk.pdf".
QString NazwaPlikuPdf(const QString& tytul);

// The folder of the last PDF written (settings [Admin] FolderPDF), else the documents folder.
QString FolderPdf();
void ZapamietajFolderPdf(const QString& plik);

// Asks where to write the PDF of the given title (k7::report::ReportFiles::choose: the save dialog at the
// title's name in the folder the program's rules propose, FolderPdf, which remember the folder chosen).
// The chosen path, ".pdf" added when it has no extension, an existing file only when the user agreed to
// replace it; empty when the user cancelled.
QString WybierzPlikPdf(const QString& tytul);

// Runs drukuj with the report's prints going, one after another, into one PDF file titled tytul (the
// copies of one printout in one file). Raises EPrintError when the file cannot be written; the report
// prints on its printer again afterwards.
void DrukujDoPlikuPdf(k7::report::Report& raport, const QString& plik, const QString& tytul,
                      const std::function<void()>& drukuj);

// The program's rules for the files of printouts and previews (k7::report::ReportFiles): proposed in
// FolderPdf, the folder chosen remembered, and each file written named in the window's status bar.
void UstawPlikiWydrukow(TForm_MainFaktury& okno);
