/*
 * Builds a layer of a single colour and draws it as a filled rectangle over its content size.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <new>

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return autoreleased(new (std::nothrow) LayerColor(),
                        [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the window size and would overwrite the size given
    // here.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The displayed values include what the parent cascades: alpha 200 under a parent shown at 128
    // is drawn at 100.
    renderer.fillRect(nodeToWorld, Rect(Vec2(), getContentSize()),
                      Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine
