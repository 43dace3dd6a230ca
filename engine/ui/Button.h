#pragma once

#include "engine/base/Color3B.h"
#include "engine/ui/Widget.h"

#include <optional>
#include <string>

namespace engine {

class Label;
class Texture;

namespace ui {

// A pressable picture with an optional title. It shows its pressed image
// while a touch is held inside it and its disabled image while disabled
// (each falls back to the normal image when not given); a disabled button
// takes no touch. While pressed, its scale grows by the zoom scale
// (0.1 = 10 % larger; 0 = no zoom). The content size is the normal image's
// unless set.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    bool init() override;

    void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                      const std::string& disabledImage);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);

    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    // Null until a title is set.
    Label* getTitleLabel() const { return title_; }

    // A switch (the music's) is on or off, as its picture shows and as a
    // screen reader says it; a plain button is neither.
    void setSwitchedOn(std::optional<bool> on) { switchedOn_ = on; }
    std::optional<bool> isSwitchedOn() const { return switchedOn_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Button() = default;
    ~Button() override;
    void onPressStateChanged() override;

private:
    Texture* currentTexture() const;
    Label* ensureTitle();
    void centreTitle();

    std::optional<bool> switchedOn_;
    RefPtr<Texture> normal_;
    RefPtr<Texture> pressed_;
    RefPtr<Texture> disabled_;
    Label* title_ = nullptr; // a child
    std::string titleFont_;
    float titleFontSize_ = 24;
    float zoomScale_ = 0.1f;
    bool zoomed_ = false;
    float restScaleX_ = 1;
    float restScaleY_ = 1;
    bool sizeFromImage_ = true;
};

} // namespace ui
} // namespace engine
