#pragma once

#include "engine/ui/Mirror.h"
#include "game/layers/OverlayLayer.h"

// The trap advertisement: an opaque black layer centred on its position
// that shows the trap rectangle at one of seven heights and takes every
// touch and key until its close button is released (Escape presses it).
class TrapAd : public OverlayLayer, public engine::ui::MirrorSource {
public:
    static constexpr float kBaseHeight = 380.0f;
    static constexpr float kStep = 30.0f;
    static constexpr int kStepRange = 3;
    static constexpr float kCloseButtonLift = 200.0f;
    static constexpr const char* kCloseImage = "Common/images/dialog/btn_close.png";
    static constexpr const char* kCloseName = "btn_close";

    std::string mirrorLayout() const override { return "TrapAd"; }

    static TrapAd* create();

    // The rectangle's height in frame pixels above the bottom of a view
    // viewHeight pixels high, for a random step from -3 to 3.
    static float rectangleY(float viewHeight, int step);

protected:
    TrapAd() = default;
    ~TrapAd() override = default;
    bool init() override;

private:
    void close();
};
