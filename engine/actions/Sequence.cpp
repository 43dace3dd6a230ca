#include "engine/actions/Sequence.h"

#include "engine/base/Autoreleased.h"

#include <algorithm>
#include <new>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new (std::nothrow) Sequence(), [&](Sequence& sequence) {
        float duration = 0.0f;
        for (FiniteTimeAction* action : actions) {
            if (!action) continue;
            sequence.steps_.emplace_back(action);
            duration += action->getDuration();
        }
        if (sequence.steps_.empty()) return false;
        sequence.setDuration(duration);
        return true;
    });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < steps_.size()) steps_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

double Sequence::advance(double dt) {
    if (isDone() || !getTarget()) return 0.0;
    double remaining = std::max(0.0, dt);
    elapsed_ += remaining;
    while (current_ < steps_.size()) {
        FiniteTimeAction* step = steps_[current_].get();
        if (!currentStarted_) {
            step->startWithTarget(getTarget());
            currentStarted_ = true;
        }
        remaining = step->advance(remaining);
        if (!getTarget()) return 0.0; // stopped by the step itself
        if (!step->isDone()) return 0.0;
        step->stop();
        currentStarted_ = false;
        ++current_;
    }
    setDone(true);
    return remaining;
}

} // namespace engine
