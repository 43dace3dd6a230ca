#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/DesignSize.h"
#include "game/app/SoundManager.h"
#include "game/app/Splash.h"
#include "game/native/NativeManager.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolution(DesignSize::kWidth, DesignSize::kHeight);
    director->setAnimationInterval(kFrameInterval);

    auto& files = engine::FileUtils::getInstance();
    files.addSearchPath("sound");
    files.addSearchPath(kLayoutDirectory);

    SoundManager::getInstance().initialize();
    NativeManager::setupRectangle(6);
    director->runWithScene(Splash::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

AppDelegate& startupHook() {
    engine::Log::debug("main", "startupHook");
    static AppDelegate application;
    return application;
}
