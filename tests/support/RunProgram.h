#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace k7test {

// What a program (pdftotext, pdfinfo...) writes to its standard output; empty when it did not finish.
inline QString runProgram(const QString& program, const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file as pdftotext lays it out.
inline QString pdfText(const QString& path)
{
    return runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The same, a text per page, in order.
inline QStringList pdfPages(const QString& path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace k7test
