#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The still image shown while the remote configuration downloads. When the
// download has ended, whatever its outcome, it loads every volume's stages,
// opens the stages that are open from the start and fades to the top screen.
class Splash : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Splash* create();

    bool init() override;

    // Runs once, on the main thread, when the configuration request has ended.
    static void onConfigurationLoaded();

private:
    Splash() = default;
};
