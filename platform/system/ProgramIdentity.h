#pragma once

#include <QString>

namespace k7 {

// Who the platform works for. A few things the platform makes are named after the program: the
// program sets its identity once at start, before it takes the single-instance lock or shows a box.
struct ProgramIdentity
{
    // The single-instance lock file "<name>.lock" and local socket "<name in lower case>-<user>-<hash>",
    // and the caption of message boxes until the program sets another (MessageService).
    QString name;
    // Written into the platform's own files to recognise them: grid column layouts carry
    // "<fileTag>-columns" and are refused with another tag, so it must stay the same across versions.
    QString fileTag;
};

// Empty fields take their defaults (see programIdentity).
void setProgramIdentity(const ProgramIdentity& identity);

// The identity set; until then, and for fields set empty, the program file's name without its
// extension for `name` (the application's name when there is no program file), and `name` in lower
// case for `fileTag`.
ProgramIdentity programIdentity();

// The folder the program works in and its version text, as the program sets them at start (tests point
// the folder at a temporary one); empty until set.
void setProgramFolder(const QString& folder);
QString programFolder();
void setProgramVersion(const QString& version);
QString programVersion();

} // namespace k7
