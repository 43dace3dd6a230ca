#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "App";
// How many frames a window waits for its window manager's frame before it
// is put in its place all the same.
constexpr int kSettleFrames = 30;

SDL_Window* asWindow(void* window) { return static_cast<SDL_Window*>(window); }

std::vector<Rect> displayBounds() {
    std::vector<Rect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        displays.emplace_back(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                              static_cast<float>(bounds.w), static_cast<float>(bounds.h));
    }
    return displays;
}

// About 85 % of the first display's height with the design's proportions, centred on it.
WindowState firstRunWindow(const Size& design) {
    SDL_Rect display{0, 0, static_cast<int>(std::lround(design.width)),
                     static_cast<int>(std::lround(design.height))};
    if (SDL_GetDisplayUsableBounds(0, &display) != 0) SDL_GetDisplayBounds(0, &display);
    WindowState state;
    state.height = std::max(200, static_cast<int>(display.h * 0.85));
    state.width = std::max(
        WindowState::kMinSide,
        static_cast<int>(std::lround(static_cast<float>(state.height) * design.width / design.height)));
    state.x = display.x + (display.w - state.width) / 2;
    state.y = display.y + (display.h - state.height) / 2;
    return state;
}

} // namespace

// Where the last run left it, when that is still on a display; else as on a first run.
std::unique_ptr<Window> Window::open(const std::string& title, const Size& design,
                                     const std::string& statePath) {
    const WindowState firstRun = firstRunWindow(design);
    const std::optional<WindowState> stored = WindowState::load(statePath);
    const WindowState state = stored ? stored->placedOn(displayBounds(), firstRun) : firstRun;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), state.x, state.y, state.width, state.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::error(kTag, std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> opened(new Window(window, state));
    if (state.fullScreen) opened->toggleFullScreen();
    return opened;
}

Window::Window(void* window, const WindowState& state) : window_(window), windowed_(state) {
    windowed_.fullScreen = false;
}

Window::~Window() { SDL_DestroyWindow(asWindow(window_)); }

std::unique_ptr<SdlRenderer> Window::createRenderer() {
    return SdlRenderer::createForWindow(asWindow(window_));
}

int Window::getWidthInPoints() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(asWindow(window_), &width, &height);
    return width;
}

int Window::getHeightInPoints() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(asWindow(window_), &width, &height);
    return height;
}

void Window::resize(int width, int height) { SDL_SetWindowSize(asWindow(window_), width, height); }

// Some window managers (X11's) put their frame, not the picture, where a new
// window asks to be, and tell the frame's size only later: once it is known,
// the window is moved so that the picture stands where it was left, or runs
// would creep by a title bar each time.
void Window::settlePlace() {
    if (!placePending_ || fullScreen_) return;
    SDL_Window* window = asWindow(window_);
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed =
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0);
    if (!framed && ++settleFrames_ < kSettleFrames) return;
    placePending_ = false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x != windowed_.x || y != windowed_.y) SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
}

void Window::rememberPlace() {
    if (placePending_) return;
    SDL_Window* window = asWindow(window_);
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED |
                 SDL_WINDOW_MAXIMIZED)) {
        return;
    }
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
}

void Window::saveState(const std::string& statePath) {
    rememberPlace();
    WindowState state = windowed_;
    state.fullScreen = fullScreen_;
    state.save(statePath);
}

bool Window::toggleFullScreen() {
    rememberPlace();
    const bool wanted = !fullScreen_;
    if (SDL_SetWindowFullscreen(asWindow(window_), wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::error(kTag, std::string("cannot switch full screen: ") + SDL_GetError());
        return false;
    }
    fullScreen_ = wanted;
    if (!wanted) {
        SDL_SetWindowSize(asWindow(window_), windowed_.width, windowed_.height);
        SDL_SetWindowPosition(asWindow(window_), windowed_.x, windowed_.y);
        // Framed again: put in place once the frame is known.
        placePending_ = true;
        settleFrames_ = 0;
    }
    return true;
}

} // namespace engine
