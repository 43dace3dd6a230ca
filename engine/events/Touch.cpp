#include "engine/events/Touch.h"

#include <new>

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new (std::nothrow) Touch(id, location);
    if (touch) touch->autorelease();
    return touch;
}

} // namespace engine
