#pragma once

// The files written of reports: where one is proposed and who hears that one was written. The program
// sets its rules once (its documents folder, its status bar); unset, files are proposed in the home folder
// and nobody is told.

#include <QString>

#include <functional>

namespace k7::report {

struct ReportFileRules
{
    std::function<QString()> folder;                  // the folder a file is proposed in
    std::function<void(const QString& path)> chosen;  // a file chosen: its folder is proposed next time
    std::function<void(const QString& path)> written; // a file written
};

class ReportFiles
{
public:
    static void setRules(ReportFileRules rules);

    // Asks where to write the file of a report titled title: the message service's save dialog in the
    // proposed folder, the title made a file name (ReportExport::fileNameFromTitle) with the suffix; the
    // suffix is added to a name without one and an existing file is replaced only when the user agrees
    // (askSaveFileName). Empty when cancelled.
    static QString choose(const QString& caption, const QString& title, const QString& filter,
                          const QString& suffix);
    // Tells the program that the file was written.
    static void written(const QString& path);
};

} // namespace k7::report
