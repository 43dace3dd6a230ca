#include "engine/app/Application.h"

#include "engine/app/FrameCapture.h"
#include "engine/app/FrameOverlay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kTag = "App";
// Frames longer than this (a breakpoint, a stalled machine) count as this long.
constexpr double kLongestFrame = 0.25;

Application* runningApplication = nullptr;

SDL_Window* asWindow(void* window) { return static_cast<SDL_Window*>(window); }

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
        return renderer_ != nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(kTag, std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    SDL_Rect display{0, 0, static_cast<int>(std::lround(designSize_.width)),
                     static_cast<int>(std::lround(designSize_.height))};
    if (SDL_GetDisplayUsableBounds(0, &display) != 0) SDL_GetDisplayBounds(0, &display);
    const int height = std::max(200, static_cast<int>(display.h * 0.85));
    const int width =
        static_cast<int>(std::lround(static_cast<float>(height) * designSize_.width / designSize_.height));
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::error(kTag, std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    window_ = window;
    renderer_ = SdlRenderer::createForWindow(window);
    return renderer_ != nullptr;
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
    if (quitRequested_) return false;
    if (background_) {
        if (!pacedOutside_) SDL_Delay(50); // nothing is drawn in the background
        lastTicks_ = SDL_GetTicks64();
        return true;
    }
    const double dt = nextFrameTime();
    // A frame is drawn only while the director has the renderer: whoever
    // took it away (a headless run that nobody watches) skips the
    // clearing, the overlay and the presenting too.
    const bool drawn = director->getRenderer() != nullptr;
    if (drawn) {
        renderer_->setViewTransform(director->getDesignToFrameTransform());
        renderer_->clear(Color4B(0, 0, 0, 255));
    }
    director->mainLoop(static_cast<float>(dt));
    if (overlay_) overlay_->updateOverlay(dt);
    if (drawn) {
        drawOverlay();
        renderer_->present();
    }
    ++framesRun_;
    return true;
}

int Application::end(bool keepPicture) {
    Director* director = Director::getInstance();
    // What the last frame's overlay made after the frame's own drain.
    AutoreleasePool::getInstance().drain();
    int exitCode = 0;
    if (!options_.screenshotPath.empty() && !saveScreenshot(options_.screenshotPath)) exitCode = 1;
    PngWriter::waitForAll();
    KeyValueStore::getInstance().flush();
    if (keepPicture) return exitCode;
    director->setRenderer(nullptr);
    closeOutput();
    AudioEngine::getInstance().close();
    SDL_Quit();
    return exitCode;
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
    if (headless_) return interval;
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
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        syncFrameSize();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quitRequested_ = true;
        break;
    default:
        break;
    }
}

// Window points to frame pixels (they differ on HiDPI screens), then to design units.
void Application::dispatchPointer(int phase, float windowX, float windowY) {
    if (background_) return;
    float scaleX = 1, scaleY = 1;
    if (window_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(asWindow(window_), &width, &height);
        if (width > 0 && height > 0) {
            scaleX = static_cast<float>(renderer_->getOutputWidth()) / static_cast<float>(width);
            scaleY = static_cast<float>(renderer_->getOutputHeight()) / static_cast<float>(height);
        }
    }
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    const float frameX = windowX * scaleX;
    const float frameY = windowY * scaleY;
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
