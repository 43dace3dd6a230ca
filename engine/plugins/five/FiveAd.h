#pragma once

#include "engine/plugins/five/FiveAdConfig.h"
#include "engine/plugins/five/FiveAdHost.h"

#include <memory>

namespace engine {

// The FIVE ad network's entry point. Forwards to the installed host; with no
// host every call logs that FIVE is unreachable and no slot ever becomes
// ready. Main thread only.
class FiveAd {
public:
    static void initialize(FiveAdConfig config);
    static void enableLoading(bool enabled);

    // The host that serves slots; null removes it. Slots made earlier keep
    // the host slot they were given.
    static void setHost(std::shared_ptr<FiveAdHost> host);
    static std::shared_ptr<FiveAdHost> getHost();
};

} // namespace engine
