// The page's resource packs: the page's loading.js downloads a pack (or takes
// it from IndexedDB, where it keeps them for later visits), writes its files
// into the file system and answers through quillmere_packs_ready. A pack may
// bring a file an earlier look-up missed (the full font after the first
// pack's subset), so the font look-ups are redone after each.
#include "engine/app/ResourcePacks.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/FontResolver.h"

#include <emscripten/emscripten.h>

#include <map>
#include <utility>

// clang-format off
EM_JS(void, quillmere_request_packs, (const char* names, int id, int quiet), {
    var wanted = UTF8ToString(names).split(" ").filter(function (name) { return name; });
    if (!Module.quillmerePacks) {
        console.error("quillmere: the page cannot load packs (no loading.js)");
        setTimeout(function () { Module._quillmere_packs_ready(id, 0); }, 0);
        return;
    }
    Module.quillmerePacks.request(wanted, function (ok) { Module._quillmere_packs_ready(id, ok ? 1 : 0); }, { quiet: !!quiet });
});
EM_JS(void, quillmere_prefetch_packs, (const char* names), {
    if (Module.quillmerePacks) Module.quillmerePacks.prefetch(UTF8ToString(names).split(" ").filter(function (name) { return name; }));
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kTag = "Packs";

std::string joined(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : " ") + name;
    return list;
}

std::map<int, std::function<void(bool)>>& pending() {
    static std::map<int, std::function<void(bool)>> requests;
    return requests;
}

void requestPacks(const std::vector<std::string>& names, std::function<void(bool)> done, bool quiet) {
    static int lastId = 0;
    const int id = ++lastId;
    pending().emplace(id, std::move(done));
    quillmere_request_packs(joined(names).c_str(), id, quiet ? 1 : 0);
}

} // namespace

void ResourcePacks::request(const std::vector<std::string>& names, std::function<void(bool)> done) {
    requestPacks(names, std::move(done), false);
}

void ResourcePacks::requestQuietly(const std::vector<std::string>& names, std::function<void(bool)> done) {
    requestPacks(names, std::move(done), true);
}

void ResourcePacks::prefetch(const std::vector<std::string>& names) {
    quillmere_prefetch_packs(joined(names).c_str());
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void quillmere_packs_ready(int id, int ok) {
    auto& requests = engine::pending();
    const auto found = requests.find(id);
    if (found == requests.end()) return;
    auto done = std::move(found->second);
    requests.erase(found);
    if (ok) {
        engine::FontResolver::getInstance().clear();
    } else {
        engine::Log::error(engine::kTag, "a resource pack could not be had");
    }
    // In the game's own turn, as any other event of its frame.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [done = std::move(done), ok] { done(ok != 0); });
}
