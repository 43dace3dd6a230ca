#pragma once

#include "engine/app/WindowState.h"
#include "engine/base/Size.h"

#include <memory>
#include <string>

namespace engine {

class SdlRenderer;

// The desktop's window: resizable and HiDPI aware, opened where the last run
// left it (WindowState, kept in a file) or, on a first run, about 85 % of
// the display's height with the design's proportions. It fills the screen
// and gives its own place back, and remembers that place while it fills the
// screen, so that the next run opens as this one was left.
class Window {
public:
    // The window titled title, placed as the file at statePath says when that
    // is still on a display; null, with a log line, when it cannot open.
    static std::unique_ptr<Window> open(const std::string& title, const Size& design,
                                        const std::string& statePath);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The renderer that draws into this window (null, logged, when SDL has none).
    std::unique_ptr<SdlRenderer> createRenderer();

    // The client area in screen points (frame pixels differ on HiDPI screens).
    int getWidthInPoints() const;
    int getHeightInPoints() const;
    // Asks for a size in points; the resize event follows.
    void resize(int width, int height);

    // True when it switched; false, logged, when the platform refused.
    bool toggleFullScreen();
    bool isFullScreen() const { return fullScreen_; }

    // Once a frame: puts a new or re-framed window where it belongs once
    // its window manager's frame is known.
    void settlePlace();
    // Keeps the window's own place, while it has one (not full, minimised or
    // maximised) and stands where it was put.
    void rememberPlace();
    // Writes where it stands, how large and how full, to statePath.
    void saveState(const std::string& statePath);

private:
    explicit Window(void* window, const WindowState& state);

    void* window_ = nullptr; // SDL_Window, kept out of this header
    WindowState windowed_;   // the window's own place, kept while it fills the screen
    bool fullScreen_ = false;
    bool placePending_ = true;
    int settleFrames_ = 0;
};

} // namespace engine
