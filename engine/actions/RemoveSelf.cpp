/*
 * Takes the target out of its parent as the last thing execute does, since the cleanup ends this
 * action too.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

RemoveSelf* RemoveSelf::create() { return autoreleased(new (std::nothrow) RemoveSelf()); }

void RemoveSelf::execute() { getTarget()->removeFromParentAndCleanup(true); }

} // namespace engine
