/*
 * Sorts the command line into the game's own options and the arguments left for the engine, then
 * builds the session the game is played through. takeGameOptions fills a GameOptions, which
 * applyHttpOptions and GameSession read afterwards. The session owns the host and, once attach has
 * run with autoplay asked for, the player that wraps it. The Java bridge and the FIVE plug-in are
 * shared by the whole process, so the session's constructor sets them up and its destructor resets
 * them.
 */
#include "main/GameOptions.h"

#include "engine/app/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JavaBridge.h"
#include "engine/plugins/five/FiveAd.h"
#include "game/app/DesignSize.h"
#include "game/native/HostClassNames.h"
#include "game/native/NativeCallbacks.h"
#include "host/DesktopFiveHost.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// A whole decimal number within [low, high].
bool parseNumber(const std::string& text, long long low, long long high, long long& out) {
    // Without this check an empty text would pass as 0, since strtoll then stops at once on the
    // terminating null.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but never resets it, so an older error would make a
    // good number look bad.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The end pointer catches leftovers: "12x" stops at the x and is refused. out is written only
    // on success, so a refused value leaves the default standing.
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

} // namespace

bool takeGameOptions(int argc, char** argv, GameOptions& game, std::vector<std::string>& rest,
                     std::string& error) {
    const std::map<std::string, std::string*> texts = {{"--config-base", &game.configBase},
                                                       {"--host", &game.hostSettings},
                                                       {"--ca-file", &game.caFile},
                                                       {"--screenshots", &game.screenshotDir}};
    struct Number {
        long long* value;
        long long low, high;
    };
    // Parsed into a local because game.autoplay must stay empty when the option is absent:
    // "--autoplay 0" still starts an autoplay, one that stops at the top screen.
    long long autoplay = 0;
    // The upper limits keep the later casts exact: 4294967295 is the largest uint32_t, and the
    // other two counts fit an int.
    const std::map<std::string, Number> numbers = {{"--http-timeout", {&game.httpTimeoutSeconds, 1, 3600}},
                                                   {"--autoplay", {&autoplay, 0, 100000}},
                                                   {"--seed", {&game.seed, 0, 4294967295LL}},
                                                   {"--monkey", {&game.monkey, 0, 10000000}}};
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
        // The next argument is taken as the value whatever it looks like, and the extra step of i
        // keeps it out of rest. A repeated option keeps its last value.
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
    // Checked after the loop, so --monkey may come before --autoplay.
    if (!game.autoplay && (!game.screenshotDir.empty() || game.monkey > 0)) {
        error = "--screenshots and --monkey go with --autoplay";
        return false;
    }
    return true;
}

const char* const kGameUsage =
    "usage: quillmere [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
    "                 [--config-base URL] [--host SETTINGS] [--ca-file FILE] [--http-timeout SECONDS]\n"
    "                 [--autoplay N [--seed S] [--screenshots DIR] [--monkey EVENTS]]\n";

void applyHttpOptions(const GameOptions& game) {
    if (game.caFile.empty() && game.httpTimeoutSeconds <= 0) return;
    // Starts from the client's current settings, so those without an option here keep their
    // values.
    auto http = engine::HttpClient::getInstance().getSettings();
    if (!game.caFile.empty()) http.caFile = game.caFile;
    if (game.httpTimeoutSeconds > 0) {
        http.connectTimeoutSeconds = static_cast<long>(game.httpTimeoutSeconds);
        http.totalTimeoutSeconds = static_cast<long>(game.httpTimeoutSeconds);
    }
    engine::HttpClient::getInstance().setSettings(http);
}

host::HostSettings GameSession::settingsFor(const GameOptions& game) {
    host::HostSettings settings;
    // The environment is applied first and the command line after it.
    if (const char* fromEnvironment = std::getenv("QUILLMERE_HOST")) settings.apply(fromEnvironment);
    settings.apply(game.hostSettings);
    return settings;
}

namespace {

host::GameCallbacks gameCallbacks() {
    host::GameCallbacks callbacks;
    callbacks.movieRewardSuccess = &NativeCallbacks::movieRewardSuccess;
    callbacks.movieRewardClose = &NativeCallbacks::movieRewardClose;
    callbacks.rakutenPortalClose = &NativeCallbacks::rakutenPortalClose;
    callbacks.useOtherRectangleId = &NativeCallbacks::useOtherRectangleId;
    return callbacks;
}

} // namespace

GameSession::GameSession(const GameOptions& game, const std::string& hostDir, bool headless)
    : game_(game), headless_(headless),
      host_(settingsFor(game), gameCallbacks(), hostDir, {DesignSize::kWidth, DesignSize::kHeight}) {
    host_.registerMethods(engine::JavaBridge::getInstance(), HostClassNames::kActivity,
                          HostClassNames::kReachability);
    engine::FiveAd::setHost(std::make_shared<host::DesktopFiveHost>(host_));
}

GameSession::~GameSession() {
    // Runs before the members are destroyed, so the plug-in and the bridge let go of host_ while
    // it still exists.
    engine::FiveAd::setHost(nullptr);
    engine::JavaBridge::getInstance().clear();
}

// The application gets a plain pointer into this session, so the session must outlive the
// application's use of its overlay.
void GameSession::attach(engine::Application& application) {
    if (!game_.autoplay) {
        application.setOverlay(&host_);
        return;
    }
    // A player's links are recorded in the host's log, not opened.
    host_.setUrlOpener([](const std::string&) {});
    Autoplay::Options playOptions;
    playOptions.situations = static_cast<int>(*game_.autoplay);
    playOptions.seed = static_cast<uint32_t>(game_.seed);
    playOptions.screenshotDir = game_.screenshotDir;
    playOptions.monkeyEvents = static_cast<int>(game_.monkey);
    playOptions.skipDrawing = headless_;
    autoplay_.emplace(playOptions, host_, application);
    application.setOverlay(&*autoplay_);
}

int GameSession::exitCode(int runExitCode) {
    // A failed run keeps its own code; the autoplay's verdict counts only after a run that ended
    // with 0.
    if (runExitCode != 0 || !autoplay_) return runExitCode;
    if (!autoplay_->finished()) std::fprintf(stdout, "autoplay: stopped before the end\n");
    return autoplay_->exitCode();
}
