/*
 * Carries a touch and its phase to listeners.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/Touch.h"

namespace engine {

// A touch changing phase.
class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}

    TouchPhase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

private:
    TouchPhase phase_;
    // A plain pointer that holds no reference, so the touch must outlive the event.
    Touch* touch_;
};

} // namespace engine
