#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: update(progress) is called with the
// fraction of the duration elapsed, ending with exactly 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;
    explicit ActionInterval(float duration) { setDuration(duration); }
    // progress in [0, 1].
    virtual void update(float progress) = 0;

    double elapsed_ = 0.0;
};

} // namespace engine
