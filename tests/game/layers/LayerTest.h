#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/ScreenTest.h"

#include <gtest/gtest.h>

// An overlay over a running scene whose only other child is a button the
// size of the screen, which counts the clicks that get past the overlay.
class LayerTest : public ScreenTest {
protected:
    LayerTest();

    // Adds the layer to the scene and plays a frame of no time.
    template <class Layer>
    Layer* put(Layer* layer) {
        EXPECT_NE(layer, nullptr);
        if (layer) scene_->addChild(layer);
        game_.advance(0);
        return layer;
    }

    engine::Scene* scene_ = nullptr;
    engine::ui::Button* below_ = nullptr;
    int belowClicks_ = 0;
};
