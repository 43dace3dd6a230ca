/*
 * Draws nodes into an offscreen renderer and shows the result through a child sprite. begin or
 * beginWithClear opens a drawing, visit adds nodes to it, and end reads the pixels back into
 * image_ and hands them to the texture that the sprite shares. Saving works from image_, so a file
 * holds the picture of the last end, not one still being drawn.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kTag = "RenderTexture";

} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return autoreleased(new RenderTexture(),
                        [&](RenderTexture& target) { return target.initWithSize(width, height); });
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    renderer_ = SdlRenderer::createOffscreen(width, height);
    if (!renderer_) return false;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The texture starts empty and is filled by end(), so the sprite gets its rectangle spelled
    // out here: there is no picture yet to take a size from.
    texture_ = Texture::createEmpty();
    sprite_ = Sprite::createWithTexture(texture_.get(),
                                        Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    sprite_->setAnchorPoint(Vec2(0, 0));
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() { beginWithClear(Color4B(0, 0, 0, 0)); }

void RenderTexture::beginWithClear(Color4B color) {
    renderer_->clear(color);
    drawing_ = true;
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    if (!drawing_) {
        Log::warning(kTag, "visit outside begin/end ignored");
        return;
    }
    // The node applies its own transform, so it is handed its parent's world transform; without a
    // parent its position counts as a world position.
    const Node* parent = node->getParent();
    node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

// Blending onto a transparent picture leaves colours multiplied by their
// coverage (the "over" operator in premultiplied form); dividing it back out
// gives the straight-alpha pixels that PNG files and sprites expect.
static void unpremultiply(Image& image) {
    std::vector<uint8_t>& pixels = image.getPixels();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        // Alpha 0 leaves nothing to divide by, and 255 would change nothing.
        if (alpha == 0 || alpha == 255) continue;
        // Adding alpha / 2 rounds to the nearest value: a channel of 64 at alpha 128 gives (16320
        // + 64) / 128 = 128. The cap keeps a channel greater than its alpha from wrapping in the
        // cast.
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
    }
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    image_ = renderer_->readPixels();
    unpremultiply(image_);
    texture_->setImage(image_);
}

bool RenderTexture::saveToFile(const std::string& fileName, SaveCallback callback) {
    if (image_.isEmpty()) {
        Log::error(kTag, "nothing drawn yet; not saving " + fileName);
        return false;
    }
    if (!FileUtils::isSafeContentName(fileName)) {
        Log::error(kTag, "refusing to save to \"" + fileName + "\"");
        return false;
    }
    const std::string directory = FileUtils::getInstance().getWritablePath();
    if (!FileUtils::getInstance().isDirectoryExist(directory)) {
        Log::error(kTag, "writable directory " + directory + " is not usable; not saving " + fileName);
        return false;
    }
    const std::string fullPath = directory + fileName;
    // The completion lambda copies this reference, which keeps the target alive until the write is
    // over even if its owner lets go of it meanwhile.
    RefPtr<RenderTexture> keepAlive(this);
    PngWriter::writeAsync(image_, fullPath,
                          [keepAlive, fullPath, callback = std::move(callback)](bool saved) {
                              // A failed write still completes, with no path, so that a caller waiting for
                              // the file goes on.
                              if (!saved) Log::error(kTag, "could not write " + fullPath);
                              if (callback) callback(keepAlive.get(), saved ? fullPath : std::string());
                          });
    return true;
}

} // namespace engine
