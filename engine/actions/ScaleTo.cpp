/*
 * Blends both scale axes in a straight line from what the node has at the start to fixed end
 * factors.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new (std::nothrow) ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    // Sets the end factors directly, so no rounding error is left for a later action to start
    // from.
    if (progress >= 1.0f) {
        getTarget()->setScale(endX_, endY_);
        return;
    }
    // From 1 to 3, a progress of 0.25 gives 1.5.
    getTarget()->setScale(startX_ + (endX_ - startX_) * progress, startY_ + (endY_ - startY_) * progress);
}

} // namespace engine
