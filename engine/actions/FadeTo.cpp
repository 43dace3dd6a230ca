/*
 * Fades a node by noting its opacity at the start and blending from there to the end value on each
 * update.
 */
#include "engine/actions/FadeTo.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <new>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new (std::nothrow) FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    const float value =
        static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * progress;
    // Rounds rather than truncates: half way from 255 to 0, 127.5 becomes 128.
    getTarget()->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

} // namespace engine
