#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#ifndef QUILLMERE_CURL_LIBRARY
#error "QUILLMERE_CURL_LIBRARY names libcurl's shared object (engine/CMakeLists.txt)"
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

struct Loaded {
    CurlLibrary library;
    std::string problem;
};

Loaded load() {
    Loaded loaded;
    void* handle = ::dlopen(QUILLMERE_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        loaded.problem = std::string("cannot load ") + QUILLMERE_CURL_LIBRARY + ": " + (error ? error : "?");
        return loaded;
    }
    CurlLibrary& curl = loaded.library;
    decltype(&::curl_global_init) globalInit = nullptr;
    const bool bound = bind(handle, "curl_global_init", globalInit) &&
                       bind(handle, "curl_easy_init", curl.easy_init) &&
                       bind(handle, "curl_easy_cleanup", curl.easy_cleanup) &&
                       bind(handle, "curl_easy_setopt", curl.easy_setopt) &&
                       bind(handle, "curl_easy_getinfo", curl.easy_getinfo) &&
                       bind(handle, "curl_easy_strerror", curl.easy_strerror) &&
                       bind(handle, "curl_multi_init", curl.multi_init) &&
                       bind(handle, "curl_multi_cleanup", curl.multi_cleanup) &&
                       bind(handle, "curl_multi_add_handle", curl.multi_add_handle) &&
                       bind(handle, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                       bind(handle, "curl_multi_perform", curl.multi_perform) &&
                       bind(handle, "curl_multi_poll", curl.multi_poll) &&
                       bind(handle, "curl_multi_wakeup", curl.multi_wakeup) &&
                       bind(handle, "curl_multi_info_read", curl.multi_info_read) &&
                       bind(handle, "curl_slist_append", curl.slist_append) &&
                       bind(handle, "curl_slist_free_all", curl.slist_free_all);
    if (!bound) {
        loaded.problem = std::string(QUILLMERE_CURL_LIBRARY) + " lacks a function this client calls";
        return loaded;
    }
    // OpenSSL's, when libcurl is built on it (found among libcurl's own libraries).
    bind(handle, "OPENSSL_thread_stop", curl.releaseThreadState);
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) loaded.problem = "libcurl did not initialise";
    // What initialising left for this thread goes now: the thread may well
    // outlive the TLS library's own clean-up at exit, which frees only the
    // state of the threads still running then.
    if (curl.releaseThreadState) curl.releaseThreadState();
    return loaded;
}

} // namespace

const CurlLibrary* CurlLibrary::get(std::string& why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    why = loaded.problem;
    return loaded.problem.empty() ? &loaded.library : nullptr;
}

} // namespace engine
