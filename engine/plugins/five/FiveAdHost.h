#pragma once

#include "engine/plugins/five/FiveAdConfig.h"
#include "engine/plugins/five/FiveAdHostSlot.h"

#include <memory>
#include <string>

namespace engine {

// What stands behind the FIVE facade on a platform: the SDK's set-up and the
// creation of slots. Installed with FiveAd::setHost.
class FiveAdHost {
public:
    virtual ~FiveAdHost() = default;

    virtual void initialize(const FiveAdConfig& config) = 0;
    virtual void enableLoading(bool enabled) = 0;
    // A slot of the custom-layout format, width in frame pixels; null when
    // the host cannot make one.
    virtual std::unique_ptr<FiveAdHostSlot> createCustomLayout(const std::string& slotId, int width) = 0;
};

} // namespace engine
