/*
 * Gives a root node the director's window size and, from the constructor on, lets its position
 * place the bottom-left corner whatever its anchor.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"

#include <new>

namespace engine {

Scene* Scene::create() {
    return autoreleased(new (std::nothrow) Scene(), [](Scene& scene) { return scene.init(); });
}

Scene::Scene() { setIgnoreAnchorPointForPosition(true); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
