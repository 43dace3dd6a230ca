/*
 * Brings the game up when the engine reports launch, then stops and restarts the director's
 * animation as the app leaves and returns to the foreground. Display settings, search paths, sound
 * and the ad rectangle are all set before the splash scene is created and run.
 */
#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/DesignSize.h"
#include "game/app/SoundManager.h"
#include "game/app/Splash.h"
#include "game/data/StageManager.h"
#include "game/native/KwFiveManager.h"
#include "game/native/NativeManager.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolution(DesignSize::kWidth, DesignSize::kHeight);
    director->setAnimationInterval(kFrameInterval);

    auto& files = engine::FileUtils::getInstance();
    files.addSearchPath("sound");
    files.addSearchPath(kLayoutDirectory);
    // A run killed while it replaced the stage file left its temporary behind.
    files.claimWritableDirectory({StageManager::kStageFileName});

    SoundManager::getInstance().initialize();
    // AppInfo::applySettings calls this again once a configuration has been read.
    NativeManager::setupRectangle(6);
    director->runWithScene(Splash::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

void AppDelegate::applicationWillTerminate() { KwFiveManager::hideFIVERectangle(); }

AppDelegate& startupHook() {
    engine::Log::debug("main", "startupHook");
    // Built on the first call, after the log line; later calls log again and return the same
    // object, which lives until the program exits.
    static AppDelegate application;
    return application;
}
