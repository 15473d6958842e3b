/*
 * Passes exceptions caught around event handlers to showException, wrapping those of unknown type
 * in a std::runtime_error.
 */
#include "platform/widgets/Events.h"

#include "platform/widgets/MessageService.h"

#include <stdexcept>

namespace k7::events {

void reportUncaught(const std::exception& e)
{
    showException(e);
}

void reportUncaughtUnknown()
{
    showException(std::runtime_error("Unknown exception"));
}

} // namespace k7::events
