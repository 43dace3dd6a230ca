/*
 * Hands out ad slots that draw themselves as panels on the desktop host. The host object and its
 * slots hold a weak handle and lock it before each call into the desktop host. A slot's own
 * address is the key of its panel, from add() to remove().
 */
#include "host/DesktopFiveHost.h"

#include "engine/plugins/five/FiveAdConfig.h"
#include "engine/plugins/five/FiveAdHostSlot.h"
#include "engine/plugins/five/FiveAdInterface.h"
#include "host/DesktopHost.h"

#include <utility>

namespace host {
namespace {

using HostHandle = std::weak_ptr<DesktopHost* const>;

class DesktopFiveSlot : public engine::FiveAdHostSlot {
public:
    // Multiplying first keeps the integer division from giving 0: width 320 gives 80000 / 300 =
    // 266. The loading flag is copied here, so a later enableLoading() affects new slots, not this
    // one.
    DesktopFiveSlot(HostHandle host, std::string slotId, int width, bool loading)
        : host_(std::move(host)), slotId_(std::move(slotId)), width_(width), height_(width * 250 / 300),
          loading_(loading) {}
    // Takes the panel away with the slot, so the host keeps no key to a dead object.
    ~DesktopFiveSlot() override { remove(); }

    // Completes at once; with loading off, the state stays 0.
    void loadAd() override { loaded_ = loading_; }
    int getState() const override { return loaded_ ? engine::FiveAdInterface::kStateLoaded : 0; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    void add(int x, int y) override {
        const auto host = host_.lock();
        if (!host) return;
        (*host)->addFivePanel(this,
                              FrameRect{static_cast<float>(x), static_cast<float>(y),
                                        static_cast<float>(width_), static_cast<float>(height_)},
                              slotId_);
    }
    void remove() override {
        // Harmless when repeated or never added: the host ignores a slot it has no panel for.
        if (const auto host = host_.lock()) (*host)->removeFivePanel(this);
    }

private:
    HostHandle host_;
    std::string slotId_;
    int width_;
    int height_;
    bool loading_;
    bool loaded_ = false;
};

} // namespace

DesktopFiveHost::DesktopFiveHost(DesktopHost& host) : host_(host.handle()) {}

void DesktopFiveHost::initialize(const engine::FiveAdConfig& config) {
    const auto host = host_.lock();
    if (!host) return;
    (*host)->log().record("fiveInitialize",
                          {{"appId", config.appId}, {"test", config.isTest ? "true" : "false"}});
}

void DesktopFiveHost::enableLoading(bool enabled) { loading_ = enabled; }

std::unique_ptr<engine::FiveAdHostSlot> DesktopFiveHost::createCustomLayout(const std::string& slotId,
                                                                            int width) {
    // Callers must expect null, for a width of 0 or less as well as for a host that is gone.
    if (width <= 0 || host_.expired()) return nullptr;
    return std::make_unique<DesktopFiveSlot>(host_, slotId, width, loading_);
}

} // namespace host
