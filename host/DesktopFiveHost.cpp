#include "host/DesktopFiveHost.h"

#include "engine/plugins/five/FiveAdConfig.h"
#include "engine/plugins/five/FiveAdHostSlot.h"
#include "engine/plugins/five/FiveAdInterface.h"
#include "host/DesktopHost.h"

namespace host {
namespace {

class DesktopFiveSlot : public engine::FiveAdHostSlot {
public:
    DesktopFiveSlot(DesktopHost& host, std::string slotId, int width, bool loading)
        : host_(host), slotId_(std::move(slotId)), width_(width), height_(width * 250 / 300),
          loading_(loading) {}
    ~DesktopFiveSlot() override { remove(); }

    void loadAd() override { loaded_ = loading_; }
    int getState() const override { return loaded_ ? engine::FiveAdInterface::kStateLoaded : 0; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    void add(int x, int y) override {
        host_.addFivePanel(this,
                           FrameRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width_),
                                     static_cast<float>(height_)},
                           slotId_);
    }
    void remove() override { host_.removeFivePanel(this); }

private:
    DesktopHost& host_;
    std::string slotId_;
    int width_;
    int height_;
    bool loading_;
    bool loaded_ = false;
};

} // namespace

void DesktopFiveHost::initialize(const engine::FiveAdConfig& config) {
    host_.log().record("fiveInitialize",
                       {{"appId", config.appId}, {"test", config.isTest ? "true" : "false"}});
}

void DesktopFiveHost::enableLoading(bool enabled) { loading_ = enabled; }

std::unique_ptr<engine::FiveAdHostSlot> DesktopFiveHost::createCustomLayout(const std::string& slotId,
                                                                            int width) {
    if (width <= 0) return nullptr;
    return std::make_unique<DesktopFiveSlot>(host_, slotId, width, loading_);
}

} // namespace host
