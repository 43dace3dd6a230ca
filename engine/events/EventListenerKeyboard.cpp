/*
 * Creates keyboard listeners through the autorelease helper; a failed allocation gives null.
 */
#include "engine/events/EventListenerKeyboard.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new (std::nothrow) EventListenerKeyboard());
}

} // namespace engine
