#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that happens at once, in the frame its time arrives, and hands
// all of that frame's time on.
class ActionInstant : public FiniteTimeAction {
public:
    double advance(double dt) override;

protected:
    ActionInstant() = default;
    virtual void execute() = 0;
};

} // namespace engine
