#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Changes the target's opacity, from what it is when the action starts, to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void update(float progress) override;

private:
    uint8_t start_ = 255;
    uint8_t end_;
};

} // namespace engine
