#include "engine/app/Application.h"

#include "engine/app/FrameCapture.h"
#include "engine/app/FrameOverlay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kTag = "App";
// Frames longer than this (a breakpoint, a stalled machine) count as this long.
constexpr double kLongestFrame = 0.25;
// How many frames a window waits for its window manager's frame before it
// is put in its place all the same.
constexpr int kSettleFrames = 30;

Application* runningApplication = nullptr;

SDL_Window* asWindow(void* window) { return static_cast<SDL_Window*>(window); }

std::string windowStatePath() { return FileUtils::getInstance().getWritablePath() + WindowState::kFileName; }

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

// The platform's key as the engine's; Unknown for the keys the engine does not name.
KeyCode keyCodeFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0:
        return KeyCode::Digit0;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    default:
        return KeyCode::Unknown;
    }
}

} // namespace

Application::Application() = default;

Application::~Application() {
    if (runningApplication == this) runningApplication = nullptr;
    closeOutput();
}

Application* Application::getInstance() { return runningApplication; }

bool Application::hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The size the output is made for: the program's, which the director then
// takes too (it refuses a size that is not positive, with a log line), or
// else the director's own.
void Application::takeDesignSize(const AppOptions& options) {
    Director* director = Director::getInstance();
    if (!(options.designSize == Size())) {
        director->setDesignResolution(options.designSize.width, options.designSize.height);
    }
    designSize_ = director->getWinSize();
}

bool Application::openOutput(const AppOptions& options) {
    headless_ = options.headless;
    // Touches become mouse events and the other way round unless told not to.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (headless_) {
        // Nobody listens to a run without a window: the silent audio device,
        // unless the caller chose another.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            Log::error(kTag, std::string("cannot start SDL: ") + SDL_GetError());
            return false;
        }
        renderer_ = SdlRenderer::createOffscreen(static_cast<int>(std::lround(designSize_.width)),
                                                 static_cast<int>(std::lround(designSize_.height)));
        if (renderer_) renderer_->setHoldsPictures(true);
        return renderer_ != nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(kTag, std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    if (!openWindow()) return false;
    renderer_ = SdlRenderer::createForWindow(asWindow(window_));
    if (renderer_) renderer_->setHoldsPictures(true);
    return renderer_ != nullptr;
}

// Where the last run left it, when that is still on a display; else as on a first run.
bool Application::openWindow() {
    const WindowState firstRun = firstRunWindow(designSize_);
    const std::optional<WindowState> stored = WindowState::load(windowStatePath());
    const WindowState state = stored ? stored->placedOn(displayBounds(), firstRun) : firstRun;
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, state.x, state.y, state.width, state.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::error(kTag, std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    window_ = window;
    windowed_ = state;
    windowed_.fullScreen = false;
    placePending_ = true;
    if (state.fullScreen) toggleFullScreen();
    return true;
}

// Some window managers (X11's) put their frame, not the picture, where a new
// window asks to be, and tell the frame's size only later: once it is known,
// the window is moved so that the picture stands where it was left, or runs
// would creep by a title bar each time.
void Application::settleWindowPlace() {
    if (!placePending_ || !window_ || fullScreen_) return;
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

// The window's own place, while it has one (not full, minimised or maximised)
// and stands where it was put.
void Application::rememberWindowedPlace() {
    if (!window_ || placePending_) return;
    SDL_Window* window = asWindow(window_);
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED |
                 SDL_WINDOW_MAXIMIZED)) {
        return;
    }
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
}

void Application::saveWindowState() {
    if (!window_) return;
    rememberWindowedPlace();
    WindowState state = windowed_;
    state.fullScreen = fullScreen_;
    state.save(windowStatePath());
}

