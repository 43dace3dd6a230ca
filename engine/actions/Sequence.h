#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after another. The time left over when a step finishes
// goes to the next step in the same frame. With reduced motion (Director)
// each run of steps that only move (onlyMoves) is played to its end at once
// and then waited out, so a scale up and back shows no change at all and
// the steps after the run start when they would have.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; null when nothing is left.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    bool onlyMoves() const override;

protected:
    Sequence() = default;
    void update(float) override {}

private:
    // Plays the run of moves from the current step to their ends and holds
    // for their length; false when that stopped the sequence.
    bool jumpThroughMoves();

    std::vector<RefPtr<FiniteTimeAction>> steps_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    // While holding: the step after the run of moves, and the time left.
    size_t holdEnd_ = 0;
    double holdLeft_ = 0.0;
};

} // namespace engine
