#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

#include <new>

namespace engine {

Show* Show::create() {
    auto* action = new (std::nothrow) Show();
    if (action) action->autorelease();
    return action;
}

void Show::execute() { getTarget()->setVisible(true); }

} // namespace engine
