#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

protected:
    Show() = default;
    void execute() override;
};

} // namespace engine
