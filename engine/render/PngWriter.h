#pragma once

#include "engine/render/Image.h"

#include <functional>
#include <string>

namespace engine {

// Writes PNG files on worker threads and reports back on the main thread
// (through the main-thread queue). Workers still running at exit are waited for.
class PngWriter {
public:
    // done(success) runs on the main thread after the file is written (atomically:
    // a reader sees the old file or the complete new one).
    static void writeAsync(Image image, std::string fullPath, std::function<void(bool success)> done);
    // Waits for every running worker (tests, shutdown).
    static void waitForAll();
};

} // namespace engine
