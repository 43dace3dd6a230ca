/*
 * Replays one inner action a fixed number of times. Starting it starts the first run; advance then
 * feeds time to the inner action, stops it when it is done and starts it again until the count is
 * reached.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <new>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        Log::error("Repeat", "create: null action");
        return nullptr;
    }
    return autoreleased(new (std::nothrow) Repeat(action, times));
}

// Reads the action's duration, so create has to turn null away first.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // advance has already stopped the inner action after the last run, so it is not stopped twice.
    if (completed_ < times_ && !inner_->isDone()) inner_->stop();
    ActionInterval::stop();
}

double Repeat::advance(double dt) {
    if (isDone() || !getTarget()) return 0.0;
    double remaining = std::max(0.0, dt);
    elapsed_ += remaining;
    while (completed_ < times_) {
        // With an inner move of 1 s, a step of 2.5 s ends two runs and puts 0.5 s into the third.
        remaining = inner_->advance(remaining);
        if (!getTarget()) return 0.0; // stopped by the inner action
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(getTarget());
    }
    // Reached at once when times_ is 0, with the whole step handed back.
    setDone(true);
    return remaining;
}

} // namespace engine
