/*
 * Creates touches whose current, previous and start locations begin equal.
 */
#include "engine/events/Touch.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    return autoreleased(new (std::nothrow) Touch(id, location));
}

} // namespace engine
