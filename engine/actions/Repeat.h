#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times back to back, carrying leftover time
// from one run into the next.
class Repeat : public ActionInterval {
public:
    // Null when action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    void update(float) override {}

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

} // namespace engine
