#pragma once

// The custom events through which the host's answers reach the screens.
// NativeCallbacks dispatches them, without user data; a screen listens for
// them just before it asks the host for a movie or the portal.
struct HostEvents {
    // The rewarded movie was watched to its end.
    static constexpr const char* kMovieReward = "did_adg_reward";
    // The rewarded movie was closed (after its end or before).
    static constexpr const char* kMovieClose = "did_adg_close";
    // The reward portal was closed.
    static constexpr const char* kPortalClose = "RakutenPortalClose";
};
