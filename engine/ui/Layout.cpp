/*
 * Fills a widget's content rectangle with a background colour, tinted by the displayed colour and
 * opacity, once a colour has been set.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() {
    return autoreleased(new Layout(), [](Layout& layout) { return layout.init(); });
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // Set after the base init so that the corner anchor is the one that stays.
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::setBackGroundColor(const Color3B& color, uint8_t opacity) {
    hasBackground_ = true;
    background_ = color;
    backgroundOpacity_ = opacity;
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!hasBackground_) return;
    const Size size = getContentSize();
    const Color3B tint = getDisplayedColor();
    // Multiplying before dividing keeps the precision, and the result rounds down: 200 under a
    // tint of 128 gives 25600 / 255 = 100, while a tint of 255 leaves it at 200.
    const Color4B color(static_cast<uint8_t>(background_.r * tint.r / 255),
                        static_cast<uint8_t>(background_.g * tint.g / 255),
                        static_cast<uint8_t>(background_.b * tint.b / 255),
                        static_cast<uint8_t>(backgroundOpacity_ * getDisplayedOpacity() / 255));
    renderer.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height), color);
}

} // namespace engine::ui
