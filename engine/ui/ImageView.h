#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Texture;

namespace ui {

// A picture as a widget (touchable when touch is enabled). The picture is
// stretched over the content size, which is the picture's unless set.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFile);

    void loadTexture(const std::string& imageFile);
    Texture* getTexture() const { return texture_.get(); }
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ImageView() = default;
    ~ImageView() override;

private:
    RefPtr<Texture> texture_;
    bool sizeFromImage_ = true;
};

} // namespace ui
} // namespace engine
