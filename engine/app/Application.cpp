#include "engine/app/Application.h"

#include "engine/app/FrameCapture.h"
#include "engine/app/FrameOverlay.h"
#include "engine/app/PlatformSession.h"
#include "engine/app/Window.h"
#include "engine/app/WindowState.h"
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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kTag = "App";
// Frames longer than this (a breakpoint, a stalled machine) count as this long.
constexpr double kLongestFrame = 0.25;

Application* runningApplication = nullptr;

std::string windowStatePath() { return FileUtils::getInstance().getWritablePath() + WindowState::kFileName; }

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
// else the director's own; false, logged, when neither has one.
bool Application::takeDesignSize(const AppOptions& options) {
    Director* director = Director::getInstance();
    const Size& wanted = options.identity.designSize;
    if (!(wanted == Size())) director->setDesignResolution(wanted.width, wanted.height);
    if (!director->hasDesignResolution()) {
        Log::error(kTag, "no design size: neither the program nor the director gives one");
        return false;
    }
    designSize_ = director->getWinSize();
    return true;
}

bool Application::openOutput(const AppOptions& options) {
    headless_ = options.headless;
    if (!PlatformSession::start(!headless_)) return false;
    if (headless_) {
        renderer_ = SdlRenderer::createOffscreen(static_cast<int>(std::lround(designSize_.width)),
                                                 static_cast<int>(std::lround(designSize_.height)));
    } else {
        window_ = Window::open(options.identity.name, designSize_, windowStatePath());
        if (!window_) return false;
        renderer_ = window_->createRenderer();
    }
    if (renderer_) renderer_->setHoldsPictures(true);
    return renderer_ != nullptr;
}

void Application::toggleFullScreen() {
    if (window_ && window_->toggleFullScreen() && renderer_) syncFrameSize();
}

bool Application::isFullScreen() const { return window_ && window_->isFullScreen(); }

void Application::closeOutput() {
    Director* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    window_.reset();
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
        window_->resize(width, height);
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

// Before the run has made its output there is no frame to tell of.
void Application::tellOverlayTheFrame() {
    if (!overlay_) return;
    const Director* director = Director::getInstance();
    if (director->getFrameSize() == Size()) return;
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
    if (!options.identity.name.empty()) FileUtils::getInstance().setProductName(options.identity.name);
    if (!options.dataDir.empty()) {
        FileUtils::getInstance().createDirectories(options.dataDir);
        FileUtils::getInstance().setWritablePath(options.dataDir);
    }
    if (!takeDesignSize(options)) return false;
    if (!openOutput(options)) {
        closeOutput();
        PlatformSession::stop();
        return false;
    }
    Director* director = Director::getInstance();
    director->setRenderer(renderer_.get());
    director->setReducedMotion(options.reducedMotion);
    if (options.reducedMotion) Log::info(kTag, "reduced motion: moves end at once, no particles");
    syncFrameSize();
    if (!applicationDidFinishLaunching()) {
        Log::error(kTag, "the application did not finish launching");
        closeOutput();
        // The launch may have started the audio side: it stops before SDL does.
        AudioEngine::getInstance().close();
        PlatformSession::stop();
        return false;
    }
    syncFrameSize(); // the launch may have set the design resolution
    lastTicks_ = PlatformSession::milliseconds();
    return true;
}

bool Application::frame() {
    Director* director = Director::getInstance();
    if (quitRequested_ || director->isEndRequested() || (options_.frames && framesRun_ >= *options_.frames))
        return false;
    handleEvents();
    if (window_) window_->settlePlace();
    if (quitRequested_) return false;
    if (background_) {
        if (!pacedOutside_) PlatformSession::sleep(50); // nothing is drawn in the background
        lastTicks_ = PlatformSession::milliseconds();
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
    if (window_) window_->saveState(windowStatePath());
    director->setRenderer(nullptr);
    closeOutput();
    AudioEngine::getInstance().close();
    PlatformSession::stop();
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
    const unsigned long long now = PlatformSession::milliseconds();
    if (now < target && !pacedOutside_) PlatformSession::sleep(target - now);
    const unsigned long long ticks = PlatformSession::milliseconds();
    const double dt = std::min(kLongestFrame, static_cast<double>(ticks - lastTicks_) / 1000.0);
    lastTicks_ = ticks;
    return dt;
}

void Application::handleEvents() {
    while (const std::optional<InputEvent> event = input_.next()) handleInput(*event);
}

void Application::handleInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Quit:
        quitRequested_ = true;
        return;
    case InputEvent::Kind::Hidden:
        enterBackground();
        return;
    case InputEvent::Kind::Shown:
        enterForeground();
        return;
    case InputEvent::Kind::Resized:
        syncFrameSize();
        if (window_) window_->rememberPlace();
        return;
    case InputEvent::Kind::Moved:
        if (window_) window_->rememberPlace();
        return;
    case InputEvent::Kind::Pointer:
        dispatchPointer(event.phase, event.x, event.y);
        return;
    case InputEvent::Kind::Finger: {
        // Fingers come as fractions of the window (without one, of the frame).
        const float width =
            static_cast<float>(window_ ? window_->getWidthInPoints() : renderer_->getOutputWidth());
        const float height =
            static_cast<float>(window_ ? window_->getHeightInPoints() : renderer_->getOutputHeight());
        dispatchPointer(event.phase, event.x * width, event.y * height);
        return;
    }
    case InputEvent::Kind::Wheel:
        dispatchWheel(event.x, event.y, event.wheelX, event.wheelY);
        return;
    case InputEvent::Kind::Key:
        dispatchKey(event);
        return;
    case InputEvent::Kind::FullScreenKey:
        toggleFullScreen();
        return;
    }
}

