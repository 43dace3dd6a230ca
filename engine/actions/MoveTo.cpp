/*
 * Slides a node from the position it has at the start to a fixed end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new (std::nothrow) MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    // The end is set as given, since start plus difference can miss it by a rounding error.
    getTarget()->setPosition(progress >= 1.0f ? end_ : start_ + (end_ - start_) * progress);
}

} // namespace engine
