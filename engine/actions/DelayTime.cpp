/*
 * Creates the autoreleased wait; the timing comes from ActionInterval.
 */
#include "engine/actions/DelayTime.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

DelayTime* DelayTime::create(float duration) { return autoreleased(new (std::nothrow) DelayTime(duration)); }

} // namespace engine
