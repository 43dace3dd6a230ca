/*
 * Shows the target in one step, by setting its visibility when the action executes.
 */
#include "engine/actions/Show.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <new>

namespace engine {

Show* Show::create() { return autoreleased(new (std::nothrow) Show()); }

void Show::execute() { getTarget()->setVisible(true); }

} // namespace engine
