#pragma once

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class EventMouseWheel;

// Hears the mouse wheel, in the order touches are offered: topmost node
// first. onWheel returning true takes the turn; a swallowing listener that
// takes it keeps the listeners below from hearing it.
class EventListenerMouseWheel : public EventListener {
public:
    static constexpr const char* kListenerId = "__mouse_wheel";

    static EventListenerMouseWheel* create();

    void setSwallowWheel(bool swallow) { swallowWheel_ = swallow; }
    bool isSwallowWheel() const { return swallowWheel_; }

    std::function<bool(EventMouseWheel*)> onWheel;

protected:
    EventListenerMouseWheel() : EventListener(Type::MouseWheel, kListenerId) {}

private:
    bool swallowWheel_ = true;
};

} // namespace engine
