#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

#include <new>

namespace engine {

RemoveSelf* RemoveSelf::create() {
    auto* action = new (std::nothrow) RemoveSelf();
    if (action) action->autorelease();
    return action;
}

void RemoveSelf::execute() { getTarget()->removeFromParentAndCleanup(true); }

} // namespace engine
