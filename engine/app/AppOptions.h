#pragma once

#include "engine/app/AppIdentity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The desktop program's command line:
//   --headless          run the same loop without a window
//   --frames N          stop after N frames (N >= 1)
//   --screenshot FILE   write the last frame to FILE as PNG
//   --data-dir DIR      use DIR as the writable directory
//   --reduced-motion    less motion: pulses hold still, slides are instant
//                       moves, particle effects show nothing (Director)
struct AppOptions {
    bool headless = false;
    bool reducedMotion = false;
    std::optional<long> frames;
    std::string screenshotPath;
    std::string dataDir;
    // Set by the program, not the command line.
    AppIdentity identity;

    // The options, or nothing with error set to a one-line reason.
    static std::optional<AppOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::optional<AppOptions> parse(int argc, const char* const* argv, std::string& error);
    // The line that shows these options, for the program called program.
    static std::string usage(std::string_view program);
};

} // namespace engine
