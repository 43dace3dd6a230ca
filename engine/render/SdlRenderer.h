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
struct SDL_Window;

namespace engine {

class Texture;

// The one renderer of the engine, on SDL_Renderer: for a window, or offscreen
// on an SDL surface with SDL's software renderer, so that tests and headless
// runs draw exactly what players see. Upright, unmirrored quads are plain
// copies and fills; the others go through SDL_RenderGeometry, so every node's
// full affine transform (rotation, mirroring) is kept.
//
// Drawing is collected and done when the picture is needed (present,
// readPixels). With the shortcuts on (the default), opaque fills and opaque
// pictures are copied without blending, and what a later opaque rectangle
// covers whole, what lies outside the output and what is fully transparent
// is not drawn at all; the pixels are the same as without them.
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
    int getMaxTextureSize() const override { return maxTextureSize_; }

    void clear(Color4B color);
    void present();
    // The output as it is now.
    Image readPixels();

    void fillRect(const AffineTransform& nodeToWorld, const Rect& localRect, Color4B color) override;
    void drawTexture(const Texture& texture, const AffineTransform& nodeToWorld, const Rect& localRect,
                     const Rect& textureRect, Color4B tint) override;
    void setBlendMode(BlendMode mode) override { blendMode_ = mode; }
    void pushClip(const AffineTransform& nodeToWorld, const Rect& localRect) override;
    void popClip() override;

    // Off: every quad is blended as it comes, nothing is left out (the
    // reference the shortcuts must match, pixel for pixel).
    void setShortcuts(bool on);
    bool hasShortcuts() const { return shortcuts_; }

    // The program's output: pictures uploaded here that can be decoded
    // again from their file give up their decoded copy, so that each picture
    // is held once. Off for captures and offscreen pictures.
    void setHoldsPictures(bool holds) { holdsPictures_ = holds; }
    bool holdsPictures() const override { return holdsPictures_; }

    // What the last drawing did, counted since the last clear.
    struct Stats {
        int drawn = 0;
        int unblended = 0; // of drawn: opaque, copied without blending
        int covered = 0;   // left out: a later opaque rectangle covers it
        int invisible = 0; // left out: fully transparent or outside the output
    };
    const Stats& getStats() const { return stats_; }
    // Bytes of the pictures uploaded here.
    size_t getUploadedBytes() const;

    void forgetTexture(const Texture& texture) override;

private:
    struct Command;
    // Output pixels from (x, y), width by height.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* uploadedTexture(const Texture& texture);
    void recordCopy(Command copy, const Texture& texture, Color4B tint);
    void recordPart(const Command& copy, int top, int bottom, int left, int right, bool solid);
    void record(Command command);
    void flush();
    void execute(const Command& command);
    void applyClip(bool clipped, const PixelRect& clip);

    SDL_Renderer* renderer_ = nullptr;
    int maxTextureSize_ = 0;         // what SDL tells of the renderer, 0 when nothing
    SDL_Surface* surface_ = nullptr; // offscreen only
    AffineTransform view_;
    BlendMode blendMode_ = BlendMode::Alpha;
    bool shortcuts_ = true;
    bool holdsPictures_ = false;
    std::set<const Texture*> uploads_;
    std::vector<Command> pending_; // drawn at the next flush
    Stats stats_;
    // Pushed clips, each within the one before; a drawing keeps the clip it
    // was made under.
    std::vector<PixelRect> clips_;
    // The clip SDL is set to: none (-1 width), or a rectangle.
    PixelRect appliedClip_{0, 0, -1, 0};
};

} // namespace engine
