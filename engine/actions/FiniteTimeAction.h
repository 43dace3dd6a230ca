#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    FiniteTimeAction() = default;
    void setDuration(float duration) { duration_ = duration < 0.0f ? 0.0f : duration; }

private:
    float duration_ = 0.0f;
};

} // namespace engine
