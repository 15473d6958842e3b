#include "platform/report/ReportFiles.h"

#include "platform/report/ReportExport.h"
#include "platform/widgets/MessageService.h"

#include <QDir>

namespace k7::report {

namespace {
ReportFileRules g_rules;
} // namespace

void ReportFiles::setRules(ReportFileRules rules)
{
    g_rules = std::move(rules);
}

QString ReportFiles::choose(const QString& caption, const QString& title, const QString& filter,
                            const QString& suffix)
{
    QString folder = g_rules.folder ? g_rules.folder() : QString();
    if (folder.isEmpty())
        folder = QDir::homePath();
    QString name = ReportExport::fileNameFromTitle(title);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    const QString path = askSaveFileName(caption, QDir(folder).filePath(name), filter, suffix);
    if (!path.isEmpty() && g_rules.chosen)
        g_rules.chosen(path);
    return path;
}

void ReportFiles::written(const QString& path)
{
    if (g_rules.written)
        g_rules.written(path);
}

} // namespace k7::report
