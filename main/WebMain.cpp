// The program in a browser page: the same game and host logic as the desktop
// program, with the page (host/web/) as the host activity. The page passes
// the testing options of its address as arguments (see host/web/page.js),
// and the browser's prefers-reduced-motion as --reduced-motion 1 or 0 (and
// each change of it through quillmere_reduced_motion).
//
// main() only prepares: the saved writable directory comes from IndexedDB
// asynchronously, and then the browser's animation frames run the game.
#include "autoplay/Autoplay.h"
#include "engine/app/AppOptions.h"
#include "engine/app/FrameOverlay.h"
#include "engine/base/Log.h"
#include "engine/platform/DurableStorage.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/JavaBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Mirror.h"
#include "game/app/AppInfo.h"
#include "game/app/DesignSize.h"
#include "game/app/ProductName.h"
#include "game/launch/AppDelegate.h"
#include "game/layers/OverlayLayer.h"
#include "game/native/HostClassNames.h"
#include "game/scenes/TopScene.h"
#include "host/DesktopHost.h"
#include "host/PageAddress.h"
#include "main/HostWiring.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef QUILLMERE_WEB_TESTING
#define QUILLMERE_WEB_TESTING 0
#endif
// The page's advertising: 1 the desktop host's simulated networks on every
// page, 0 (a release build) only on this machine's (host/PageAddress).
#ifndef QUILLMERE_WEB_ADS_SIMULATED
#define QUILLMERE_WEB_ADS_SIMULATED 0
#endif

// clang-format off
EM_JS(char*, quillmere_page_host_name, (), {
    return allocateUTF8(location.hostname);
});

EM_JS(void, quillmere_page_mirror, (const char* state), {
    if (Module.host && Module.host.mirror) Module.host.mirror(JSON.parse(UTF8ToString(state)));
});

EM_JS(void, quillmere_page_call, (const char* method, const char* first, const char* second), {
    var name = UTF8ToString(method);
    if (Module.host && Module.host[name]) Module.host[name](UTF8ToString(first), UTF8ToString(second));
});
// clang-format on

namespace {

constexpr const char* kTag = "page";
// The names a person would say for the screens and buttons (tools/layouts/names.json).
constexpr const char* kMirrorNames = "Common/mirror-names.json";

// The page's files: what the build packs (resources/, fonts/) and the
// writable directory, saved in IndexedDB.
constexpr const char* kResourceRoot = "/resources/";
constexpr const char* kDataDir = "/data/";

// What the page's address asks for: the desktop program's testing options of
// the same names, each given as "--name value".
struct PageOptions {
    std::string configBase;
    std::string hostSettings;
    std::optional<long long> autoplay;
    long long seed = 1;
    bool seedGiven = false;
    long long monkey = 0;
    engine::AppOptions app;
};

// The overlay the application gets: the host's (or the autoplay's around
// it), and once a frame a look at where the game is. The page keeps a
// history entry while the game is off its top screen, so that the phone's
// back gesture comes to the game (as Escape) and leaves the page only there.
class PageOverlay : public engine::FrameOverlay {
public:
    PageOverlay(engine::FrameOverlay& inner, const host::DesktopHost& host) : inner_(inner), host_(host) {}

    void frameChanged(const engine::FrameLayout& layout) override { inner_.frameChanged(layout); }
    void updateOverlay(double seconds) override {
        inner_.updateOverlay(seconds);
        tellWhereTheGameIs();
        tellWhatTheScreenOffers();
    }
    bool overlayTouch(engine::TouchPhase phase, float frameX, float frameY) override {
        return inner_.overlayTouch(phase, frameX, frameY);
    }
    bool overlayKey(const engine::EventKeyboard& key) override { return inner_.overlayKey(key); }
    bool overlayWheel(float frameX, float frameY) override { return inner_.overlayWheel(frameX, frameY); }
    void drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) override {
        inner_.drawOverlay(renderer, frameWidth, frameHeight);
    }
    bool looksAtEveryFrame() const override { return inner_.looksAtEveryFrame(); }

    // What the page's accessible mirror (host/web/mirror.js) presses and
    // focuses through; null until the names table is there.
    engine::ui::Mirror* mirror() { return mirror_ ? &*mirror_ : nullptr; }

private:
    // On its top screen with nothing over it (no dialog, card or host
    // view): there Escape has nothing to close. A change of screen (a fade)
    // keeps what was.
    std::optional<bool> onTopScreen() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty() || dynamic_cast<engine::TransitionFade*>(scene))
            return std::nullopt;
        if (!dynamic_cast<TopScene*>(scene->getChildren().front())) return false;
        if (host_.fullScreenView() != host::FullScreenView::None) return false;
        std::vector<engine::Node*> drawn;
        scene->collectDrawOrder(drawn);
        for (engine::Node* node : drawn)
            if (node->isRunning() && node->isVisible() && dynamic_cast<OverlayLayer*>(node)) return false;
        return true;
    }

    void tellWhereTheGameIs();
    void tellWhatTheScreenOffers();

    engine::FrameOverlay& inner_;
    const host::DesktopHost& host_;
    std::optional<bool> told_;
    // Made once the names table is there (its pack may come after the start).
    std::optional<engine::ui::Mirror> mirror_;
    std::string lastState_;
    std::string lastPlace_;
};

