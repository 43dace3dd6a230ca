#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Changes only where its node stands and how large it is drawn, or
    // nothing at all (a wait): with reduced motion (Director) such an action
    // shows its end at once and waits out its duration, and a sequence
    // does the same with each run of such steps taken together, so that a
    // pulse (a scale up and back) holds still.
    virtual bool onlyMoves() const { return false; }

protected:
    FiniteTimeAction() = default;
    void setDuration(float duration) { duration_ = duration < 0.0f ? 0.0f : duration; }

private:
    float duration_ = 0.0f;
};

} // namespace engine
