/*
 * Builds listeners for named custom events and refuses to build one without a name.
 */
#include "engine/events/EventListenerCustom.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"

#include <new>

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    if (eventName.empty()) {
        Log::error("EventListenerCustom", "create: empty event name");
        return nullptr;
    }
    // A failed allocation yields null here instead of throwing, so callers must check the result.
    return autoreleased(new (std::nothrow) EventListenerCustom(eventName, std::move(callback)));
}

} // namespace engine
