// The desktop program: the engine's frame loop, the game and the desktop host
// that plays the part of the phone's host activity and its ad networks.
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JavaBridge.h"
#include "engine/plugins/five/FiveAd.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppInfo.h"
#include "game/app/DesignSize.h"
#include "game/native/HostClassNames.h"
#include "game/native/NativeCallbacks.h"
#include "host/DesktopFiveHost.h"
#include "host/DesktopHost.h"
#include "main/Autoplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct GameOptions {
    std::string configBase;
    std::string hostSettings;
    std::string caFile;
    long httpTimeoutSeconds = 0; // 0: the client's own
    std::optional<long> autoplay;
    long seed = 1;
    long monkey = 0;
    long monkeyRate = static_cast<long>(Autoplay::kDefaultMonkeyRate);
    std::string screenshotDir;
};

// A whole decimal number within [low, high].
bool parseNumber(const std::string& text, long low, long high, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// Takes the game's own options out of the arguments; the rest are the engine's.
bool takeGameOptions(int argc, char** argv, GameOptions& game, std::vector<std::string>& rest,
                     std::string& error) {
    const std::map<std::string, std::string*> texts = {{"--config-base", &game.configBase},
                                                       {"--host", &game.hostSettings},
                                                       {"--ca-file", &game.caFile},
                                                       {"--screenshots", &game.screenshotDir}};
    struct Number {
        long* value;
        long low, high;
    };
    long autoplay = 0;
    const std::map<std::string, Number> numbers = {{"--http-timeout", {&game.httpTimeoutSeconds, 1, 3600}},
                                                   {"--autoplay", {&autoplay, 0, 100000}},
                                                   {"--seed", {&game.seed, 0, 4294967295L}},
                                                   {"--monkey", {&game.monkey, 0, 10000000}},
                                                   {"--monkey-rate", {&game.monkeyRate, 1, 6000}}};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto text = texts.find(argument);
        const auto number = numbers.find(argument);
        if (text == texts.end() && number == numbers.end()) {
            rest.push_back(argument);
            continue;
        }
        if (i + 1 >= argc) {
            error = argument + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (text != texts.end()) {
            *text->second = value;
            continue;
        }
        if (!parseNumber(value, number->second.low, number->second.high, *number->second.value)) {
            error = argument + " needs a whole number from " + std::to_string(number->second.low) + " to " +
                    std::to_string(number->second.high);
            return false;
        }
        if (argument == "--autoplay") game.autoplay = autoplay;
    }
    const bool rateGiven = game.monkeyRate != static_cast<long>(Autoplay::kDefaultMonkeyRate);
    if (!game.autoplay && (!game.screenshotDir.empty() || game.monkey > 0 || rateGiven)) {
        error = "--screenshots, --monkey and --monkey-rate go with --autoplay";
        return false;
    }
    return true;
}

const char* const kUsage =
    "usage: quillmere [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
    "                 [--config-base URL] [--host SETTINGS] [--ca-file FILE] [--http-timeout SECONDS]\n"
    "                 [--autoplay N [--seed S] [--screenshots DIR] [--monkey EVENTS [--monkey-rate "
    "PER_SECOND]]]\n";

} // namespace

int main(int argc, char** argv) {
    GameOptions game;
    std::vector<std::string> engineArguments;
    std::string error;
    if (!takeGameOptions(argc, argv, game, engineArguments, error)) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    auto options = engine::AppOptions::parse(engineArguments, error);
    if (!options) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kUsage);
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

    if (!game.caFile.empty() || game.httpTimeoutSeconds > 0) {
        auto http = engine::HttpClient::getInstance().getSettings();
        if (!game.caFile.empty()) http.caFile = game.caFile;
        if (game.httpTimeoutSeconds > 0) {
            http.connectTimeoutSeconds = game.httpTimeoutSeconds;
            http.totalTimeoutSeconds = game.httpTimeoutSeconds;
        }
        engine::HttpClient::getInstance().setSettings(http);
    }

    host::HostSettings settings;
    if (const char* fromEnvironment = std::getenv("QUILLMERE_HOST")) settings.apply(fromEnvironment);
    settings.apply(game.hostSettings);
    host::GameCallbacks callbacks;
    callbacks.movieRewardSuccess = &NativeCallbacks::movieRewardSuccess;
    callbacks.movieRewardClose = &NativeCallbacks::movieRewardClose;
    callbacks.rakutenPortalClose = &NativeCallbacks::rakutenPortalClose;
    callbacks.useOtherRectangleId = &NativeCallbacks::useOtherRectangleId;
    host::DesktopHost desktopHost(settings, callbacks, files.getWritablePath(),
                                  {DesignSize::kWidth, DesignSize::kHeight});
    desktopHost.registerMethods(engine::JavaBridge::getInstance(), HostClassNames::kActivity,
                                HostClassNames::kReachability);
    engine::FiveAd::setHost(std::make_shared<host::DesktopFiveHost>(desktopHost));

    AppDelegate& application = startupHook();
    std::optional<Autoplay> autoplay;
    if (game.autoplay) {
        // A player's links are recorded in the host's log, not opened.
        desktopHost.setUrlOpener([](const std::string&) {});
        Autoplay::Options playOptions;
        playOptions.situations = static_cast<int>(*game.autoplay);
        playOptions.seed = static_cast<uint32_t>(game.seed);
        playOptions.screenshotDir = game.screenshotDir;
        playOptions.monkeyEvents = static_cast<int>(game.monkey);
        playOptions.monkeyRate = static_cast<double>(game.monkeyRate);
        playOptions.skipDrawing = options->headless;
        autoplay.emplace(playOptions, desktopHost, application);
        application.setOverlay(&*autoplay);
    } else {
        application.setOverlay(&desktopHost);
    }
    int exitCode = application.run(*options);
    if (exitCode == 0 && autoplay) {
        exitCode = autoplay->exitCode();
        if (!autoplay->finished()) std::fprintf(stdout, "autoplay: stopped before the end\n");
    }

    engine::HttpClient::getInstance().shutdown();
    engine::FiveAd::setHost(nullptr);
    engine::JavaBridge::getInstance().clear();
    return exitCode;
}
