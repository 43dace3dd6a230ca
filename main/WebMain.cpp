// The program in a browser page: the same game and host logic as the desktop
// program, with the page (host/web/) as the host activity. The page passes
// the testing options of its address as arguments (see host/web/page.js).
//
// main() only prepares: the saved writable directory comes from IndexedDB
// asynchronously, and then the browser's animation frames run the game.
#include "engine/app/AppOptions.h"
#include "engine/base/Log.h"
#include "engine/platform/DurableStorage.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppInfo.h"
#include "game/app/DesignSize.h"
#include "game/native/HostClassNames.h"
#include "host/PageAddress.h"
#include "main/GameOptions.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef QUILLMERE_WEB_TESTING
#define QUILLMERE_WEB_TESTING 0
#endif

// clang-format off
EM_JS(char*, quillmere_page_host_name, (), {
    return allocateUTF8(location.hostname);
});

EM_JS(void, quillmere_page_call, (const char* method, const char* first, const char* second), {
    var name = UTF8ToString(method);
    if (Module.host && Module.host[name]) Module.host[name](UTF8ToString(first), UTF8ToString(second));
});
// clang-format on

namespace {

constexpr const char* kTag = "page";
// The page's files: what the build packs (resources/, fonts/) and the
// writable directory, saved in IndexedDB.
constexpr const char* kResourceRoot = "/resources/";
constexpr const char* kDataDir = "/data/";

struct PageRun {
    GameOptions game;
    engine::AppOptions options;
    std::unique_ptr<GameSession> session;
};

PageRun& pageRun() {
    static PageRun run;
    return run;
}

void callPage(const char* method, const std::string& first = "", const std::string& second = "") {
    quillmere_page_call(method, first.c_str(), second.c_str());
}

std::string pageHostName() {
    char* name = quillmere_page_host_name();
    std::string text = name ? name : "";
    std::free(name);
    return text;
}

// The host's methods that the page does itself, in place of the desktop's
// outbox and log line: sharing, and the network check from the browser's
// online state. Each still goes through the host first, for its log line.
// (Links open in a new tab through the engine's opener.)
void registerPageMethods(host::DesktopHost& host) {
    using Args = std::vector<engine::JavaValue>;
    auto& bridge = engine::JavaBridge::getInstance();
    const auto text = [](const Args& args, size_t index) {
        const auto* value = index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
        return value ? *value : std::string();
    };
    if (host.settings().offers("shareTwitter")) {
        bridge.registerStaticMethod(HostClassNames::kActivity, "shareTwitter",
                                    "(Ljava/lang/String;Ljava/lang/String;)V",
                                    [&host, text](const Args& args) {
                                        host.shareTwitter(text(args, 0), text(args, 1));
                                        callPage("share", text(args, 0), text(args, 1));
                                        return engine::JavaValue();
                                    });
    }
    if (host.settings().offers("checkNetwork")) {
        bridge.registerStaticMethod(HostClassNames::kReachability, "checkNetwork", "()V",
                                    [&host](const Args&) {
                                        host.checkNetwork();
                                        callPage("checkNetwork");
                                        return engine::JavaValue();
                                    });
    }
}

void startGame(bool) {
    PageRun& run = pageRun();
    run.session = std::make_unique<GameSession>(run.game, "", false);
    registerPageMethods(run.session->host());
    AppDelegate& application = startupHook();
    run.session->attach(application);
    application.runInBrowser(run.options, [](int exitCode) {
        const int code = pageRun().session->exitCode(exitCode);
        std::fflush(stdout);
        callPage("finished", std::to_string(code));
    });
}

} // namespace

int main(int argc, char** argv) {
    PageRun& run = pageRun();
    // The options come from the page's address, as "--name value" pairs:
    // a pair that does not read is dropped with a log line, the rest count.
    std::vector<char*> accepted = {argv[0]};
    for (int i = 1; i < argc; i += 2) {
        // Read beside an autoplay, which --monkey needs.
        std::string autoplayFlag = "--autoplay", autoplayValue = "1";
        char* probe[] = {argv[0], autoplayFlag.data(), autoplayValue.data(), argv[i],
                         i + 1 < argc ? argv[i + 1] : nullptr};
        const int pairSize = i + 1 < argc ? 2 : 1;
        GameOptions probed;
        std::vector<std::string> rest;
        std::string error;
        if (takeGameOptions(3 + pairSize, probe, probed, rest, error) &&
            engine::AppOptions::parse(rest, error)) {
            accepted.insert(accepted.end(), probe + 3, probe + 3 + pairSize);
        } else {
            engine::Log::warning(kTag,
                                 "ignoring " + std::string(argv[i]) + " in the page's address: " + error);
        }
    }
    std::vector<std::string> engineArguments;
    std::string error;
    std::optional<engine::AppOptions> options;
    if (takeGameOptions(static_cast<int>(accepted.size()), accepted.data(), run.game, engineArguments, error))
        options = engine::AppOptions::parse(engineArguments, error);
    if (!options) {
        // Pairs that read alone but not together (--monkey without --autoplay).
        engine::Log::warning(kTag, "ignoring the page's address options: " + error);
        run.game = GameOptions();
        options = engine::AppOptions();
    }
    run.options = *options;
    run.options.designSize = engine::Size(DesignSize::kWidth, DesignSize::kHeight);
    run.options.headless = false;
    run.options.screenshotPath.clear();
    run.options.dataDir.clear();

    // A link is outside input: a crafted one must not point a player's game
    // at another server's configuration (and so its share link), nor change
    // the host's behaviour.
    const std::string hostName = pageHostName();
    if (!host::pageTakesTestingOptions(hostName, QUILLMERE_WEB_TESTING != 0)) {
        if (!run.game.configBase.empty() || !run.game.hostSettings.empty())
            engine::Log::warning(kTag, "ignoring config-base and host in the address of a page served from " +
                                           hostName + " (only a page on this machine takes them)");
        run.game.configBase.clear();
        run.game.hostSettings.clear();
    }
    if (!run.game.configBase.empty()) AppInfo::getInstance().setConfigBase(run.game.configBase);
    applyHttpOptions(run.game);

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoots({kResourceRoot});
    files.setWritablePath(kDataDir);
    engine::DurableStorage::load(kDataDir, startGame);
    return 0;
}
