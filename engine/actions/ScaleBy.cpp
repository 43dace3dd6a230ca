/*
 * Scales a node relative to the scale it has at the start, each axis by its own factor or both by
 * the same one.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new (std::nothrow) ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float progress) {
    // The end depends on the start: scale 2 with factor 1.5 ends at 3 and shows 2.5 half way.
    const float endX = startX_ * byX_;
    const float endY = startY_ * byY_;
    // Sets the product itself, without the rounding error of the blend.
    if (progress >= 1.0f) {
        getTarget()->setScale(endX, endY);
        return;
    }
    getTarget()->setScale(startX_ + (endX - startX_) * progress, startY_ + (endY - startY_) * progress);
}

} // namespace engine
