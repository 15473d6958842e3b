#include "platform/system/ProgramIdentity.h"

#include <QCoreApplication>

namespace k7 {

namespace {
ProgramIdentity& stored()
{
    static ProgramIdentity identity;
    return identity;
}
} // namespace

void setProgramIdentity(const ProgramIdentity& identity)
{
    stored() = identity;
}

ProgramIdentity programIdentity()
{
    ProgramIdentity i = stored();
    if (i.name.isEmpty())
        i.name = QCoreApplication::applicationName();
    if (i.fileTag.isEmpty())
        i.fileTag = i.name.toLower();
    return i;
}

} // namespace k7
