#pragma once

#include "engine/app/Application.h"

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

    // Sets the design resolution (DesignSize), frame interval and search paths, prepares
    // sound and advertising, and runs the splash.
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops and starts: sound and configuration stay as they are.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The native start-up hook the host calls once before the engine starts:
// logs its name under "main" and creates the application delegate.
AppDelegate& startupHook();
