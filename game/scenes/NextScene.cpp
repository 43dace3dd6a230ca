/*
 * Runs the step between two questions. The first entry advances the section index, counts what is
 * left of the situation and picks one of two containers: the one with the number left, or the
 * finish one after the score is stored and the follow-up events are sent. The pacing done while
 * closing decides whether the finish button shows an interstitial on its way to FinishScene. Both
 * buttons share one scene change guard.
 */
#include "game/scenes/NextScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "game/app/AppInfo.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/native/NativeManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/SceneBuilder.h"
#include "game/util/Localize.h"
#include "game/util/TextResourceKeys.h"
#include "game/util/UtilNode.h"
#include "game/util/UtilString.h"

namespace {

const char* const kNoInterstitialText = "果たして結果は?";

void showNode(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

} // namespace

engine::Scene* NextScene::createScene() {
    const std::string path = GameManager::getInstance().getResourcePathWithGameType("scenes/NextScene.csb");
    return createScreenScene<NextScene, NextSceneReader>("NextSceneReader", path);
}

bool NextScene::init() { return ReachabilityScene::init(); }

void NextScene::onEnter() {
    ReachabilityScene::onEnter();
    // onEnter can run again for the same scene; a second setup would advance the index once more
    // and skip a question.
    if (!isFirstEnter) return;
    isFirstEnter = false;
    setupOnFirstEnter();
}

void NextScene::setupOnFirstEnter() {
    auto& game = GameManager::getInstance();
    // The portrait is set before the index moves on, so it belongs to the question just played.
    UtilNode::setSpriteImage(getChildByName("chara"), game.getCurrentSectionData().imagePath);
    game.incrementCurrentSectionIndex();

    const auto situation = game.getCurrentSituation();
    const auto stage = game.getCurrentStageData();
    int questions = 0;
    if (const auto list = stage.sections.find(situation); list != stage.sections.end()) {
        for (const auto& section : list->second) questions += section.type == situation;
    }
    // The index has already moved on: with 5 questions, after the first one it is 1 and rest is 4;
    // after the last it is 5 and rest is 0, which closes the situation. A stage without a list for
    // the situation also closes, as questions stays 0.
    const int rest = questions - game.getCurrentSectionIndex();
    engine::Node* balloon = rest > 0 ? showQuestionsLeft(rest) : closeSituation();
    if (balloon) {
        // One pulse lasts a second: 0.1 up, 0.1 down and 0.8 at rest.
        balloon->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
             engine::DelayTime::create(0.8f)})));
    }
    NativeManager::showRectangleBottom(NativeManager::kRectanglePlaceNext);
}

engine::Node* NextScene::showQuestionsLeft(int rest) {
    engine::Node* next = getChildByName("container_next");
    showNode(next, true);
    showNode(getChildByName("container_finish"), false);
    engine::Node* balloon = UtilNode::child(next, "fukidashi");
    UtilNode::setText(UtilNode::child(balloon, "label_number"), std::to_string(rest));
    return balloon;
}

engine::Node* NextScene::closeSituation() {
    auto& game = GameManager::getInstance();
    auto& stages = StageManager::getInstance();
    const auto volume = game.getCurrentGameType();
    const auto stage = game.getCurrentStageData();
    const auto situation = game.getCurrentSituation();

    // The status is read before the new score is stored, because this must tell whether the date
    // was already cleared before this play.
    if (situation == StageManager::kSituationDate &&
        stages.getStageStatus(volume, stage.stageId, StageManager::kSituationDate) !=
            StageManager::kStageCleared) {
        openNextCharacter();
    }
    stages.setStageScore(volume, stage.stageId, situation, game.getCurrentScore());
    // Comes after setStageScore, so that the hearts it counts include this play.
    sendRetentionOnce();
    NativeManager::sendRakutenEvent(Localize::getString(TextResourceKeys::kRakutenActionCode));

    showNode(getChildByName("container_next"), false);
    engine::Node* finish = getChildByName("container_finish");
    showNode(finish, true);
    // Must run before the balloon text is chosen, since it sets isInterstitialPending. While one
    // is pending, the layout's own text stays.
    pacingInterstitial();
    engine::Node* balloon = UtilNode::child(finish, "fukidashi");
    if (!isInterstitialPending)
        UtilNode::setText(UtilNode::child(balloon, "label_rest"), kNoInterstitialText);
    return balloon;
}

void NextScene::openNextCharacter() {
    auto& game = GameManager::getInstance();
    auto& stages = StageManager::getInstance();
    const auto volume = game.getCurrentGameType();
    const auto played = game.getCurrentStageData();
    // Ids are 1 to the stage count; the first missing id ends the search.
    for (int id = played.stageId + 1; id > played.stageId; ++id) {
        const auto candidate = stages.getStageData(id);
        if (candidate.stageId == -1) return;
        if (candidate.gender == played.gender && !stages.isOpenStage(volume, id)) {
            stages.openStage(volume, id);
            return;
        }
    }
}

void NextScene::sendRetentionOnce() {
    auto& stages = StageManager::getInstance();
    int cleared = 0;
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        // The total is hearts earned over all volumes, not stages.
        cleared += stages.countHearts(static_cast<StageManager::kGameType>(volume)).earned;
    }
    const int target = AppInfo::getInstance().cpeStageId;
    if (cleared != target) return;
    // The count is part of the key, so a different target has a mark of its own. The mark is
    // flushed before the event goes out, so a stop in between can't lead to a second send.
    const std::string key = UtilString::format("already_send_cpe_%d", cleared);
    auto& store = engine::KeyValueStore::getInstance();
    if (store.getBoolForKey(key, false)) return;
    store.setBoolForKey(key, true);
    store.flush();
    NativeManager::sendRetention("clear" + std::to_string(target));
}

void NextScene::pacingInterstitial() {
    if (!NativeManager::canShowInterstitial()) {
        isInterstitialPending = false;
        return;
    }
    auto& game = GameManager::getInstance();
    // Only finishes at which an interstitial could be shown are counted. With interstitialCount 3
    // and a count starting from 0, the third one sets the flag and starts the count over.
    game.incrementCountTimingInterstitial();
    if (game.getCountTimingInterstitial() >= AppInfo::getInstance().interstitialCount) {
        isInterstitialPending = true;
        game.resetCountTimingInterstitial();
    }
}

engine::ui::WidgetCallbackHandler::ClickCallback
NextScene::onLocateClickCallback(const std::string& callbackName) {
    return findClickHandler<NextScene>(this, callbackName,
                                       {
                                           {"onClickNext", &NextScene::onClickNext},
                                           {"onClickFinish", &NextScene::onClickFinish},
                                       });
}

void NextScene::onClickNext() {
    if (!sceneChange_.take()) return;
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceNext);
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    engine::Director::getInstance()->replaceScene(PlayScene::createScene());
}

void NextScene::onClickFinish() {
    // The guard also covers the half second below, during which this screen is still up and its
    // buttons could be pressed again.
    if (!sceneChange_.take()) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceNext);
    if (!isInterstitialPending) {
        engine::Director::getInstance()->replaceScene(FinishScene::createScene());
        return;
    }
    // The change of scene is scheduled before the interstitial is asked for and does not depend on
    // any answer from it.
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
                                            engine::Director::getInstance()->replaceScene(
                                                FinishScene::createScene());
                                        })}));
    NativeManager::showInterstitial();
}
