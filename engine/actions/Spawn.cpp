/*
 * Runs its parts side by side on one target. Each unfinished part gets the same full time step and
 * is stopped as soon as it is done; the whole is done once no part is left running.
 */
#include "engine/actions/Spawn.h"

#include "engine/base/Autoreleased.h"

#include <algorithm>
#include <new>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new (std::nothrow) Spawn(), [&](Spawn& spawn) {
        float duration = 0.0f;
        for (FiniteTimeAction* action : actions) {
            if (!action) continue;
            spawn.parts_.emplace_back(action);
            // Parts of 1 s and 3 s give 3 s, not the sum.
            duration = std::max(duration, action->getDuration());
        }
        if (spawn.parts_.empty()) return false;
        spawn.setDuration(duration);
        return true;
    });
}

bool Spawn::onlyMoves() const {
    return std::all_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->onlyMoves(); });
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (const RefPtr<FiniteTimeAction>& part : parts_) part->startWithTarget(target);
}

void Spawn::stop() {
    for (const RefPtr<FiniteTimeAction>& part : parts_) {
        // Finished parts were already stopped in advance.
        if (!part->isDone()) part->stop();
    }
    ActionInterval::stop();
}

double Spawn::advance(double dt) {
    if (isDone() || !getTarget()) return 0.0;
    dt = std::max(0.0, dt);
    elapsed_ += dt;
    bool allDone = true;
    for (const RefPtr<FiniteTimeAction>& part : parts_) {
        // Relies on a part staying done after its stop, until it is started again.
        if (part->isDone()) continue;
        part->advance(dt);
        if (!getTarget()) return 0.0; // stopped by a part
        if (part->isDone()) {
            part->stop();
        } else {
            allDone = false;
        }
    }
    if (!allDone) return 0.0;
    setDone(true);
    // The parts' own leftovers are not used: with a length of 3 s and 3.2 s elapsed, 0.2 s goes
    // back to the caller.
    return std::max(0.0, elapsed_ - static_cast<double>(getDuration()));
}

} // namespace engine
