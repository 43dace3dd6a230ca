/*
 * Creates the autoreleased fade; the fading itself is done by FadeTo.
 */
#include "engine/actions/FadeIn.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

FadeIn* FadeIn::create(float duration) { return autoreleased(new (std::nothrow) FadeIn(duration)); }

} // namespace engine