void Application::toggleFullScreen() {
    if (!window_) return;
    rememberWindowedPlace();
    const bool wanted = !fullScreen_;
    if (SDL_SetWindowFullscreen(asWindow(window_), wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::error(kTag, std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    fullScreen_ = wanted;
    if (!wanted) {
        SDL_SetWindowSize(asWindow(window_), windowed_.width, windowed_.height);
        SDL_SetWindowPosition(asWindow(window_), windowed_.x, windowed_.y);
        // Framed again: put in place once the frame is known.
        placePending_ = true;
        settleFrames_ = 0;
    }
    if (renderer_) syncFrameSize();
}

void Application::closeOutput() {
    Director* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(asWindow(window_));
    window_ = nullptr;
}

void Application::syncFrameSize() {
    Director::getInstance()->setFrameSize(static_cast<float>(renderer_->getOutputWidth()),
                                          static_cast<float>(renderer_->getOutputHeight()));
    tellOverlayTheFrame();
}

bool Application::resizeFrame(int width, int height) {
    if (width <= 0 || height <= 0 || !renderer_) {
        Log::error(kTag,
                   "cannot resize the frame to " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    if (window_) {
        SDL_SetWindowSize(asWindow(window_), width, height);
        return true;
    }
    std::unique_ptr<SdlRenderer> resized = SdlRenderer::createOffscreen(width, height);
    if (!resized) return false;
    resized->setHoldsPictures(true);
    Director* director = Director::getInstance();
    const bool drawing = director->getRenderer() == renderer_.get();
    if (drawing) director->setRenderer(resized.get());
    renderer_ = std::move(resized);
    syncFrameSize();
    return true;
}

void Application::setOverlay(FrameOverlay* overlay) {
    overlay_ = overlay;
    tellOverlayTheFrame();
}

void Application::tellOverlayTheFrame() {
    if (!overlay_) return;
    const Director* director = Director::getInstance();
    overlay_->frameChanged(FrameLayout{director->getFrameSize(), director->getViewportInFrame()});
}

int Application::run(const AppOptions& options) {
    if (!begin(options)) return 1;
    while (frame()) {}
    return end();
}

bool Application::begin(const AppOptions& options) {
    runningApplication = this;
    options_ = options;
    if (!options.dataDir.empty()) {
        FileUtils::getInstance().createDirectories(options.dataDir);
        FileUtils::getInstance().setWritablePath(options.dataDir);
    }
    takeDesignSize(options);
    if (!openOutput(options)) {
        closeOutput();
        SDL_Quit();
        return false;
    }
    Director* director = Director::getInstance();
    director->setRenderer(renderer_.get());
    syncFrameSize();
    if (!applicationDidFinishLaunching()) {
        Log::error(kTag, "the application did not finish launching");
        closeOutput();
        // The launch may have started the audio side: it stops before SDL does.
        AudioEngine::getInstance().close();
        SDL_Quit();
        return false;
    }
    syncFrameSize(); // the launch may have set the design resolution
    lastTicks_ = SDL_GetTicks64();
    return true;
}

bool Application::frame() {
    Director* director = Director::getInstance();
    if (quitRequested_ || director->isEndRequested() || (options_.frames && framesRun_ >= *options_.frames))
        return false;
    handleEvents();
    settleWindowPlace();
    if (quitRequested_) return false;
    if (background_) {
        if (!pacedOutside_) SDL_Delay(50); // nothing is drawn in the background
        lastTicks_ = SDL_GetTicks64();
        return true;
    }
    const double dt = nextFrameTime();
    // A frame nobody looks at (headless, before the last) is not drawn at
    // all: no clearing, scene, overlay or presenting.
    lastFrameDrawn_ = isFrameWatched();
    director->setRenderer(lastFrameDrawn_ ? renderer_.get() : nullptr);
    if (lastFrameDrawn_) {
        renderer_->setViewTransform(director->getDesignToFrameTransform());
        renderer_->clear(Color4B(0, 0, 0, 255));
    }
    director->mainLoop(static_cast<float>(dt));
    if (overlay_) overlay_->updateOverlay(dt);
    if (lastFrameDrawn_) {
        drawOverlay();
        renderer_->present();
    }
    ++framesRun_;
    return true;
}

int Application::end(bool keepPicture) {
    Director* director = Director::getInstance();
    // The loop ended before a frame it knew to be the last: the picture is
    // drawn now, as that frame would have been.
    if (!options_.screenshotPath.empty() && !lastFrameDrawn_) drawFinalFrame();
    // Pictures still being decoded for a screen that never came (before SDL goes).
    TextureCache::getInstance().finishBackgroundWork();
    // What the last frame's overlay (or that drawing) made after the frame's own drain.
    AutoreleasePool::getInstance().drain();
    int exitCode = 0;
    if (!options_.screenshotPath.empty() && !saveScreenshot(options_.screenshotPath)) exitCode = 1;
    applicationWillTerminate();
    PngWriter::waitForAll();
    KeyValueStore::getInstance().flush();
    if (keepPicture) return exitCode;
    saveWindowState();
    director->setRenderer(nullptr);
    closeOutput();
    AudioEngine::getInstance().close();
    SDL_Quit();
    return exitCode;
}

// Headless, only the last frame is seen (the screenshot), unless the overlay
// looks at each; a window shows every one.
bool Application::isFrameWatched() const {
    if (!headless_ || (overlay_ && overlay_->looksAtEveryFrame())) return true;
    return options_.frames && framesRun_ + 1 >= *options_.frames;
}

void Application::drawFinalFrame() {
    Director* director = Director::getInstance();
    renderer_->setViewTransform(director->getDesignToFrameTransform());
    renderer_->clear(Color4B(0, 0, 0, 255));
    if (Scene* scene = director->getRunningScene()) scene->visit(*renderer_, AffineTransform::identity());
    drawOverlay();
    renderer_->present();
}

void Application::drawOverlay() {
    if (!overlay_) return;
    const float width = static_cast<float>(renderer_->getOutputWidth());
    const float height = static_cast<float>(renderer_->getOutputHeight());
    renderer_->setViewTransform(AffineTransform{1, 0, 0, -1, 0, height});
    overlay_->drawOverlay(*renderer_, width, height);
}

// Headless, the last frame is the offscreen picture itself, platform views
// included; a window's frame is drawn again offscreen.
bool Application::saveScreenshot(const std::string& path) {
    if (!headless_) return FrameCapture::saveRunningScene(path);
    if (!renderer_->readPixels().savePng(path)) {
        Log::error(kTag, "could not write the screenshot " + path);
        return false;
    }
    return true;
}

// Headless frames are exactly one interval long, so runs repeat; a window
// paces itself to the interval and feeds the real time that passed.
double Application::nextFrameTime() {
    const double interval = Director::getInstance()->getAnimationInterval();
    if (headless_) {
        // Game time runs far ahead of the wall clock here, but a download
        // runs on the wall clock: while one is under way a frame lasts as
        // long as a window's, or until the answer is in, so that it arrives
        // within as many frames as it would in a window (however slow the
        // build or the machine), and is taken the moment it is.
        if (HttpClient::getInstance().isBusy())
            MainThreadQueue::getInstance().waitForPost(
                std::chrono::milliseconds(static_cast<long>(interval * 1000.0)));
        return interval;
    }
    const unsigned long long target = lastTicks_ + static_cast<unsigned long long>(interval * 1000.0);
    const unsigned long long now = SDL_GetTicks64();
    if (now < target && !pacedOutside_) SDL_Delay(static_cast<Uint32>(target - now));
    const unsigned long long ticks = SDL_GetTicks64();
    const double dt = std::min(kLongestFrame, static_cast<double>(ticks - lastTicks_) / 1000.0);
    lastTicks_ = ticks;
    return dt;
}

void Application::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window.event);
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                pointerDown_ = true;
                dispatchPointer(0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (pointerDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                dispatchPointer(1, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pointerDown_ &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                pointerDown_ = false;
                dispatchPointer(2, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) dispatchWheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come as fractions of the window (without one, of the frame).
            int width = renderer_->getOutputWidth(), height = renderer_->getOutputHeight();
            if (window_) SDL_GetWindowSize(asWindow(window_), &width, &height);
            const int phase = event.type == SDL_FINGERDOWN ? 0 : event.type == SDL_FINGERMOTION ? 1 : 2;
            dispatchPointer(phase, event.tfinger.x * static_cast<float>(width),
                            event.tfinger.y * static_cast<float>(height));
            break;
        }
        default:
            break;
        }
    }
}

void Application::handleWindowEvent(int event) {
    switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        enterForeground();
        break;
    // A resize, a full-screen change, or a move to a display of another density.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        syncFrameSize();
        rememberWindowedPlace();
        break;
    case SDL_WINDOWEVENT_MOVED:
        rememberWindowedPlace();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quitRequested_ = true;
        break;
    default:
        break;
    }
}

// Window points to frame pixels: they differ on HiDPI screens.
Vec2 Application::windowToFrame(float windowX, float windowY) const {
    float scaleX = 1, scaleY = 1;
    if (window_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(asWindow(window_), &width, &height);
        if (width > 0 && height > 0) {
            scaleX = static_cast<float>(renderer_->getOutputWidth()) / static_cast<float>(width);
            scaleY = static_cast<float>(renderer_->getOutputHeight()) / static_cast<float>(height);
        }
    }
    return Vec2(windowX * scaleX, windowY * scaleY);
}

// Window points to frame pixels, then to design units.
void Application::dispatchPointer(int phase, float windowX, float windowY) {
    if (background_) return;
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    const Vec2 frame = windowToFrame(windowX, windowY);
    const float frameX = frame.x;
    const float frameY = frame.y;
    if (overlay_) {
        if (phases[phase] == TouchPhase::Began)
            overlayHasTouch_ = overlay_->overlayTouch(TouchPhase::Began, frameX, frameY);
        else if (overlayHasTouch_)
            overlay_->overlayTouch(phases[phase], frameX, frameY);
        if (overlayHasTouch_) {
            if (phases[phase] == TouchPhase::Ended) overlayHasTouch_ = false;
            return;
        }
    }
    Director* director = Director::getInstance();
    const Vec2 design = director->convertToDesign(Vec2(frameX, frameY));
    director->getEventDispatcher()->dispatchTouch(phases[phase], design);
}

void Application::handleKeyDown(int keyCode, unsigned modifiers, bool repeat) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    if (keyCode == SDLK_F11 || (alt && (keyCode == SDLK_RETURN || keyCode == SDLK_KP_ENTER))) {
        if (!repeat) toggleFullScreen();
        return;
    }
    if (background_ || (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return;
    const KeyCode key = keyCodeFor(keyCode);
    if (key == KeyCode::Unknown) return;
    const KeyModifiers held{(modifiers & KMOD_SHIFT) != 0};
    if (overlay_ && overlay_->overlayKey(EventKeyboard(key, held, repeat))) return;
    Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(key, held, repeat);
}

// Window points to frame pixels: the same mapping as a pointer's. One that
// turns to the left or towards the player counts as negative, whatever the
// platform's "natural" setting made of it.
void Application::dispatchWheel(const SDL_MouseWheelEvent& wheel) {
    if (background_) return;
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    const Vec2 frame = windowToFrame(static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY));
    // The platform's views over the game take what turns over them.
    if (overlay_ && overlay_->overlayWheel(frame.x, frame.y)) return;
    Director* director = Director::getInstance();
    director->getEventDispatcher()->dispatchMouseWheel(director->convertToDesign(frame),
                                                       flip * wheel.preciseX, flip * wheel.preciseY);
}

void Application::setInBackground(bool background) {
    if (background)
        enterBackground();
    else
        enterForeground();
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    if (pointerDown_) {
        pointerDown_ = false;
        Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Cancelled, Vec2());
    }
    applicationDidEnterBackground();
    KeyValueStore::getInstance().flush();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    applicationWillEnterForeground();
}

} // namespace engine
