#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

#include <new>

namespace engine {

Hide* Hide::create() {
    auto* action = new (std::nothrow) Hide();
    if (action) action->autorelease();
    return action;
}

void Hide::execute() { getTarget()->setVisible(false); }

} // namespace engine
