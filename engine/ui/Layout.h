#pragma once

#include "engine/base/Color3B.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A plain container widget, optionally filled with a background colour.
// Its anchor point defaults to the bottom-left corner, as containers are
// placed by their corner.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackGroundColor(const Color3B& color, uint8_t opacity = 255);
    void removeBackGroundColor() { hasBackground_ = false; }
    bool hasBackGroundColor() const { return hasBackground_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Layout() = default;

private:
    bool hasBackground_ = false;
    Color3B background_;
    uint8_t backgroundOpacity_ = 255;
};

} // namespace engine::ui
