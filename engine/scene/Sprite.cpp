/*
 * Builds sprites from an image file, a texture or nothing, and draws the chosen part of the
 * texture over the node's content rectangle. The factories meet in make and initWithTexture, and a
 * change of picture ends in setTextureRect, which keeps the rectangle and the content size in
 * step.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A null texture gives the default rectangle, so a sprite is still made when there is no picture;
// draw then skips it.
Rect wholeTexture(const Texture* texture) {
    return texture ? Rect(Vec2(0, 0), texture->getContentSize()) : Rect();
}

} // namespace

Sprite* Sprite::make(Texture* texture, const Rect& rect) {
    return autoreleased(new Sprite(), [&](Sprite& sprite) { return sprite.initWithTexture(texture, rect); });
}

Sprite* Sprite::create() { return make(nullptr, Rect()); }

Sprite* Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    return make(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture) { return make(texture, wholeTexture(texture)); }

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) { return make(texture, rect); }

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance().addImage(file)); }

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    // This overwrites a size set earlier, so a stretched sprite needs its content size set after
    // the picture.
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || texture_->isEmpty()) return;
    const Size size = getContentSize();
    Rect source = textureRect_;
    // A flipped sprite samples its rectangle backwards.
    if (flippedX_) source = Rect(source.getMaxX(), source.origin.y, -source.size.width, source.size.height);
    // Starts from the result of the x flip, so both flips combine. A rectangle with y from 10 to
    // 40 becomes origin 40, height -30, sampled from 40 back to 10.
    if (flippedY_) source = Rect(source.origin.x, source.getMaxY(), source.size.width, -source.size.height);
    renderer.drawTexture(*texture_, nodeToWorld, Rect(0, 0, size.width, size.height), source,
                         Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine
