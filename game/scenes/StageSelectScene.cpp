#include "game/scenes/StageSelectScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/DesignSize.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/layers/DialogLayer.h"
#include "game/native/HostEvents.h"
#include "game/native/NativeManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/SceneBuilder.h"
#include "game/scenes/TopScene.h"
#include "game/util/UtilKeys.h"
#include "game/util/UtilNode.h"

#include <charconv>
#include <cstdio>

namespace {

GameManager& game() { return GameManager::getInstance(); }
StageManager& stages() { return StageManager::getInstance(); }

std::string charaIcon(int charaId) {
    char path[64];
    std::snprintf(path, sizeof path, "Common/images/chara/%d/icon.png", charaId);
    return path;
}

// A picture of the current volume.
void setVolumeImage(engine::Node* node, const std::string& volumePath) {
    UtilNode::setSpriteImage(node, game().getResourcePathWithGameType(volumePath));
}

const char* smallHeart(int score) {
    if (score < 0) return "images/stage_select/heart_small_off.png";
    return StageManager::hasHeart(score) ? "images/stage_select/heart_small_on_2.png"
                                         : "images/stage_select/heart_small_on_1.png";
}

void goToTop() {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.5f, TopScene::createScene(), engine::Color3B::black()));
}

} // namespace

engine::Scene* StageSelectScene::createScene() {
    return createScreenScene<StageSelectScene, StageSelectSceneReader>(
        "StageSelectSceneReader", game().getResourcePathWithGameType("scenes/StageSelectScene.csb"));
}

bool StageSelectScene::init() { return ReachabilityScene::init(); }

engine::ui::WidgetCallbackHandler::ClickCallback
StageSelectScene::onLocateClickCallback(const std::string& callbackName) {
    if (callbackName == "onClickTitle") return [this](engine::Ref*) { onClickTitle(); };
    if (callbackName == "onClickThumbnail") return [this](engine::Ref* sender) { onClickThumbnail(sender); };
    if (callbackName == "onClickDate") return [this](engine::Ref*) { onClickDate(); };
    if (callbackName == "onClickLine") return [this](engine::Ref*) { onClickLine(); };
    return {};
}

void StageSelectScene::onEnter() {
    ReachabilityScene::onEnter();
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceOther);
    char name[64];
    std::snprintf(name, sizeof name, "ステージセレクト%d", static_cast<int>(game().getCurrentGameType()));
    NativeManager::sendScreen(name);
    angelTapCount = 0;
    if (isFirstEnter) {
        setupOnFirstEnter();
    } else {
        reloadList(true);
    }
    countHearts();
    redrawSection();
    isTouchEnable = true;
}

void StageSelectScene::onExit() {
    // A movie started from here cannot end while the player is elsewhere.
    hostListeners_.forget();
    ReachabilityScene::onExit();
}

void StageSelectScene::setupOnFirstEnter() {
    isFirstEnter = false;
    heartLabel =
        dynamic_cast<engine::ui::Text*>(UtilNode::child(getChildByName("frame_heart"), "label_heart"));
    angelNode = getChildByName("angel");
    sectionNode = getChildByName("section");
    if (angelNode) {
        angelHiddenPosition = angelNode->getPosition() - engine::Vec2(0, DesignSize::kHeight);
    }
    if (sectionNode) {
        sectionPosition = sectionNode->getPosition();
        sectionHiddenPosition = sectionPosition - engine::Vec2(0, DesignSize::kHeight);
        sectionNode->setPosition(sectionHiddenPosition);
    }
    reloadList(false);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        onShortcutTouch(touch->getLocation());
        return false;
    };
    UtilNode::events().addEventListenerWithSceneGraphPriority(listener, this);
}

void StageSelectScene::countHearts() {
    const StageManager::HeartCount hearts = stages().countHearts(game().getCurrentGameType());
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", hearts.earned, hearts.possible);
    if (heartLabel) heartLabel->setString(text);
}

