/*
 * Builds a node that takes the director's window size once, in init(); a later change of
 * resolution does not resize it.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"

#include <new>

namespace engine {

Layer* Layer::create() {
    return autoreleased(new (std::nothrow) Layer(), [](Layer& layer) { return layer.init(); });
}

Layer::Layer() { setIgnoreAnchorPointForPosition(true); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