struct PageRun {
    PageOptions page;
    bool simulatedAds = true;
    std::unique_ptr<host::DesktopHost> host;
    std::optional<Autoplay> autoplay;
    std::unique_ptr<PageOverlay> overlay;
};

PageRun& pageRun() {
    static PageRun run;
    return run;
}

void callPage(const char* method, const std::string& first = "", const std::string& second = "") {
    quillmere_page_call(method, first.c_str(), second.c_str());
}

void PageOverlay::tellWhereTheGameIs() {
    const std::optional<bool> top = onTopScreen();
    if (!top || top == told_) return;
    told_ = top;
    callPage("topScreen", *top ? "1" : "0");
}

// What the running screen offers, to the page's accessible mirror: only
// when it changed (Mirror::report), with where the game's screen is in the
// frame (the host's views are placed there too).
void PageOverlay::tellWhatTheScreenOffers() {
    if (!mirror_) {
        auto& files = engine::FileUtils::getInstance();
        if (!files.isFileExist(kMirrorNames)) return;
        mirror_.emplace(engine::ui::MirrorNames::parse(files.getStringFromFile(kMirrorNames)));
    }
    std::string state = mirror_->report();
    const host::FrameRect& screen = host_.screenRect();
    char place[160];
    std::snprintf(place, sizeof place, "{\"x\":%g,\"y\":%g,\"width\":%g,\"height\":%g,\"frameWidth\":%g}",
                  static_cast<double>(screen.x), static_cast<double>(screen.y),
                  static_cast<double>(screen.width), static_cast<double>(screen.height),
                  static_cast<double>(screen.x * 2 + screen.width));
    if (state.empty() && place == lastPlace_) return;
    if (!state.empty()) lastState_ = std::move(state);
    if (lastState_.empty()) return;
    lastPlace_ = place;
    quillmere_page_mirror(("{\"screen\":" + lastPlace_ + ",\"state\":" + lastState_ + "}").c_str());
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
    using Methods = engine::HostMethods;
    auto& bridge = engine::JavaBridge::getInstance();
    const auto text = [](const Args& args, size_t index) {
        const auto* value = index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
        return value ? *value : std::string();
    };
    if (host.settings().offers(Methods::kShareTwitter.name)) {
        bridge.registerStaticMethod(HostClassNames::kActivity, Methods::kShareTwitter.name,
                                    Methods::kShareTwitter.signature, [&host, text](const Args& args) {
                                        host.shareTwitter(text(args, 0), text(args, 1));
                                        callPage("share", text(args, 0), text(args, 1));
                                        return engine::JavaValue();
                                    });
    }
    if (host.settings().offers(Methods::kCheckNetwork.name)) {
        bridge.registerStaticMethod(HostClassNames::kReachability, Methods::kCheckNetwork.name,
                                    Methods::kCheckNetwork.signature, [&host](const Args&) {
                                        host.checkNetwork();
                                        callPage("checkNetwork");
                                        return engine::JavaValue();
                                    });
    }
}

// A whole decimal number within [low, high].
bool readNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// The options of the address; one that does not read is left out, with a
// log line, and the game starts with the rest.
PageOptions readPageOptions(int argc, char** argv) {
    PageOptions page;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        long long number = 0;
        bool read = i + 1 < argc;
        if (!read) {
        } else if (name == "--config-base") {
            page.configBase = value;
        } else if (name == "--host") {
            page.hostSettings = value;
        } else if (name == "--autoplay" && (read = readNumber(value, 0, 100000, number))) {
            page.autoplay = number;
        } else if (name == "--seed") {
            read = page.seedGiven = readNumber(value, 0, 4294967295LL, page.seed);
        } else if (name == "--monkey") {
            read = readNumber(value, 0, 10000000, page.monkey);
        } else if (name == "--reduced-motion" && (read = value == "1" || value == "0")) {
            page.app.reducedMotion = value == "1";
        } else if (name == "--frames") {
            std::string error;
            const auto parsed = engine::AppOptions::parse(std::vector<std::string>{name, value}, error);
            read = parsed.has_value();
            if (read) page.app.frames = parsed->frames;
        } else {
            read = false;
        }
        if (!read)
            engine::Log::warning(kTag, "ignoring " + name + " \"" + value + "\" in the page's address");
    }
    if (page.monkey > 0 && !page.autoplay) {
        engine::Log::warning(kTag, "ignoring monkey in the page's address: it goes with autoplay");
        page.monkey = 0;
    }
    return page;
}

