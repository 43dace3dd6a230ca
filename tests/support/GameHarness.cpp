/*
 * Builds the game's surroundings on top of the headless engine and takes them down again. The base
 * class has already made the temporary directory when the constructor runs, so the game's
 * managers, the file search paths and the desktop host are set up over it in that order. play then
 * moves the host's clock and the engine's by the same amount.
 */
#include "GameHarness.h"

#include "LocalHttpsServer.h"
#include "SourceDir.h"
#include "TempWritableDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/launch/AppDelegate.h"
#include "game/util/Localize.h"
#include "main/HostWiring.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void resetGame() {
    GameManager::getInstance().reset();
    StageManager::getInstance().reset();
    AppInfo::getInstance().reset();
    Localize::reset();
    engine::JavaBridge::getInstance().clear();
}

} // namespace

GameHarness::GameHarness(const std::string& hostSettings) {
    resetGame();
    auto& files = engine::FileUtils::getInstance();
    // The writable path is read before the reset and set again after it, so the base class's
    // temporary directory stays in use.
    const std::string writable = files.getWritablePath();
    files.reset();
    files.setWritablePath(writable);
    files.setResourceRoots({sourcePath("build/resources/"), sourcePath("resources/")});
    files.addSearchPath("sound");
    files.addSearchPath(AppDelegate::kLayoutDirectory);
    AppDelegate::keepSharedPictures();

    host::HostSettings settings;
    settings.apply(hostSettings);
    host_ = wireHost(settings, writableDir().path());
    // An opener that does nothing keeps a test from launching a browser.
    host_->setUrlOpener([](const std::string&) {});
}

GameHarness::~GameHarness() {
    engine::TextureCache::getInstance().setKeepRule(nullptr);
    host_.reset();
    resetGame();
}

void GameHarness::writeStageFile(const std::string& text) const {
    std::ofstream(writableDir().file("data.json"), std::ios::binary) << text;
}

std::string GameHarness::sampleDocument() {
    std::ifstream file(sourcePath("resources/server/kw-json-bucket/date/quillmere_sample.json"),
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string GameHarness::sampleConfigBase() { return "file://" + sourcePath("resources/server"); }

void GameHarness::holdConfigurationDownload(LocalHttpsServer& server) {
    AppInfo& info = AppInfo::getInstance();
    const std::string base = server.url("");
    info.setConfigBase(base);
    server.hold(info.getConfigUrl(Localize::getString("app_key")).substr(base.size()));
}

void GameHarness::play(double seconds) {
    host_->update(seconds);
    advance(seconds);
}
