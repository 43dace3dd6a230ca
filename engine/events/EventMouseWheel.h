#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/Event.h"

namespace engine {

// The mouse wheel (or a touchpad's two-finger scroll) turned over a point of
// the screen. Amounts are in notches of a wheel, fractions for the smooth
// devices; y is positive when the wheel turns away from the player (the page
// should show what lies above), x when it turns to the right.
class EventMouseWheel : public Event {
public:
    EventMouseWheel(const Vec2& location, float scrollX, float scrollY)
        : Event(Type::MouseWheel), location_(location), scrollX_(scrollX), scrollY_(scrollY) {}

    // Where the pointer is, in design coordinates.
    const Vec2& getLocation() const { return location_; }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }

private:
    Vec2 location_;
    float scrollX_;
    float scrollY_;
};

} // namespace engine