void StageSelectScene::reloadList(bool animate) {
    const auto volume = game().getCurrentGameType();
    const int count = stages().getAllStageCount(volume);
    engine::Node* thumbnails = getChildByName("thumbnails");
    int withoutThumbnail = 0;
    for (int i = 1; i <= count; ++i) {
        auto* thumbnail = dynamic_cast<engine::ui::Button*>(UtilNode::child(thumbnails, std::to_string(i)));
        if (!thumbnail) {
            ++withoutThumbnail;
            continue;
        }
        // The layout keeps spare thumbnails hidden; a stage of the volume shows its own.
        thumbnail->setVisible(true);
        const StageManager::StageData stage = stages().getStageData(i);
        thumbnail->loadTextureNormal(charaIcon(stage.charaId));
        engine::Node* heartLine = thumbnail->getChildByName("heart_line");
        engine::Node* heartDate = thumbnail->getChildByName("heart_date");
        const engine::Vec2 centre(thumbnail->getContentSize().width * 0.5f,
                                  thumbnail->getContentSize().height * 0.5f);

        if (!stages().isOpenStage(volume, stage.stageId)) {
            if (!thumbnail->getChildByTag(kLockTag)) {
                engine::Sprite* lock = engine::Sprite::create(
                    game().getResourcePathWithGameType("images/stage_select/lock.png"));
                lock->setPosition(centre);
                thumbnail->addChild(lock, 0, kLockTag);
            }
            thumbnail->setZoomScale(0);
            if (heartLine) heartLine->setVisible(false);
            if (heartDate) heartDate->setVisible(false);
            continue;
        }

        thumbnail->setZoomScale(0.1f);
        if (thumbnail->getChildByTag(kLockTag) && animate) {
            const engine::RefPtr<engine::ui::Button> target(thumbnail);
            runAction(engine::Sequence::create({
                engine::DelayTime::create(0.5f),
                engine::CallFunc::create([target, centre] {
                    if (auto* effect = engine::ParticleSystem::create("particles/open.plist")) {
                        effect->setAutoRemoveOnFinish(true);
                        effect->setPosition(centre);
                        target->addChild(effect);
                    }
                    target->removeChildByTag(kLockTag, true);
                }),
            }));
        } else {
            thumbnail->removeChildByTag(kLockTag, true);
        }
        if (heartLine) {
            heartLine->setVisible(true);
            setVolumeImage(heartLine, smallHeart(stages().getStageScore(volume, stage.stageId,
                                                                        StageManager::kSituationLine)));
        }
        if (heartDate) {
            heartDate->setVisible(true);
            setVolumeImage(heartDate, smallHeart(stages().getStageScore(volume, stage.stageId,
                                                                        StageManager::kSituationDate)));
        }
    }
    if (withoutThumbnail > 0) {
        engine::Log::warning("StageSelect",
                             std::to_string(withoutThumbnail) + " of the volume's " + std::to_string(count) +
                                 " stages have no thumbnail in the layout and cannot be chosen");
    }
}

void StageSelectScene::redrawSection() {
    if (selectedStageId < 0 || !sectionNode) return;
    const auto volume = game().getCurrentGameType();
    const StageManager::StageData stage = stages().getStageData(selectedStageId);
    UtilNode::setText(sectionNode->getChildByName("label_name"),
                      stage.name + "（" + std::to_string(stage.age) + "歳）");
    UtilNode::setText(sectionNode->getChildByName("label_profile"), stage.profile);
    UtilNode::setSpriteImage(sectionNode->getChildByName("thumbnail"), charaIcon(stage.charaId));

    auto drawSituation = [&](StageManager::kSituationType situation, engine::Node* button,
                             const char* labelName) {
        engine::Node* label = sectionNode->getChildByName(labelName);
        UtilNode::setText(label, "-点");
        engine::Node* heart = UtilNode::child(button, "heart");
        if (stages().getStageStatus(volume, selectedStageId, situation) != StageManager::kStageCleared) {
            setVolumeImage(heart, "images/stage_select/heart_off.png");
            return;
        }
        const int score = stages().getStageScore(volume, selectedStageId, situation);
        setVolumeImage(heart, StageManager::hasHeart(score) ? "images/stage_select/heart_on_2.png"
                                                            : "images/stage_select/heart_on_1.png");
        char text[32];
        std::snprintf(text, sizeof text, "%d点", score);
        UtilNode::setText(label, text);
    };
    drawSituation(StageManager::kSituationLine, sectionNode->getChildByName("btn_line"), "label_line_score");

    engine::Node* dateButton = sectionNode->getChildByName("btn_date");
    engine::Node* dateOff = sectionNode->getChildByName("date_off");
    UtilNode::setText(sectionNode->getChildByName("label_date_score"), "-点");
    const bool dateLocked = stages().getStageStatus(volume, selectedStageId, StageManager::kSituationDate) ==
                            StageManager::kStageLocked;
    if (dateOff) dateOff->setVisible(dateLocked);
    if (dateButton) dateButton->setVisible(!dateLocked);
    if (!dateLocked) drawSituation(StageManager::kSituationDate, dateButton, "label_date_score");
}

void StageSelectScene::hideAngel(const Continuation& then) {
    if (!angelNode) {
        if (then) then();
        return;
    }
    angelNode->runAction(engine::Sequence::create({
        engine::MoveBy::create(0.1f, engine::Vec2(0, 10)),
        engine::DelayTime::create(0.05f),
        engine::MoveTo::create(0.1f, angelHiddenPosition),
        engine::CallFunc::create([then] {
            if (then) then();
        }),
    }));
}

