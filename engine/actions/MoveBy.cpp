/*
 * Places the node at its recorded start plus a share of the offset.
 */
#include "engine/actions/MoveBy.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new (std::nothrow) MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Worked out from the start each time, so rounding errors do not add up over the frames.
void MoveBy::update(float progress) { getTarget()->setPosition(start_ + delta_ * progress); }

} // namespace engine
