#include "engine/audio/MixerLibrary.h"
#include "engine/platform/SharedObject.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#ifndef QUILLMERE_MIXER_LIBRARY
#error "QUILLMERE_MIXER_LIBRARY names SDL2_mixer's shared object (engine/CMakeLists.txt)"
#endif

namespace engine {

namespace {

// The first function missing from the library, or "" when it has them all.
std::string bindAll(void* handle, MixerLibrary& mix) {
#define QUILLMERE_MIXER_BIND(name)                                                                           \
    if (!bindFunction(handle, "Mix_" #name, mix.name)) return "Mix_" #name;
    QUILLMERE_MIXER_FUNCTIONS(QUILLMERE_MIXER_BIND)
#undef QUILLMERE_MIXER_BIND
    return "";
}

std::unique_ptr<MixerLibrary> load(const std::string& name, std::string& why) {
    void* handle = openSharedObject(name, why);
    if (!handle) return nullptr;
    auto mix = std::make_unique<MixerLibrary>();
    const std::string missing = bindAll(handle, *mix);
    if (!missing.empty()) {
        why = name + " lacks " + missing;
        ::dlclose(handle);
        return nullptr;
    }
    return mix; // the handle stays open: the table points into it for good
}

} // namespace

const MixerLibrary* MixerLibrary::get(const std::string& requested, std::string& why) {
    const std::string name = requested.empty() ? QUILLMERE_MIXER_LIBRARY : requested;
    // Never destroyed: made on the audio thread after the engine, they would
    // go before it at the program's exit, while that thread may still be
    // loading (the engine waits for it only when it goes itself).
    static std::mutex& mutex = *new std::mutex;
    static auto& loaded = *new std::map<std::string, std::unique_ptr<MixerLibrary>>;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& slot = loaded[name];
    if (!slot) slot = load(name, why);
    return slot.get();
}

} // namespace engine
