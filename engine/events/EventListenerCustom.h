/*
 * Pairs an event name with the callback to run for it, using the name itself as the listener id.
 */
#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Called for every custom event of one name.
class EventListenerCustom : public EventListener {
public:
    // Null for an empty name.
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return getListenerId(); }
    void invoke(EventCustom* event) const {
        // Calling an empty std::function would throw, so a listener created without a callback
        // does nothing when invoked.
        if (callback_) callback_(event);
    }

protected:
    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Type::Custom, eventName), callback_(std::move(callback)) {}

private:
    std::function<void(EventCustom*)> callback_;
};

} // namespace engine
