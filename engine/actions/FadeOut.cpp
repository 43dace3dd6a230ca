/*
 * Creates the autoreleased fade; reading and blending the opacity is FadeTo's work.
 */
#include "engine/actions/FadeOut.h"

#include "engine/base/Autoreleased.h"

#include <new>

namespace engine {

FadeOut* FadeOut::create(float duration) { return autoreleased(new (std::nothrow) FadeOut(duration)); }

} // namespace engine
