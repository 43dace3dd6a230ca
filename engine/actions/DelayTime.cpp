#include "engine/actions/DelayTime.h"

#include <new>

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new (std::nothrow) DelayTime(duration);
    if (action) action->autorelease();
    return action;
}

} // namespace engine
