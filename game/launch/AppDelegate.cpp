/*
 * Brings the game up in one pass when the engine reports the launch, then leaves the screen to the
 * splash. The order matters: the language is set before Splash::init asks Localize for a text, and
 * the search paths are added before the splash loads its picture. After that the delegate reacts
 * to host notifications only, stopping and starting the frame loop and hiding the rectangle at the
 * end.
 */
#include "game/launch/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/app/DesignSize.h"
#include "game/app/SoundManager.h"
#include "game/app/StageFileValidators.h"
#include "game/data/StageManager.h"
#include "game/launch/Splash.h"
#include "game/native/KwFiveManager.h"
#include "game/native/NativeManager.h"
#include "game/util/Localize.h"

#include <string_view>

bool AppDelegate::applicationDidFinishLaunching() {
    // Texts and pictures in the device's language, which the host knows.
    Localize::setLanguageCode(NativeManager::getLanguageCode());
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolution(DesignSize::kWidth, DesignSize::kHeight);
    director->setAnimationInterval(static_cast<double>(kFrameInterval));

    auto& files = engine::FileUtils::getInstance();
    files.addSearchPath("sound");
    files.addSearchPath(kLayoutDirectory);
    // Set before the splash is created, because Splash::init already starts preloading the top
    // screen's pictures.
    keepSharedPictures();
    // A run killed while it replaced the stage file (or its validators) left its temporary behind.
    files.claimWritableDirectory({StageManager::kStageFileName, StageFileValidators::kFileName});
    // Read while the splash shows: the stages need it once the configuration is in.
    engine::KeyValueStore::getInstance().openInBackground();

    SoundManager::getInstance().initialize();
    NativeManager::setupRectangle(6);
    director->runWithScene(Splash::createScene());
    return true;
}

// Plain, case-sensitive prefix tests: "Common/images/dialog/btn_ok.png" is kept, while
// "Common/images/bg/room.png" and anything outside "Common/" are not.
bool AppDelegate::isSharedPicture(const std::string& name) {
    const auto startsWith = [&name](std::string_view prefix) { return name.starts_with(prefix); };
    if (!startsWith("Common/")) return false;
    return !startsWith("Common/images/chara/") && !startsWith("Common/images/bg/") &&
           !startsWith("Common/images/splash.png");
}

void AppDelegate::keepSharedPictures() { engine::TextureCache::getInstance().setKeepRule(&isSharedPicture); }

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

void AppDelegate::applicationWillTerminate() { KwFiveManager::hideFIVERectangle(); }

AppDelegate& startupHook() {
    engine::Log::debug("main", "startupHook");
    // Built on the first call; later calls return the same object.
    static AppDelegate application;
    return application;
}
