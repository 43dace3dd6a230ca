// The browser's writable directory: emscripten's IDBFS, an in-memory file
// system copied to and from the page's IndexedDB by FS.syncfs.
#include "engine/base/Log.h"
#include "engine/platform/DurableStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// Holds the callback between load and the script's answer. There is one slot, so a second load
// before the answer replaces the first callback.
std::function<void(bool)>& pendingReady() {
    static std::function<void(bool)> ready;
    return ready;
}

} // namespace

// Called by the script below once the saved files are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void quillmereStorageLoaded(int saved, const char* error) {
    if (!saved) {
        engine::Log::warning("storage", std::string("progress cannot be saved in this browser (") + error +
                                            "); it lasts until the page is closed");
    }
    // The slot is emptied before the call, so that ready may itself start another load without its
    // callback being wiped afterwards.
    auto ready = std::move(pendingReady());
    pendingReady() = nullptr;
    if (ready) ready(saved != 0);
}

// clang-format off
EM_JS(void, quillmere_storage_load, (const char* directory), {
    var path = UTF8ToString(directory);
    var done = function(error) {
        var text = error ? String(error.message || error) : "";
        // One more byte for the terminating NUL.
        var length = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        _quillmereStorageLoaded(error ? 0 : 1, buffer);
        // The text lives only for the length of the call; the C++ side copies it into its log
        // message.
        _free(buffer);
    };
    try {
        // The mount point must exist before IDBFS can be mounted on it.
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        // Returns before Module.quillmereStorage is set, so persist does nothing and isPersisting
        // answers false.
        done(error);
        return;
    }
    Module.quillmereStorage = { running: false, again: false, failed: false };
    if (typeof indexedDB === "undefined") {
        done(new Error("no IndexedDB"));
        return;
    }
    FS.syncfs(true, function(error) { done(error); });
});

EM_JS(void, quillmere_storage_persist, (), {
    var state = Module.quillmereStorage;
    if (!state) return;
    if (state.running) {
        // Requests during a copy merge: three of them lead to one further copy, which starts after
        // the last was made.
        state.again = true;
        return;
    }
    var run = function() {
        state.running = true;
        state.again = false;
        FS.syncfs(false, function(error) {
            state.running = false;
            // Reports the first failure only, as persist may be called often.
            if (error && !state.failed) {
                state.failed = true;
                err("storage: cannot save to IndexedDB: " + (error.message || error));
            }
            if (state.again) run();
        });
    };
    run();
});

EM_JS(int, quillmere_storage_busy, (), {
    var state = Module.quillmereStorage;
    return state && (state.running || state.again) ? 1 : 0;
});
// clang-format on

namespace engine {

void DurableStorage::load(const std::string& directory, std::function<void(bool)> ready) {
    // Must come before the script runs, which may answer at once when mounting fails.
    pendingReady() = std::move(ready);
    // Trailing slashes go, but a lone "/" stays: "/save//" becomes "/save".
    std::string path = directory;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    quillmere_storage_load(path.c_str());
}

void DurableStorage::persist() { quillmere_storage_persist(); }

bool DurableStorage::isPersisting() { return quillmere_storage_busy() != 0; }

} // namespace engine
