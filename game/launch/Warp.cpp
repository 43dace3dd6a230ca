/*
 * Checks the point against its volume's stages before touching any state, then sets up GameManager
 * and requests both screens, which are created from that state.
 */
#include "game/launch/Warp.h"

#include "engine/scene/Director.h"
#include "game/data/GameManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"

std::string Warp::enter(const PlayPoint& point) {
    const std::string missing =
        describeMissing(point, StageManager::getInstance().getVolumeStages(point.volume));
    if (!missing.empty()) return missing;
    auto& game = GameManager::getInstance();
    game.setGameType(point.volume);
    // Points count questions from 1, startPlayAt from 0: question 3 becomes index 2.
    game.startPlayAt(point.stageId, point.situation, point.question - 1);
    // The stage select screen waits beneath, entered first when the play pops.
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(StageSelectScene::createSceneBeneathPlay(point.stageId));
    director->pushScene(PlayScene::createScene());
    return "";
}
