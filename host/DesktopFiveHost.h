#pragma once

#include "engine/plugins/five/FiveAdHost.h"

#include <memory>
#include <string>

namespace host {

class DesktopHost;

// The FIVE plug-in's desktop side: every slot is ready at once, 300 x 250 in
// shape at the width asked for, and drawn by the desktop host as a labelled
// panel where it is added (frame pixels, origin top left). It and its slots
// may outlive the desktop host (a game keeps its slot in a static); once the
// host is gone they do nothing.
class DesktopFiveHost : public engine::FiveAdHost {
public:
    explicit DesktopFiveHost(DesktopHost& host);

    void initialize(const engine::FiveAdConfig& config) override;
    void enableLoading(bool enabled) override;
    std::unique_ptr<engine::FiveAdHostSlot> createCustomLayout(const std::string& slotId, int width) override;

private:
    std::weak_ptr<DesktopHost* const> host_;
    bool loading_ = false;
};

} // namespace host
