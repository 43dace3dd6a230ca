/*
 * Plays its steps in order on one target. advance drives it: it starts the current step, feeds it
 * time, stops it when done and passes the unused time on, until a step is unfinished or none is
 * left. With reduced motion it instead jumps a run of moves to their ends and holds for their
 * total length. Both paths share the current step and the hold fields, which startWithTarget
 * resets.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"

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
    holdEnd_ = 0;
    holdLeft_ = 0.0;
}

bool Sequence::onlyMoves() const {
    return std::all_of(steps_.begin(), steps_.end(), [](const auto& step) { return step->onlyMoves(); });
}

bool Sequence::jumpThroughMoves() {
    size_t end = current_;
    double length = 0.0;
    for (; end < steps_.size() && steps_[end]->onlyMoves(); ++end) {
        FiniteTimeAction* step = steps_[end].get();
        step->startWithTarget(getTarget());
        // With reduced motion a move (or a run of them inside) ends at once.
        step->advance(static_cast<double>(step->getDuration()));
        // No target means that the step stopped this sequence, so neither the step nor the hold is
        // touched any more.
        if (!getTarget()) return false;
        step->stop();
        length += static_cast<double>(step->getDuration());
    }
    // A holdEnd_ beyond current_ is what marks a hold. The caller has checked that the current
    // step is a move, so the run has at least one step.
    holdEnd_ = end;
    holdLeft_ = length;
    return true;
}

void Sequence::stop() {
    // Steps passed by a jump were stopped there and leave currentStarted_ false, so a stop during
    // a hold does not reach them again.
    if (currentStarted_ && current_ < steps_.size()) steps_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

double Sequence::advance(double dt) {
    if (isDone() || !getTarget()) return 0.0;
    double remaining = std::max(0.0, dt);
    elapsed_ += remaining;
    while (current_ < steps_.size()) {
        if (holdEnd_ > current_) {
            // With 0.6 s to hold, a step of 0.2 s leaves 0.4 s, while a step of 1 s ends the hold
            // and gives 0.4 s to the next action. The epsilon ends a hold that is short only by
            // rounding.
            if (remaining + kTimeEpsilon < holdLeft_) {
                holdLeft_ -= remaining;
                return 0.0;
            }
            remaining = std::max(0.0, remaining - holdLeft_);
            holdLeft_ = 0.0;
            current_ = holdEnd_;
            continue;
        }
        FiniteTimeAction* step = steps_[current_].get();
        // Asked only before a step starts, so a step already running when reduced motion is
        // switched on plays out normally.
        if (!currentStarted_ && step->onlyMoves() && Director::getInstance()->isReducedMotion()) {
            if (!jumpThroughMoves()) return 0.0;
            continue;
        }
        if (!currentStarted_) {
            // Started only when its turn comes, so the step reads the position or scale that the
            // steps before it left.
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
