#pragma once

// The Java classes of the host that the game calls through the engine's Java
// bridge. They are build settings: a build for another host package passes
// -DQUILLMERE_HOST_ACTIVITY_CLASS="..." (and the reachability one) to the
// compiler; these are the defaults of our own host.
#ifndef QUILLMERE_HOST_ACTIVITY_CLASS
#define QUILLMERE_HOST_ACTIVITY_CLASS "jp/quillmere/app/AppActivity"
#endif
#ifndef QUILLMERE_HOST_REACHABILITY_CLASS
#define QUILLMERE_HOST_REACHABILITY_CLASS "jp/quillmere/app/Reachability"
#endif

struct HostClassNames {
    // The host activity: advertising, sharing, links, analytics, retention,
    // the reward portal, and the native callbacks.
    static constexpr const char* kActivity = QUILLMERE_HOST_ACTIVITY_CLASS;
    // The host's network check ("checkNetwork").
    static constexpr const char* kReachability = QUILLMERE_HOST_REACHABILITY_CLASS;
};
