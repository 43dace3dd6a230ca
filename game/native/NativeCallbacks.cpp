#include "game/native/NativeCallbacks.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/AppInfo.h"

#include <string>

namespace {

constexpr const char* kEventReward = "did_adg_reward";
constexpr const char* kEventClose = "did_adg_close";
constexpr const char* kEventPortalClose = "RakutenPortalClose";

void dispatch(const std::string& name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

void dispatchOnMainThread(const char* name) {
    engine::MainThreadQueue::getInstance().post([name] { dispatch(name); });
}

} // namespace

void NativeCallbacks::rewardSuccess() { dispatch(kEventReward); }

void NativeCallbacks::rewardClose() { dispatch(kEventClose); }

void NativeCallbacks::rakutenPortalClose() { dispatch(kEventPortalClose); }

void NativeCallbacks::movieRewardSuccess() { dispatchOnMainThread(kEventReward); }

void NativeCallbacks::movieRewardClose() { dispatchOnMainThread(kEventClose); }

bool NativeCallbacks::useOtherRectangleId() { return AppInfo::getInstance().useOtherRectangleId; }
