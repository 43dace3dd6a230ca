#pragma once

// libcurl's functions, for the HTTP client's worker only: the library is
// loaded when the first request is sent, on the worker's thread, so that a
// start does not wait for it and the many libraries it brings (TLS, HTTP/2,
// the name resolvers) before its first frame.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;

    // Frees what the library's TLS backend keeps for the calling thread (an
    // error queue, made while initialising): call it last on a thread that
    // used the library, before it ends. Nothing for a backend without it.
    void (*releaseThreadState)() = nullptr;

    // Loaded and initialised once, whichever thread asks first (the library
    // stays loaded); null when it cannot be, with the reason in why.
    static const CurlLibrary* get(std::string& why);
};

} // namespace engine
