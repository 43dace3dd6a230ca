#pragma once

// The Java classes of the host that the game calls through the engine's Java
// bridge. They are build settings (game/CMakeLists.txt): a build for another
// host package configures QUILLMERE_HOST_ACTIVITY_CLASS and
// QUILLMERE_HOST_REACHABILITY_CLASS.
#if !defined(QUILLMERE_HOST_ACTIVITY_CLASS) || !defined(QUILLMERE_HOST_REACHABILITY_CLASS)
#error "the host class names are build settings (game/CMakeLists.txt)"
#endif

struct HostClassNames {
    // The host activity: advertising, sharing, links, analytics, retention,
    // the reward portal, and the native callbacks.
    static constexpr const char* kActivity = QUILLMERE_HOST_ACTIVITY_CLASS;
    // The host's network check ("checkNetwork").
    static constexpr const char* kReachability = QUILLMERE_HOST_REACHABILITY_CLASS;
};
