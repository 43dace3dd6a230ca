#pragma once

#include "engine/app/Application.h"

#include <functional>
#include <string>

#ifndef QUILLMERE_LAYOUT_DIR
#error "QUILLMERE_LAYOUT_DIR is a build setting (game/CMakeLists.txt)"
#endif

// Receives the engine's launch, background and foreground notifications.
class AppDelegate : public engine::Application {
public:
    static constexpr float kFrameInterval = 1.0f / 60.0f;
    // The directory below the resource roots that holds the layout files
    // ("scenes/PlayScene.csb" and the rest).
    static constexpr const char* kLayoutDirectory = QUILLMERE_LAYOUT_DIR;

    // Gives Localize the host's language, sets the design resolution
    // (DesignSize), frame interval and search paths, prepares sound and
    // advertising, and runs the splash.
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops and starts: sound and configuration stay as they are.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Releases the FIVE rectangle's slot: the host that drew it goes after the run.
    void applicationWillTerminate() override;

    // What follows the loading of the stages in place of the fade to the
    // top screen (an author's tool: a warp, a read-through); empty for the top.
    void setOpening(std::function<void()> opening) { opening_ = std::move(opening); }
    const std::function<void()>& getOpening() const { return opening_; }

    // The pictures the texture cache keeps when no screen uses them: those
    // under "Common/" that the screens share (top, dialogs, review), so that
    // the screens players come back to show at once. Characters and
    // backgrounds are one situation's pictures and grow with the catalogue,
    // and the splash is shown once: they go with their screens.
    static bool isSharedPicture(const std::string& name);
    static void keepSharedPictures();

private:
    std::function<void()> opening_;
};

// The native start-up hook the host calls once before the engine starts:
// logs its name under "main" and creates the application delegate.
AppDelegate& startupHook();
