#pragma once

#include <string>

namespace engine {

// Base of the FIVE slot classes: one ad slot, named by its slot id.
class FiveAdInterface {
public:
    // The state in which a slot's ad can be put on the screen.
    static constexpr int kStateLoaded = 3;
    // The state of a slot that has nothing to show (no host, nothing loaded).
    static constexpr int kStateNotLoaded = 0;

    virtual ~FiveAdInterface() = default;
    FiveAdInterface(const FiveAdInterface&) = delete;
    FiveAdInterface& operator=(const FiveAdInterface&) = delete;

    const std::string& getSlotId() const { return slotId_; }

    virtual void loadAd() = 0;
    virtual int getState() const = 0;

protected:
    explicit FiveAdInterface(std::string slotId) : slotId_(std::move(slotId)) {}

private:
    std::string slotId_;
};

} // namespace engine
