#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace engine
