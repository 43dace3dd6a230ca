/*
 * Creates one-by-one touch listeners through the autorelease helper; a failed allocation gives
 * null.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new (std::nothrow) EventListenerTouchOneByOne());
}

} // namespace engine
