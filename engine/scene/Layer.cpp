#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

#include <new>

namespace engine {

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Layer::Layer() { setIgnoreAnchorPointForPosition(true); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
