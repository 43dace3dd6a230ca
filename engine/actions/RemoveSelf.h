#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent, with cleanup (which ends the target's
// actions, this one's sequence included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

protected:
    RemoveSelf() = default;
    void execute() override;
};

} // namespace engine
