#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#ifndef QUILLMERE_MIXER_LIBRARY
#error "QUILLMERE_MIXER_LIBRARY names SDL2_mixer's shared object (engine/CMakeLists.txt)"
#endif

namespace engine {

namespace {

template <typename Function>
bool bind(void* library, const char* name, Function& out) {
    // POSIX dlsym gives functions as object pointers; the conversion is how
    // they are meant to be taken back.
    out = reinterpret_cast<Function>(::dlsym(library, name));
    return out != nullptr;
}

// The first function missing from the library, or "" when it has them all.
std::string bindAll(void* handle, MixerLibrary& mix) {
#define QUILLMERE_MIXER_BIND(name)                                                                           \
    if (!bind(handle, "Mix_" #name, mix.name)) return "Mix_" #name;
    QUILLMERE_MIXER_FUNCTIONS(QUILLMERE_MIXER_BIND)
#undef QUILLMERE_MIXER_BIND
    return "";
}

std::unique_ptr<MixerLibrary> load(const std::string& name, std::string& why) {
    // RTLD_LOCAL: nothing else in the process is to find the mixer's symbols.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        why = "cannot load " + name + ": " + (error ? error : "?");
        return nullptr;
    }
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
    // Never destroyed: the audio thread that first asks may still be loading
    // while the program's statics go at its exit, until the engine's
    // (constructed earlier, so destroyed later) waits for it.
    static std::mutex& mutex = *new std::mutex;
    static auto& loaded = *new std::map<std::string, std::unique_ptr<MixerLibrary>>;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& slot = loaded[name];
    if (!slot) slot = load(name, why);
    return slot.get();
}

} // namespace engine
