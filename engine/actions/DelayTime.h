/*
 * Declares an action that takes up time and leaves its target unchanged.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits; used inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
    // A wait between two moves therefore does not split the run that a sequence plays at once.
    bool onlyMoves() const override { return true; }
};

} // namespace engine
