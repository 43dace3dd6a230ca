/*
 * Loads libcurl at run time and hands out a table of its functions. CurlLibrary::get runs load
 * once, which opens the shared object, looks up each function, initialises the library and
 * releases the state this left on the calling thread. The outcome stays in one static Loaded, so
 * later calls get the same table or the same reason for failure.
 */
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/SharedObject.h"

#include <mutex>

#ifndef QUILLMERE_CURL_LIBRARY
#error "QUILLMERE_CURL_LIBRARY names libcurl's shared object (engine/CMakeLists.txt)"
#endif

namespace engine {

namespace {

// An empty problem means the table may be used; get decides by that alone.
struct Loaded {
    CurlLibrary library;
    std::string problem;
};

Loaded load() {
    Loaded loaded;
    void* handle = openSharedObject(QUILLMERE_CURL_LIBRARY, loaded.problem);
    if (!handle) return loaded;
    CurlLibrary& curl = loaded.library;
    // Kept out of the table because initialising happens just here, once.
    decltype(&::curl_global_init) globalInit = nullptr;
    // The chain stops at the first name not found, leaving the later pointers null; get then
    // withholds the whole table.
    const bool bound = bindFunction(handle, "curl_global_init", globalInit) &&
                       bindFunction(handle, "curl_easy_init", curl.easy_init) &&
                       bindFunction(handle, "curl_easy_cleanup", curl.easy_cleanup) &&
                       bindFunction(handle, "curl_easy_setopt", curl.easy_setopt) &&
                       bindFunction(handle, "curl_easy_getinfo", curl.easy_getinfo) &&
                       bindFunction(handle, "curl_easy_strerror", curl.easy_strerror) &&
                       bindFunction(handle, "curl_multi_init", curl.multi_init) &&
                       bindFunction(handle, "curl_multi_cleanup", curl.multi_cleanup) &&
                       bindFunction(handle, "curl_multi_add_handle", curl.multi_add_handle) &&
                       bindFunction(handle, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                       bindFunction(handle, "curl_multi_perform", curl.multi_perform) &&
                       bindFunction(handle, "curl_multi_poll", curl.multi_poll) &&
                       bindFunction(handle, "curl_multi_wakeup", curl.multi_wakeup) &&
                       bindFunction(handle, "curl_multi_info_read", curl.multi_info_read) &&
                       bindFunction(handle, "curl_slist_append", curl.slist_append) &&
                       bindFunction(handle, "curl_slist_free_all", curl.slist_free_all);
    if (!bound) {
        loaded.problem = std::string(QUILLMERE_CURL_LIBRARY) + " lacks a function this client calls";
        return loaded;
    }
    // OpenSSL's, when libcurl is built on it (found among libcurl's own libraries).
    bindFunction(handle, "OPENSSL_thread_stop", curl.releaseThreadState);
    // No return on failure, so that the thread's state is still released below.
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
    // Threads arriving during the load wait for it to finish. A failed load is not tried again.
    std::call_once(once, [] { loaded = load(); });
    // Written on success too, which clears any text the caller had there.
    why = loaded.problem;
    return loaded.problem.empty() ? &loaded.library : nullptr;
}

} // namespace engine
