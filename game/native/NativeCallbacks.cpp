/*
 * Turns the host's reports into custom events, either at once on the calling thread or through the
 * main thread's queue. The rectangle id setting travels the other way: the host asks, and a
 * registered function answers.
 */
#include "game/native/NativeCallbacks.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/native/HostEvents.h"

#include <string>

namespace {

void dispatch(const std::string& name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

NativeCallbacks::Source& useOtherRectangleIdSource() {
    static NativeCallbacks::Source source = nullptr;
    return source;
}

void dispatchOnMainThread(const char* name) {
    // Only the pointer is captured, so name must outlive the queued call; the HostEvents constants
    // are string literals and do.
    engine::MainThreadQueue::getInstance().post([name] { dispatch(name); });
}

} // namespace

void NativeCallbacks::rewardSuccess() { dispatch(HostEvents::kMovieReward); }

void NativeCallbacks::rewardClose() { dispatch(HostEvents::kMovieClose); }

void NativeCallbacks::rakutenPortalClose() { dispatch(HostEvents::kPortalClose); }

void NativeCallbacks::movieRewardSuccess() { dispatchOnMainThread(HostEvents::kMovieReward); }

void NativeCallbacks::movieRewardClose() { dispatchOnMainThread(HostEvents::kMovieClose); }

bool NativeCallbacks::useOtherRectangleId() {
    const Source source = useOtherRectangleIdSource();
    // The source is asked at every call, so a changed setting shows at the next one.
    return source && source();
}

void NativeCallbacks::setUseOtherRectangleIdSource(Source source) { useOtherRectangleIdSource() = source; }
