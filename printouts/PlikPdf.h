#pragma once

// Where "PDF" output goes: a file whose default name is the report title and whose folder the
// settings remember between runs.

#include <QString>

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
