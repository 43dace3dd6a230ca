#pragma once

namespace engine {

// The platform side of one ad slot: what draws it. A host implements it
// (the desktop host draws a panel, tests record the calls). Sizes and
// positions are in frame pixels. Destroying it makes the host forget the slot.
class FiveAdHostSlot {
public:
    virtual ~FiveAdHostSlot() = default;

    virtual void loadAd() = 0;
    // FiveAdInterface::kStateLoaded when the ad can be added now.
    virtual int getState() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual void add(int x, int y) = 0;
    virtual void remove() = 0;
};

} // namespace engine
