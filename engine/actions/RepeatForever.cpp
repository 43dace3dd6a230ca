#include "engine/actions/RepeatForever.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
// A very short cycle in a very long frame must not stall the frame.
constexpr int kMaxCyclesPerFrame = 10000;
} // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        Log::error("RepeatForever", "create: null action");
        return nullptr;
    }
    return autoreleased(new (std::nothrow) RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

double RepeatForever::advance(double dt) {
    if (!getTarget()) return 0.0;
    double remaining = std::max(0.0, dt);
    for (int cycle = 0; cycle < kMaxCyclesPerFrame; ++cycle) {
        remaining = inner_->advance(remaining);
        if (!getTarget()) return 0.0; // stopped by the inner action
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        inner_->startWithTarget(getTarget());
        // A cycle of no length runs once per frame rather than forever.
        if (inner_->getDuration() <= 0.0f || remaining <= 0.0) return 0.0;
    }
    return 0.0;
}

} // namespace engine
