/*
 * Draws one texture stretched over a widget, whose size follows the texture until a caller sets
 * one.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

ImageView* ImageView::create() { return create(""); }

ImageView* ImageView::create(const std::string& imageFile) {
    return autoreleased(new ImageView(), [&](ImageView& view) {
        if (!view.init()) return false;
        if (!imageFile.empty()) view.loadTexture(imageFile);
        return true;
    });
}

ImageView::~ImageView() = default;

void ImageView::loadTexture(const std::string& imageFile) {
    texture_ = TextureCache::getInstance().addImage(imageFile);
    // Calls the base version, since this class's own setContentSize clears sizeFromImage_ and
    // later pictures would then no longer set the size. Once a caller has chosen a size, a new
    // picture is stretched into it.
    if (sizeFromImage_) Widget::setContentSize(texture_->getContentSize());
}

void ImageView::setContentSize(const Size& size) {
    sizeFromImage_ = false;
    Widget::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // A view created with an empty file name has no texture until loadTexture, and draws nothing.
    if (!texture_ || texture_->isEmpty()) return;
    const Size size = getContentSize();
    renderer.drawTexture(*texture_, nodeToWorld, Rect(0, 0, size.width, size.height),
                         Rect(Vec2(0, 0), texture_->getContentSize()),
                         Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine::ui
