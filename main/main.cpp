// The desktop program: the engine's frame loop, the game and the desktop host
// that plays the part of the phone's host activity and its ad networks.
#include "engine/app/AppOptions.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JavaBridge.h"
#include "engine/plugins/five/FiveAd.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppInfo.h"
#include "game/native/HostClassNames.h"
#include "game/native/NativeCallbacks.h"
#include "host/DesktopFiveHost.h"
#include "host/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct GameOptions {
    std::string configBase;
    std::string hostSettings;
};

// Takes the game's own options out of the arguments; the rest are the engine's.
bool takeGameOptions(int argc, char** argv, GameOptions& game, std::vector<std::string>& rest, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--config-base" || argument == "--host") {
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return false;
            }
            (argument == "--config-base" ? game.configBase : game.hostSettings) = argv[++i];
            continue;
        }
        rest.push_back(argument);
    }
    return true;
}

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

const char* const kUsage =
    "usage: quillmere [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
    "                 [--config-base URL] [--host SETTINGS]\n";

} // namespace

int main(int argc, char** argv) {
    GameOptions game;
    std::vector<std::string> engineArguments;
    std::string error;
    if (!takeGameOptions(argc, argv, game, engineArguments, error)) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const auto options = engine::AppOptions::parse(engineArguments, error);
    if (!options) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!options->headless && !hasDisplay()) {
        std::fprintf(stderr, "quillmere: no display found; run it without a window with --headless "
                             "(with --frames N and --screenshot FILE to keep the last frame)\n");
        return 1;
    }

    // A run without a window is for pictures and tests: no sound device.
    if (options->headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoots({QUILLMERE_BINARY_DIR "/resources/", QUILLMERE_SOURCE_DIR "/resources/"});
    if (!options->dataDir.empty()) {
        files.createDirectories(options->dataDir);
        files.setWritablePath(options->dataDir);
    }

    // Offline by default on a desktop: the bundled sample configuration.
    if (!game.configBase.empty()) {
        AppInfo::getInstance().setConfigBase(game.configBase);
    } else if (!std::getenv("QUILLMERE_CONFIG_BASE")) {
        AppInfo::getInstance().setConfigBase("file://" QUILLMERE_SOURCE_DIR "/resources/server");
    }

    host::HostSettings settings;
    if (const char* fromEnvironment = std::getenv("QUILLMERE_HOST")) settings.apply(fromEnvironment);
    settings.apply(game.hostSettings);
    host::GameCallbacks callbacks;
    callbacks.movieRewardSuccess = &NativeCallbacks::movieRewardSuccess;
    callbacks.movieRewardClose = &NativeCallbacks::movieRewardClose;
    callbacks.rakutenPortalClose = &NativeCallbacks::rakutenPortalClose;
    callbacks.useOtherRectangleId = &NativeCallbacks::useOtherRectangleId;
    host::DesktopHost desktopHost(settings, callbacks, files.getWritablePath());
    desktopHost.registerMethods(engine::JavaBridge::getInstance(), HostClassNames::kActivity,
                                HostClassNames::kReachability);
    engine::FiveAd::setHost(std::make_shared<host::DesktopFiveHost>(desktopHost));

    AppDelegate& application = startupHook();
    application.setOverlay(&desktopHost);
    const int exitCode = application.run(*options);

    engine::HttpClient::getInstance().shutdown();
    engine::FiveAd::setHost(nullptr);
    engine::JavaBridge::getInstance().clear();
    return exitCode;
}
