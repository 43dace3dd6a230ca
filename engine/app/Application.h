#pragma once

#include "engine/app/AppOptions.h"
#include "engine/app/InputQueue.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class FrameOverlay;
class SdlRenderer;
class Window;

// The desktop program's frame loop. A game derives from it and answers the
// launch, background and foreground notifications; run() makes the Window
// (titled with the program's name, with the design's proportions) or,
// headless, an offscreen surface of the design size (the program's, else
// the director's; without either the program does not start),
// and then plays frames: the input queue's touches and wheel turns go to the
// game in design coordinates and its keys as engine keys (each offered to
// the overlay first), the director runs a frame, the picture is shown.
// F11 and Alt+Enter switch the window to and from full screen.
// The window opens where it was left, as large and as full, as the file
// WindowState::kFileName of the writable directory says.
// Headless, only the frames someone looks at are drawn: the last one (for
// --screenshot; when the loop ends on its own, its final state is drawn for
// the picture), or every one for an overlay that looks at each.
// A minimised or hidden window goes to the background (the store is
// flushed, no frame is played); shown again, it comes back. Closing the
// window, the director's end or the frame limit stops the loop; the
// application is told it will terminate, and the store and the window's
// place are saved on the way out.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application being run, or null.
    static Application* getInstance();
    // Whether a window can open: a video driver is named, or an X11 or
    // Wayland display is set.
    static bool hasDisplay();

    // False stops the program before the first frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Once the loop has ended, before run() returns (and so before what the
    // caller made for the run goes): the place to let go of what the
    // platform's views lent the game.
    virtual void applicationWillTerminate() {}

    // Exit code: 0 after a normal end, 1 when the program could not start or
    // the screenshot could not be written.
    int run(const AppOptions& options);
#ifdef __EMSCRIPTEN__
    // The same loop with the browser's animation frames as its beat: returns
    // at once; finished gets the exit code after the last frame (or at once
    // when the program could not start). The page's visibility, not the
    // window's, sends the game to the background and back.
    void runInBrowser(const AppOptions& options, std::function<void(int exitCode)> finished);
#endif
    // Ends the loop after the current frame.
    void quit() { quitRequested_ = true; }
    // Resizes the frame as a player resizing the window would: the window
    // asks for the size (its resize event follows), a headless run draws
    // into a new offscreen frame of that size at once. False, with a log
    // line, for a size that is not positive or before run() has made the output.
    bool resizeFrame(int width, int height);

    // Views of the platform over the game (not owned); null for none. The
    // overlay hears the frame's layout at once (once there is a frame) and
    // after every change.
    void setOverlay(FrameOverlay* overlay);

    // Fills the screen with the window, or gives it back its own place;
    // nothing without a window.
    void toggleFullScreen();
    bool isFullScreen() const;

    bool isInBackground() const { return background_; }
    // For a platform whose visibility comes from elsewhere than the window.
    void setInBackground(bool background);
    long getFramesRun() const { return framesRun_; }

private:
    // The loop in three parts: begin (false: could not start), frames until
    // frame() returns false, end (the exit code). keepPicture leaves the last
    // frame on show (a page stays open after its game ends).
    bool begin(const AppOptions& options);
    bool frame();
    int end(bool keepPicture = false);
    bool takeDesignSize(const AppOptions& options);
    bool openOutput(const AppOptions& options);
    void closeOutput();
    void handleEvents();
    void handleInput(const InputEvent& event);
    void dispatchPointer(TouchPhase phase, float windowX, float windowY);
    void dispatchWheel(float windowX, float windowY, float turnX, float turnY);
    void dispatchKey(const InputEvent& event);
    Vec2 windowToFrame(float windowX, float windowY) const;
    void enterBackground();
    void enterForeground();
    void syncFrameSize();
    void tellOverlayTheFrame();
    double nextFrameTime();

    bool isFrameWatched() const;
    void drawFinalFrame();
    void drawOverlay();
    bool saveScreenshot(const std::string& path);

    AppOptions options_;
    // The frames' beat comes from outside (the browser): no waiting here.
    bool pacedOutside_ = false;
    bool lastFrameDrawn_ = false;
    std::function<void(int)> finished_;
    std::unique_ptr<SdlRenderer> renderer_;
    FrameOverlay* overlay_ = nullptr;
    bool overlayHasTouch_ = false;
    std::unique_ptr<Window> window_;
    InputQueue input_;
    Size designSize_;
    bool headless_ = false;
    bool quitRequested_ = false;
    bool background_ = false;
    long framesRun_ = 0;
    unsigned long long lastTicks_ = 0;
};

} // namespace engine
