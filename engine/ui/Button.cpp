/*
 * Picks one of up to three textures from the widget's enabled and highlighted state on each draw,
 * and stretches it over the content size. The normal image sets that size until a caller sets one,
 * and each size change made here centres the title again. The title label is made on first need,
 * with the font settings remembered so far. Press changes scale the node up and back.
 */
#include "engine/ui/Button.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"

namespace engine::ui {

namespace {

Texture* loadOptional(const std::string& file) {
    return file.empty() ? nullptr : TextureCache::getInstance().addImage(file);
}

} // namespace

Button* Button::create() { return create("", "", ""); }

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    // Textures are loaded only after init() succeeds, as part of the setup step passed to
    // autoreleased.
    return autoreleased(new Button(), [&](Button& button) {
        if (!button.init()) return false;
        button.loadTextures(normalImage, pressedImage, disabledImage);
        return true;
    });
}

Button::~Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage) {
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
}

void Button::loadTextureNormal(const std::string& file) {
    normal_ = loadOptional(file);
    if (sizeFromImage_ && normal_) {
        // Calls the base version because the override would clear sizeFromImage_, and a later
        // normal image could then no longer set the size.
        Widget::setContentSize(normal_->getContentSize());
        centreTitle();
    }
}

void Button::loadTexturePressed(const std::string& file) { pressed_ = loadOptional(file); }

void Button::loadTextureDisabled(const std::string& file) { disabled_ = loadOptional(file); }

void Button::setContentSize(const Size& size) {
    sizeFromImage_ = false;
    Widget::setContentSize(size);
    centreTitle();
}

Texture* Button::currentTexture() const {
    // Disabled is tested first, so it wins over a highlight. The normal texture may be null or
    // empty, which draw() checks.
    if (!isEnabled() && disabled_ && !disabled_->isEmpty()) return disabled_.get();
    if (isHighlighted() && pressed_ && !pressed_->isEmpty()) return pressed_.get();
    return normal_.get();
}

void Button::onPressStateChanged() {
    // zoomed_ keeps a repeated call from taking the enlarged scale as the resting one. At scale 2
    // and zoom 0.1 the button grows to 2.2, and release restores 2.
    if (isHighlighted() && zoomScale_ != 0 && !zoomed_) {
        restScaleX_ = getScaleX();
        restScaleY_ = getScaleY();
        zoomed_ = true;
        setScale(restScaleX_ * (1 + zoomScale_), restScaleY_ * (1 + zoomScale_));
        return;
    }
    // Tests zoomed_ rather than zoomScale_, so the scale is restored even if the zoom was set to 0
    // during the press.
    if (!isHighlighted() && zoomed_) {
        zoomed_ = false;
        setScale(restScaleX_, restScaleY_);
    }
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Texture* texture = currentTexture();
    if (!texture || texture->isEmpty()) return;
    const Size size = getContentSize();
    renderer.drawTexture(*texture, nodeToWorld, Rect(0, 0, size.width, size.height),
                         Rect(Vec2(0, 0), texture->getContentSize()),
                         Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

Label* Button::ensureTitle() {
    if (title_) return title_;
    title_ = Label::createWithTTF("", titleFont_, titleFontSize_);
    title_->setHorizontalAlignment(TextHAlignment::Center);
    addChild(title_, 1);
    centreTitle();
    return title_;
}

void Button::centreTitle() {
    if (!title_) return;
    const Size size = getContentSize();
    title_->setPosition(size.width / 2, size.height / 2);
}

void Button::setTitleText(const std::string& text) {
    // Empty text creates no label, but it does clear an existing one.
    if (text.empty() && !title_) return;
    ensureTitle()->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : ""; }

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_) title_->setFont(titleFont_, titleFontSize_);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setFont(titleFont_, titleFontSize_);
}

// Unlike the font setters, this creates the title at once, since the colour is kept only in the
// label.
void Button::setTitleColor(const Color3B& color) { ensureTitle()->setTextColor(Color4B(color, 255)); }

} // namespace engine::ui
