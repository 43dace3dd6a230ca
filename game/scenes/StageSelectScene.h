#pragma once

#include "engine/ui/WidgetCallbackHandler.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"

namespace engine {
class Scene;
}

// The volume's characters and their two situations.
class StageSelectScene : public ReachabilityScene, public engine::ui::WidgetCallbackHandler {
public:
    static engine::Scene* createScene();

protected:
    template <class, class>
    friend class T_NodeReader;
    StageSelectScene() = default;
};

class StageSelectSceneReader : public T_NodeReader<StageSelectSceneReader, StageSelectScene> {};
