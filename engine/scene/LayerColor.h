#pragma once

#include "engine/base/Color4B.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer that fills its content rectangle with its displayed colour and
// opacity (for example the darkening behind a dialog).
class LayerColor : public Layer {
public:
    // Sized to the design size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace engine
