#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

#include <new>

namespace engine {

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene() { setIgnoreAnchorPointForPosition(true); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
