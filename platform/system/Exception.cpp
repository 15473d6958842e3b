#include "platform/system/Exception.h"

#include <new>
#include <stdexcept>

namespace k7 {

QString exceptionClassName(const std::exception& e)
{
    if (auto k = dynamic_cast<const Exception*>(&e))
        return k->className();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("EOutOfMemory");
    if (dynamic_cast<const std::out_of_range*>(&e))
        return QStringLiteral("ERangeError");
    return QStringLiteral("Exception");
}

} // namespace k7