// Window points to frame pixels: they differ on HiDPI screens.
Vec2 Application::windowToFrame(float windowX, float windowY) const {
    float scaleX = 1, scaleY = 1;
    if (window_) {
        const int width = window_->getWidthInPoints(), height = window_->getHeightInPoints();
        if (width > 0 && height > 0) {
            scaleX = static_cast<float>(renderer_->getOutputWidth()) / static_cast<float>(width);
            scaleY = static_cast<float>(renderer_->getOutputHeight()) / static_cast<float>(height);
        }
    }
    return Vec2(windowX * scaleX, windowY * scaleY);
}

// Window points to frame pixels, then to design units.
void Application::dispatchPointer(TouchPhase phase, float windowX, float windowY) {
    if (background_) return;
    const Vec2 frame = windowToFrame(windowX, windowY);
    if (overlay_) {
        if (phase == TouchPhase::Began)
            overlayHasTouch_ = overlay_->overlayTouch(TouchPhase::Began, frame.x, frame.y);
        else if (overlayHasTouch_)
            overlay_->overlayTouch(phase, frame.x, frame.y);
        if (overlayHasTouch_) {
            if (phase == TouchPhase::Ended) overlayHasTouch_ = false;
            return;
        }
    }
    Director* director = Director::getInstance();
    director->getEventDispatcher()->dispatchTouch(phase, director->convertToDesign(frame));
}

void Application::dispatchKey(const InputEvent& event) {
    if (background_) return;
    if (overlay_ && overlay_->overlayKey(EventKeyboard(event.key, event.held, event.repeat))) return;
    Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(event.key, event.held, event.repeat);
}

// Window points to frame pixels: the same mapping as a pointer's.
void Application::dispatchWheel(float windowX, float windowY, float turnX, float turnY) {
    if (background_) return;
    const Vec2 frame = windowToFrame(windowX, windowY);
    // The platform's views over the game take what turns over them.
    if (overlay_ && overlay_->overlayWheel(frame.x, frame.y)) return;
    Director* director = Director::getInstance();
    director->getEventDispatcher()->dispatchMouseWheel(director->convertToDesign(frame), turnX, turnY);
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
    if (input_.releasePointer()) {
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
