#include "game/scenes/StageSelectScene.h"

#include "game/data/GameManager.h"
#include "game/scenes/SceneBuilder.h"

engine::Scene* StageSelectScene::createScene() {
    return createScreenScene<StageSelectScene, StageSelectSceneReader>(
        "StageSelectSceneReader", GameManager::getInstance().getResourcePathWithGameType("scenes/StageSelectScene.csb"));
}
