#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"

namespace engine {

class Texture;

// What the scene graph draws through. Rectangles are in the node's own
// space; nodeToWorld maps them to design units. Colours carry the node's
// displayed opacity in alpha.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void fillRect(const AffineTransform& nodeToWorld, const Rect& localRect, Color4B color) = 0;
    virtual void drawTexture(const Texture& texture, const AffineTransform& nodeToWorld, const Rect& localRect,
                             const Rect& textureRect, Color4B tint) = 0;
};

} // namespace engine
