#pragma once

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class Event;
class Touch;

// Follows one touch at a time. onTouchBegan returning true claims the touch:
// its moves, end or cancel then come to this listener. A swallowing
// claimer keeps the listeners below from seeing the touch at all.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* kListenerId = "__touch_one_by_one";

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, kListenerId) {}

private:
    bool swallowTouches_ = false;
};

} // namespace engine
