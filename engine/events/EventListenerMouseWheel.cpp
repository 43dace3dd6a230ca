/*
 * Creates mouse wheel listeners through the autorelease helper; a failed allocation gives null.
 */
#include "engine/events/EventListenerMouseWheel.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

EventListenerMouseWheel* EventListenerMouseWheel::create() {
    return autoreleased(new (std::nothrow) EventListenerMouseWheel());
}

} // namespace engine
