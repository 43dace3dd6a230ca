#pragma once

#include "engine/base/Rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the desktop window stood, how large it was (in screen points, its
// client area from the top-left corner) and whether it filled the screen:
// kept between runs in a small file of the writable directory.
struct WindowState {
    static constexpr const char* kFileName = "window.json";
    // A stored size outside these bounds is refused as damaged.
    static constexpr int kMinSide = 100;
    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxOffset = 65536;
    // How much of the window must lie on a display for the player to reach it.
    static constexpr float kReachable = 64.0f;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;

    // The state written in text, or nothing with error set to the reason.
    static std::optional<WindowState> parse(std::string_view text, std::string& error);
    std::string serialize() const;

    // The state stored at path: nothing, quietly, when there is no file yet;
    // nothing, with a log line naming the file, when it cannot be read back.
    static std::optional<WindowState> load(const std::string& path);
    // Replaces the file at path atomically; false (logged) when it cannot.
    bool save(const std::string& path) const;

    // This state when one of the displays (screen rectangles, y down) could
    // hold the whole window (it is no wider and no taller) and the window
    // lies on that display by at least kReachable points across and as many
    // down (by its whole width or height, were that less); otherwise
    // fallback's size and position with this state's full-screen flag, so
    // that a window left on a display that is gone comes back into view.
    WindowState placedOn(const std::vector<Rect>& displays, const WindowState& fallback) const;

    bool operator==(const WindowState& other) const = default;
};

} // namespace engine
