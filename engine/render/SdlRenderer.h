#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class Texture;

// The one renderer of the engine, on SDL_Renderer: for a window, or offscreen
// on an SDL surface with SDL's software renderer, so that tests and headless
// runs draw exactly what players see. Upright, unmirrored quads are plain
// copies and fills; the others go through SDL_RenderGeometry, so every node's
// full affine transform (rotation, mirroring) is kept.
// Main thread only.
class SdlRenderer : public Renderer {
public:
    // Null (with a log line) when SDL cannot make a renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Output size in pixels (the window's drawable size, HiDPI included).
    int getOutputWidth() const;
    int getOutputHeight() const;

    // Maps world (design) units, y up, to output pixels, y down.
    void setViewTransform(const AffineTransform& worldToPixels) { view_ = worldToPixels; }
    const AffineTransform& getViewTransform() const { return view_; }
    AffineTransform getPixelTransform() const override { return view_; }

    void clear(Color4B color);
    void present();
    // The output as it is now.
    Image readPixels() const;

    void fillRect(const AffineTransform& nodeToWorld, const Rect& localRect, Color4B color) override;
    void drawTexture(const Texture& texture, const AffineTransform& nodeToWorld, const Rect& localRect,
                     const Rect& textureRect, Color4B tint) override;
    void setBlendMode(BlendMode mode) override { blendMode_ = mode; }
    void pushClip(const AffineTransform& nodeToWorld, const Rect& localRect) override;
    void popClip() override;

    // Called by a texture that goes away while it has an upload here.
    void forgetTexture(const Texture& texture);

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* uploadedTexture(const Texture& texture);
    void renderQuad(SDL_Texture* texture, const SDL_Vertex* vertices, bool axisAligned);
    void applyClip();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen only
    AffineTransform view_;
    BlendMode blendMode_ = BlendMode::Alpha;
    std::set<const Texture*> uploads_;
    // Pushed clips in output pixels, each within the one before.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<PixelRect> clips_;
};

} // namespace engine
