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

} // namespace k7test
