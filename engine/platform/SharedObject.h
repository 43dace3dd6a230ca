#pragma once

// Libraries loaded at run time rather than linked (the desktop's backends
// only): what a start does not need need not be loaded before its first frame.
#include <dlfcn.h>

#include <string>

namespace engine {

// The library of that name, its symbols kept to itself; null, with the
// reason in why, when it cannot be loaded.
inline void* openSharedObject(const std::string& name, std::string& why) {
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        why = "cannot load " + name + ": " + (error ? error : "?");
    }
    return handle;
}

// The library's function of that name as a pointer of out's type; false
// when the library lacks it.
template <typename Function>
bool bindFunction(void* library, const char* name, Function& out) {
    // POSIX dlsym gives functions as object pointers; the conversion is how
    // they are meant to be taken back.
    out = reinterpret_cast<Function>(::dlsym(library, name));
    return out != nullptr;
}

} // namespace engine
