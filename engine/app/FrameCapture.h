#pragma once

#include "engine/render/Image.h"

#include <string>

namespace engine {

// The running scene drawn offscreen, exactly as the window would show it at
// the director's frame size (letterbox bars black). For tests and for
// writing the last frame of a headless run.
class FrameCapture {
public:
    // Empty when there is no running scene or the frame size is zero.
    static Image captureRunningScene();
    // Writes the capture as PNG; false (logged) when there is nothing to write or the file cannot be written.
    static bool saveRunningScene(const std::string& fullPath);
};

} // namespace engine
