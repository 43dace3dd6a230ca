#pragma once

// The native methods of the host activity: the host calls these to report
// what happened on its side. The events they dispatch carry no user data.
class NativeCallbacks {
public:
    // Dispatch at once on the calling thread, which must be the main thread
    // (the screens' listeners run inside the dispatch).
    static void rewardSuccess();      // "did_adg_reward"
    static void rewardClose();        // "did_adg_close"
    static void rakutenPortalClose(); // "RakutenPortalClose"

    // Safe from any thread: queue the dispatch for the main thread and return.
    static void movieRewardSuccess(); // "did_adg_reward"
    static void movieRewardClose();   // "did_adg_close"

    // Whether the host should use its other rectangle unit ids.
    static bool useOtherRectangleId();
};