void startGame(bool) {
    PageRun& run = pageRun();
    host::HostSettings settings;
    settings.apply(run.page.hostSettings);
    if (!run.simulatedAds)
        for (const std::string& method : host::advertisingMethods()) settings.disabledMethods.insert(method);
    // No log file or outbox: a file in the saved directory would grow in the
    // player's IndexedDB for ever; the page logs and shares.
    run.host = wireHost(settings, "");
    registerPageMethods(*run.host);
    if (run.simulatedAds) wireFive(*run.host);

    AppDelegate& application = startupHook();
    if (run.page.autoplay) {
        // A player's links are recorded in the host's log, not opened.
        run.host->setUrlOpener([](const std::string&) {});
        Autoplay::Options playOptions;
        playOptions.situations = static_cast<int>(*run.page.autoplay);
        playOptions.seed = static_cast<uint32_t>(run.page.seed);
        playOptions.monkeyEvents = static_cast<int>(run.page.monkey);
        run.autoplay.emplace(playOptions, *run.host, application);
    }
    // The host's views sit in the game's letterboxed viewport, as the
    // desktop host's do: a phone's screen has the game's shape.
    run.overlay =
        std::make_unique<PageOverlay>(run.autoplay ? static_cast<engine::FrameOverlay&>(*run.autoplay)
                                                   : static_cast<engine::FrameOverlay&>(*run.host),
                                      *run.host);
    application.setOverlay(run.overlay.get());
    application.runInBrowser(run.page.app, [](int exitCode) {
        auto& autoplay = pageRun().autoplay;
        if (exitCode == 0 && autoplay) {
            if (!autoplay->finished()) std::fprintf(stdout, "autoplay: stopped before the end\n");
            exitCode = autoplay->exitCode();
        }
        std::fflush(stdout);
        callPage("finished", std::to_string(exitCode));
    });
}

} // namespace

// The browser's prefers-reduced-motion changed (the page listens to it): the
// game takes it from the next frame on, and a start still to come takes it too.
extern "C" EMSCRIPTEN_KEEPALIVE void quillmere_reduced_motion(int reduced) {
    pageRun().page.app.reducedMotion = reduced != 0;
    engine::Director::getInstance()->setReducedMotion(reduced != 0);
    engine::Log::info(kTag, reduced != 0 ? "reduced motion on" : "reduced motion off");
}

// Called by the page's mirror (host/web/mirror.js).
extern "C" EMSCRIPTEN_KEEPALIVE int quillmere_mirror_press(int generation, int index) {
    PageOverlay* overlay = pageRun().overlay.get();
    engine::ui::Mirror* mirror = overlay ? overlay->mirror() : nullptr;
    return mirror && mirror->press(generation, index) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int quillmere_mirror_focus(int generation, int index) {
    PageOverlay* overlay = pageRun().overlay.get();
    engine::ui::Mirror* mirror = overlay ? overlay->mirror() : nullptr;
    return mirror && mirror->focus(generation, index) ? 1 : 0;
}

// A tap on the host's view at (x, y), frame pixels: as a finger's.
extern "C" EMSCRIPTEN_KEEPALIVE void quillmere_host_tap(float x, float y) {
    PageOverlay* overlay = pageRun().overlay.get();
    if (!overlay) return;
    overlay->overlayTouch(engine::TouchPhase::Began, x, y);
    overlay->overlayTouch(engine::TouchPhase::Ended, x, y);
}

int main(int argc, char** argv) {
    PageRun& run = pageRun();
    run.page = readPageOptions(argc, argv);
    run.page.app.identity = {ProductName::kName, engine::Size(DesignSize::kWidth, DesignSize::kHeight)};

    // A link is outside input: a crafted one must not point a player's game
    // at another server's configuration (and so its share link), change the
    // host's behaviour, stop the game or play it for the player.
    const std::string hostName = pageHostName();
    if (!host::pageTakesTestingOptions(hostName, QUILLMERE_WEB_TESTING != 0)) {
        if (!run.page.configBase.empty() || !run.page.hostSettings.empty())
            engine::Log::warning(kTag, "ignoring config-base and host in the address of a page served from " +
                                           hostName + " (only a page on this machine takes them)");
        run.page.configBase.clear();
        run.page.hostSettings.clear();
        // Nor may it stop the game (frames) or play a player's saved game for them.
        if (run.page.autoplay || run.page.monkey > 0 || run.page.seedGiven || run.page.app.frames)
            engine::Log::warning(kTag, "ignoring autoplay, monkey, seed and frames in the address of a page "
                                       "served from " +
                                           hostName + " (only a page on this machine takes them)");
        run.page.autoplay.reset();
        run.page.monkey = 0;
        run.page.seed = 1;
        run.page.seedGiven = false;
        run.page.app.frames.reset();
    }
    if (!run.page.configBase.empty()) AppInfo::getInstance().setConfigBase(run.page.configBase);
    run.simulatedAds =
        host::pageSimulatesAds(hostName, QUILLMERE_WEB_TESTING != 0, QUILLMERE_WEB_ADS_SIMULATED != 0);
    if (!run.simulatedAds)
        engine::Log::info(kTag, "no advertising on a page served from " + hostName +
                                    " (a build without the simulated networks)");

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoots({kResourceRoot});
    files.setWritablePath(kDataDir);
    engine::DurableStorage::load(kDataDir, startGame);
    return 0;
}
