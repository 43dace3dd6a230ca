// The desktop program: the engine's frame loop, the game and the desktop host
// that plays the part of the phone's host activity and its ad networks.
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppInfo.h"
#include "game/app/DesignSize.h"
#include "main/GameOptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    GameOptions game;
    std::vector<std::string> engineArguments;
    std::string error;
    if (!takeGameOptions(argc, argv, game, engineArguments, error)) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kGameUsage);
        return 2;
    }
    auto options = engine::AppOptions::parse(engineArguments, error);
    if (!options) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kGameUsage);
        return 2;
    }
    options->designSize = engine::Size(DesignSize::kWidth, DesignSize::kHeight);
    if (!options->headless && !engine::Application::hasDisplay()) {
        std::fprintf(stderr, "quillmere: no display found; run it without a window with --headless "
                             "(with --frames N and --screenshot FILE to keep the last frame)\n");
        return 1;
    }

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

    applyHttpOptions(game);

    int exitCode = 0;
    {
        GameSession session(game, files.getWritablePath(), options->headless);
        AppDelegate& application = startupHook();
        session.attach(application);
        exitCode = session.exitCode(application.run(*options));
    }
    engine::HttpClient::getInstance().shutdown();
    return exitCode;
}
