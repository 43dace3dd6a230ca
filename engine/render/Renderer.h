#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/render/BlendMode.h"

namespace engine {

class Texture;

// What the scene graph draws through. Rectangles are in the node's own
// space; nodeToWorld maps them to design units. Colours carry the node's
// displayed opacity in alpha.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void fillRect(const AffineTransform& nodeToWorld, const Rect& localRect, Color4B color) = 0;
    // textureRect is in texels from the texture's top-left corner; a rectangle
    // with a negative width or height samples backwards (a flipped picture).
    virtual void drawTexture(const Texture& texture, const AffineTransform& nodeToWorld,
                             const Rect& localRect, const Rect& textureRect, Color4B tint) = 0;
    // How later drawing combines with what is below, until changed again.
    // Whoever changes it sets it back to Alpha when done.
    virtual void setBlendMode(BlendMode mode) { (void)mode; }
    // Later drawing shows only inside localRect (in the node's space; on the
    // output, the upright rectangle around it) and inside every clip pushed
    // before, until the matching popClip. A renderer that cannot clip draws
    // everything.
    virtual void pushClip(const AffineTransform& nodeToWorld, const Rect& localRect) {
        (void)nodeToWorld;
        (void)localRect;
    }
    virtual void popClip() {}
    // World (design) units to output pixels, for drawing that depends on
    // pixel density (text); identity when the output is not made of pixels.
    virtual AffineTransform getPixelTransform() const { return AffineTransform::identity(); }
    // The widest and tallest texture, in pixels, this renderer takes; 0 when
    // it tells no limit.
    virtual int getMaxTextureSize() const { return 0; }

    // The program's output, which keeps every picture it drew: a texture
    // uploaded here that can be decoded again from its file may let its own
    // decoded copy go.
    virtual bool holdsPictures() const { return false; }
    // Called by a texture that goes away while it holds an upload of this
    // renderer's (Texture::Upload): whatever still uses it is done first.
    virtual void forgetTexture(const Texture& texture) { (void)texture; }
};

} // namespace engine
