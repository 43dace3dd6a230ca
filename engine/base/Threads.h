#pragma once

#include <future>
#include <system_error>
#include <utility>

namespace engine {

// Whether this build can start threads. A browser build without workers
// cannot; there std::async would not even fail cleanly (libc++ waits forever
// for the thread it could not start), so callers ask first and do the work
// inline.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// Runs work on a thread of its own where threads can be started, else (or
// when the system refuses one) when its result is asked for.
template <typename Work>
auto startConcurrently(Work work) -> std::future<decltype(work())> {
    if constexpr (kThreadsAvailable) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {}
    }
    return std::async(std::launch::deferred, std::move(work));
}

} // namespace engine
