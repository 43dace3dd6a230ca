#pragma once

#include "engine/plugins/five/FiveAdHostSlot.h"
#include "engine/plugins/five/FiveAdInterface.h"

#include <memory>
#include <string>

namespace engine {

// A FIVE slot of the custom-layout format, laid out by the caller in frame
// pixels. Construction registers the slot with the current host; destruction
// takes it off the screen if needed and makes the host forget it.
class FiveAdCustomLayout : public FiveAdInterface {
public:
    FiveAdCustomLayout(const std::string& slotId, int width);
    ~FiveAdCustomLayout() override;

    void loadAd() override;
    int getState() const override;
    int getWidth() const;
    int getHeight() const;
    void add(int x, int y);
    void remove();

private:
    std::unique_ptr<FiveAdHostSlot> slot_;
    bool added_ = false;
};

} // namespace engine
