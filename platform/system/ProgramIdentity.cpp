#include "platform/system/ProgramIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace k7 {

namespace {
ProgramIdentity& stored()
{
    static ProgramIdentity identity;
    return identity;
}

QString& storedFolder()
{
    static QString folder;
    return folder;
}

QString& storedVersion()
{
    static QString version;
    return version;
}
} // namespace

void setProgramIdentity(const ProgramIdentity& identity)
{
    stored() = identity;
}

ProgramIdentity programIdentity()
{
    ProgramIdentity i = stored();
    // The program file's name, not applicationName(): that one may change while the program runs,
    // and a lock taken under one name would not be seen under the other.
    if (i.name.isEmpty())
        i.name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (i.name.isEmpty())
        i.name = QCoreApplication::applicationName();
    if (i.fileTag.isEmpty())
        i.fileTag = i.name.toLower();
    return i;
}

void setProgramFolder(const QString& folder)
{
    storedFolder() = folder;
}

QString programFolder()
{
    return storedFolder();
}

void setProgramVersion(const QString& version)
{
    storedVersion() = version;
}

QString programVersion()
{
    return storedVersion();
}

} // namespace k7
