/*
 * Redraws the director's running scene into a temporary offscreen renderer and reads its pixels
 * back. Saving goes through the same capture, and an empty image is how a failed capture reaches
 * it.
 */
#include "engine/app/FrameCapture.h"

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace engine {

Image FrameCapture::captureRunningScene() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    const Size frame = director->getFrameSize();
    if (!scene) return {};
    // Frame sizes are floats, so they are rounded to whole pixels: 719.6 becomes 720, where a
    // plain cast would give 719.
    auto renderer = SdlRenderer::createOffscreen(static_cast<int>(std::lround(frame.width)),
                                                 static_cast<int>(std::lround(frame.height)));
    if (!renderer) return {};
    renderer->setViewTransform(director->getDesignToFrameTransform());
    renderer->clear(Color4B(0, 0, 0, 255));
    scene->visit(*renderer, AffineTransform::identity());
    return renderer->readPixels();
}

bool FrameCapture::saveRunningScene(const std::string& fullPath) {
    const Image image = captureRunningScene();
    if (image.isEmpty()) {
        Log::error("FrameCapture", "no frame to write to " + fullPath);
        return false;
    }
    return image.savePng(fullPath);
}

} // namespace engine
