#include "game/scenes/TopScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/native/NativeManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/MusicSwitch.h"
#include "game/scenes/SceneBuilder.h"
#include "game/scenes/StageSelectScene.h"
#include "game/util/Localize.h"

#include <cstdio>

namespace {

const char* const kMusicOn = "Common/images/top/btn_music_on.png";
const char* const kMusicOff = "Common/images/top/btn_music_off.png";
const char* const kRewardEvent = "did_adg_reward";
const char* const kCloseEvent = "did_adg_close";
const char* const kPortalCloseEvent = "RakutenPortalClose";

std::string fraction(int numerator, int denominator) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", numerator, denominator);
    return text;
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

engine::EventDispatcher& events() { return *engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

namespace {
constexpr const char* kLayoutFile = "Common/scenes/TopScene.csb";
}

engine::Scene* TopScene::createScene() {
    return createScreenScene<TopScene, TopSceneReader>("TopSceneReader", kLayoutFile);
}

void TopScene::preloadPictures() { engine::LayoutLoader::getInstance().preloadPictures(kLayoutFile); }

TopScene::~TopScene() {
    if (!engine::Director::getInstance()->getEventDispatcher()) return;
    for (auto& listener : movieListeners_) events().removeEventListener(listener.get());
}

bool TopScene::init() {
    if (!ReachabilityScene::init()) return false;
    SoundManager::getInstance().playBgm();
    return true;
}

void TopScene::onEnter() {
    ReachabilityScene::onEnter();
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceOther);
    if (isFirstEnter) setupOnFirstEnter();
    updateBadge();
}

void TopScene::setupOnFirstEnter() {
    isFirstEnter = false;
    const bool soundOn = GameManager::getInstance().isSoundEnable();
    showMusicState(soundOn);
    isStartEnable = true;

    auto& stages = StageManager::getInstance();
    int stageTotal = 0;
    int heartTotal = 0;
    engine::Node* list = getChildByName("list");
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        const auto type = static_cast<StageManager::kGameType>(volume);
        const int stageCount = stages.getAllStageCount(type);
        int hearts = 0;
        for (int stageId = 1; stageId <= stageCount; ++stageId) {
            for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
                if (stages.getStageScore(type, stageId, situation) > 69) ++hearts;
            }
        }
        char buttonName[16];
        std::snprintf(buttonName, sizeof buttonName, "btn_%d", volume + 1);
        engine::Node* button = list ? list->getChildByName(buttonName) : nullptr;
        if (button) setText(button->getChildByName("label_heart"), fraction(hearts, stageCount * 2));
        stageTotal += stageCount;
        heartTotal += hearts;
    }
    if (engine::Node* frame = getChildByName("frame_heart")) {
        setText(frame->getChildByName("label_heart"), fraction(heartTotal, stageTotal * 2));
    }
    if (!AppInfo::getInstance().useRakuten) {
        if (engine::Node* portal = getChildByName("btn_rakuten")) portal->setVisible(false);
    }
}

void TopScene::showMusicState(bool soundOn) { ::showMusicState(this, soundOn, kMusicOn, kMusicOff); }

void TopScene::updateBadge() {
    engine::Node* portal = getChildByName("btn_rakuten");
    engine::Node* badge = portal ? portal->getChildByName("badge") : nullptr;
    auto& game = GameManager::getInstance();
    game.updateUnclaimeCount();
    const int count = game.getUnclaimeCount();
    if (!badge) return;
    if (count < 1) {
        badge->setVisible(false);
        return;
    }
    setText(badge->getChildByName("text"), std::to_string(count));
}

engine::ui::WidgetCallbackHandler::ClickCallback
TopScene::onLocateClickCallback(const std::string& callbackName) {
    return findClickHandler<TopScene>(this, callbackName,
                                      {
                                          {"onClickMusic", &TopScene::onClickMusic},
                                          {"onClickReview", &TopScene::onClickReview},
                                          {"onClickRakuten", &TopScene::onClickRakuten},
                                          {"onClickInfo", &TopScene::onClickInfo},
                                          {"onClickDate1", &TopScene::onClickDate1},
                                          {"onClickDate2", &TopScene::onClickDate2},
                                          {"onClickDate3", &TopScene::onClickDate3},
                                          {"onClickFriend1", &TopScene::onClickFriend1},
                                          {"onClickFriend2", &TopScene::onClickFriend2},
                                          {"onClickFriend3", &TopScene::onClickFriend3},
                                      });
}

void TopScene::onClickStart() {
    if (!isStartEnable) return;
    isStartEnable = false;
    SoundManager::getInstance().playSe(SoundManager::kSePlayTap);
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.5f, StageSelectScene::createScene(), engine::Color3B::black()));
}

void TopScene::onClickDate1() {
    GameManager::getInstance().setGameType(StageManager::kDate1);
    onClickStart();
}
void TopScene::onClickDate2() {
    GameManager::getInstance().setGameType(StageManager::kDate2);
    onClickStart();
}
void TopScene::onClickDate3() {
    GameManager::getInstance().setGameType(StageManager::kDate3);
    onClickStart();
}
void TopScene::onClickFriend1() {
    GameManager::getInstance().setGameType(StageManager::kFriend1);
    onClickStart();
}
void TopScene::onClickFriend2() {
    GameManager::getInstance().setGameType(StageManager::kFriend2);
    onClickStart();
}
void TopScene::onClickFriend3() {
    GameManager::getInstance().setGameType(StageManager::kFriend3);
    onClickStart();
}

void TopScene::onClickMusic() {
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    GameManager::setSoundEnable(!GameManager::getInstance().isSoundEnable());
    showMusicState(GameManager::getInstance().isSoundEnable());
}

void TopScene::onClickReview() {
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    NativeManager::openURL(AppInfo::getInstance().shareLink);
}

void TopScene::onClickInfo() { engine::UrlOpener::open(Localize::getString("privacy_url")); }

void TopScene::onClickRakuten() {
    if (!NativeManager::isReadyMovieReward()) {
        listenForPortalClose();
        NativeManager::openRakutenPortal();
        return;
    }
    movieListeners_.emplace_back(
        events().addCustomEventListener(kRewardEvent, [this](engine::EventCustom*) { onMovieReward(); }));
    movieListeners_.emplace_back(
        events().addCustomEventListener(kCloseEvent, [this](engine::EventCustom*) { onMovieClose(); }));
    SoundManager::getInstance().stopBgm();
    NativeManager::showMovieReward();
}

void TopScene::listenForPortalClose() {
    auto* listener = engine::EventListenerCustom::create(kPortalCloseEvent,
                                                         [this](engine::EventCustom*) { onPortalClose(); });
    events().addEventListenerWithSceneGraphPriority(listener, this);
}

void TopScene::onMovieReward() {
    events().removeCustomEventListeners(kRewardEvent);
    SoundManager::getInstance().playBgm();
    listenForPortalClose();
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
                                            NativeManager::openRakutenPortal();
                                        })}));
}

void TopScene::onMovieClose() {
    events().removeCustomEventListeners(kCloseEvent);
    SoundManager::getInstance().playBgm();
}

void TopScene::onPortalClose() {
    events().removeCustomEventListeners(kPortalCloseEvent);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { updateBadge(); })}));
}
