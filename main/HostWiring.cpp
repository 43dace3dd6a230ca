/*
 * Connects a desktop host to the process-wide Java bridge and FIVE plug-in, and disconnects it
 * again. wireHost comes first, wireFive is optional, and unwireHost must run while the host is
 * alive.
 */
#include "main/HostWiring.h"

#include "engine/platform/JavaBridge.h"
#include "engine/plugins/five/FiveAd.h"
#include "game/app/DesignSize.h"
#include "game/native/HostClassNames.h"
#include "game/native/NativeCallbacks.h"
#include "host/DesktopFiveHost.h"

namespace {

host::GameCallbacks gameCallbacks() {
    host::GameCallbacks callbacks;
    callbacks.movieRewardSuccess = &NativeCallbacks::movieRewardSuccess;
    callbacks.movieRewardClose = &NativeCallbacks::movieRewardClose;
    callbacks.rakutenPortalClose = &NativeCallbacks::rakutenPortalClose;
    callbacks.useOtherRectangleId = &NativeCallbacks::useOtherRectangleId;
    return callbacks;
}

} // namespace

// The caller owns the host.
std::unique_ptr<host::DesktopHost> wireHost(const host::HostSettings& settings,
                                            const std::string& writableDir) {
    auto desktop = std::make_unique<host::DesktopHost>(
        settings, gameCallbacks(), writableDir, host::FrameSize{DesignSize::kWidth, DesignSize::kHeight});
    desktop->registerMethods(engine::JavaBridge::getInstance(), HostClassNames::kActivity,
                             HostClassNames::kReachability);
    return desktop;
}

void wireFive(host::DesktopHost& host) {
    // The plug-in's side is built on a reference to the host, not a share in its ownership.
    engine::FiveAd::setHost(std::make_shared<host::DesktopFiveHost>(host));
}

void unwireHost() {
    engine::FiveAd::setHost(nullptr);
    // Clears the bridge as a whole, not just the methods wireHost registered.
    engine::JavaBridge::getInstance().clear();
}
