#pragma once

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

} // namespace engine
