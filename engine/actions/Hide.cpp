/*
 * Hides the target in one step, by clearing its visibility when the action executes.
 */
#include "engine/actions/Hide.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

Hide* Hide::create() { return autoreleased(new (std::nothrow) Hide()); }

void Hide::execute() { getTarget()->setVisible(false); }

} // namespace engine
