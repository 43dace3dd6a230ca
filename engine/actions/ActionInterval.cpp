/*
 * Adds up frame time and turns it into progress. At a duration of 1 s, 0.9 s elapsed plus a 0.3 s
 * frame finishes and returns about 0.2.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

double ActionInterval::advance(double dt) {
    if (isDone() || !getTarget()) return 0.0;
    elapsed_ += std::max(0.0, dt);
    const double duration = static_cast<double>(getDuration());
    // A zero duration fails this test and finishes below, so the division is never by zero.
    if (elapsed_ + kTimeEpsilon < duration) {
        // With reduced motion a move is at its end from the start.
        const bool atEnd = onlyMoves() && Director::getInstance()->isReducedMotion();
        update(atEnd ? 1.0f : static_cast<float>(elapsed_ / duration));
        return 0.0;
    }
    update(1.0f);
    setDone(true);
    return std::max(0.0, elapsed_ - duration);
}

} // namespace engine
