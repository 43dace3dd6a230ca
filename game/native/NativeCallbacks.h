#pragma once

// The native methods of the host activity: the host calls these to report
// what happened on its side, as the events of HostEvents.
class NativeCallbacks {
public:
    // Dispatch at once on the calling thread, which must be the main thread
    // (the screens' listeners run inside the dispatch).
    static void rewardSuccess();      // HostEvents::kMovieReward
    static void rewardClose();        // HostEvents::kMovieClose
    static void rakutenPortalClose(); // HostEvents::kPortalClose

    // Safe from any thread: queue the dispatch for the main thread and return.
    static void movieRewardSuccess(); // HostEvents::kMovieReward
    static void movieRewardClose();   // HostEvents::kMovieClose

    // Whether the host should use its other rectangle unit ids: what the
    // source says, false while there is none.
    static bool useOtherRectangleId();
    // The configuration's holder (AppInfo) gives the source: the setting
    // comes with the configuration.
    using Source = bool (*)();
    static void setUseOtherRectangleIdSource(Source source);
};