void StageSelectScene::hideSection(const Continuation& then) {
    if (!sectionNode) {
        if (then) then();
        return;
    }
    sectionNode->runAction(engine::Sequence::create({
        engine::MoveBy::create(0.1f, engine::Vec2(0, 10)),
        engine::DelayTime::create(0.05f),
        engine::MoveTo::create(0.1f, sectionHiddenPosition),
        engine::CallFunc::create([then] {
            if (then) then();
        }),
    }));
}

void StageSelectScene::showSection(const Continuation& then) {
    if (!sectionNode) {
        if (then) then();
        return;
    }
    sectionNode->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.1f, sectionPosition),
        engine::CallFunc::create([then] {
            if (then) then();
        }),
    }));
}

void StageSelectScene::onClickThumbnail(engine::Ref* sender) {
    if (!isTouchEnable) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    const auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (!pressed) return;
    const std::string& name = pressed->getName();
    int id = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) return;
    const StageManager::StageData stage = stages().getStageData(id);
    if (stage.stageId == -1 || id == selectedStageId) return;
    isTouchEnable = false;

    if (stages().isOpenStage(game().getCurrentGameType(), id)) {
        const int previous = selectedStageId;
        selectedStageId = id;
        const Continuation rise = [this] {
            redrawSection();
            showSection([this] { isTouchEnable = true; });
        };
        if (previous == -1) {
            hideAngel(rise);
        } else {
            hideSection(rise);
        }
        return;
    }

    char message[512];
    std::snprintf(message, sizeof message,
                  "☆ロックされています☆\n\nまだ会話のやりとりをしていない%sと\n会話すると解除されますよ！",
                  stage.gender == 1 ? "男性" : "女性");
    DialogLayer* dialog = DialogLayer::create(message, DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone);
    if (!dialog) {
        isTouchEnable = true;
        return;
    }
    dialog->setOnSelect([this](DialogLayer* shown, int) { shown->hide([this] { isTouchEnable = true; }); });
    addChild(dialog);
}

void StageSelectScene::startPlay(int situation) {
    if (!isTouchEnable) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    game().setCurrentStageId(selectedStageId, static_cast<StageManager::kSituationType>(situation));
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(0.5f, PlayScene::createScene(), engine::Color3B::black()));
}

void StageSelectScene::onClickLine() { startPlay(StageManager::kSituationLine); }
void StageSelectScene::onClickDate() { startPlay(StageManager::kSituationDate); }

bool StageSelectScene::onKey(const engine::EventKeyboard& key) {
    if (!UtilKeys::isPress(key, engine::KeyCode::Escape)) return ReachabilityScene::onKey(key);
    UtilKeys::press(this, "btn_title");
    return true;
}

void StageSelectScene::onClickTitle() {
    if (!isTouchEnable) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    if (!NativeManager::isReadyMovieReward()) {
        goToTop();
        return;
    }
    hostListeners_.listen(HostEvents::kMovieReward, [](engine::EventCustom*) {
        UtilNode::events().removeCustomEventListeners(HostEvents::kMovieReward);
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] { goToTop(); });
    });
    hostListeners_.listen(HostEvents::kMovieClose, [this](engine::EventCustom*) {
        UtilNode::events().removeCustomEventListeners(HostEvents::kMovieClose);
        SoundManager::getInstance().playBgm();
        // Closed early: this movie's reward will never come, so its listener must not wait for another's.
        hostListeners_.forget();
    });
    SoundManager::getInstance().stopBgm();
    NativeManager::showMovieReward();
}

void StageSelectScene::onShortcutTouch(const engine::Vec2& location) {
    const auto volume = game().getCurrentGameType();
    const int count = stages().getAllStageCount(volume);
    engine::Node* frame = getChildByName("frame_heart");
    if (frame && frame->getBoundingBox().containsPoint(convertToNodeSpace(location))) {
        ++heartTapCount;
        if (heartTapCount < kShortcutTaps) return;
        const int m = heartTapCount - kShortcutTaps;
        const int k = m / 2 + 1;
        if (k > count) return;
        stages().openStage(volume, k);
        stages().setStageScore(volume, k,
                               m % 2 == 0 ? StageManager::kSituationLine : StageManager::kSituationDate, 100);
        countHearts();
        reloadList(true);
        return;
    }
    engine::Node* body = UtilNode::child(angelNode, "body");
    if (!body || !body->getBoundingBox().containsPoint(angelNode->convertToNodeSpace(location))) return;
    const int taps = angelTapCount + 1;
    if (taps < kShortcutTaps) {
        angelTapCount = taps;
        return;
    }
    angelTapCount = 0;
    for (int i = 1; i <= count; ++i) {
        for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
            stages().openStage(volume, i);
            stages().setStageScore(volume, i, situation, 69);
        }
    }
    reloadList(true);
}
