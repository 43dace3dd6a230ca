/*
 * Shows one volume's characters as pages of thumbnails and starts the line or date play of the one
 * chosen. Entering lays out the pages once, then redraws locks, hearts and the panel from
 * StageManager on each visit. A press on an open thumbnail slides the angel or the old panel away
 * and brings the panel up for selectedStageId, which the two play buttons then read. isTouchEnable
 * is off while such a slide or the lock dialog runs, and sceneChange_ lets one way out start at a
 * time. Locks that are due to open on a page out of view wait in waitingToOpen_ until that page is
 * shown.
 */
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
#include "game/scenes/ThumbnailGrid.h"
#include "game/scenes/TopScene.h"
#include "game/util/UtilKeys.h"
#include "game/util/UtilNode.h"
#include "game/util/UtilString.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* kTag = "StageSelect";
// A situation without a question to answer is drawn this grey.
constexpr engine::Color3B kUnofferedGrey(128, 128, 128);
// An open thumbnail grows by this much while pressed; a locked one stays.
constexpr float kOpenThumbnailZoom = 0.1f;
// How long a stage that opened shows its lock before the open effect.
constexpr float kOpenEffectDelay = 0.5f;
// The angel and the panel go with a hop up, a pause and a slide down;
// the panel comes back with the slide alone.
constexpr float kHopSeconds = 0.1f;
constexpr float kHopHeight = 10.0f;
constexpr float kHopPause = 0.05f;
constexpr float kSlideSeconds = 0.1f;

GameManager& game() { return GameManager::getInstance(); }
StageManager& stages() { return StageManager::getInstance(); }

// Icons are shared by the volumes, so this path does not go through getResourcePathWithGameType;
// charaId 7 gives "Common/images/chara/7/icon.png".
std::string charaIcon(int charaId) { return UtilString::format("Common/images/chara/%d/icon.png", charaId); }

// A picture of the current volume.
void setVolumeImage(engine::Node* node, const std::string& volumePath) {
    UtilNode::setSpriteImage(node, game().getResourcePathWithGameType(volumePath));
}

// A score below 0 stands for no result and gives the unlit heart. From 0 up the heart is lit, and
// hasHeart picks which of the two lit pictures is used.
const char* smallHeart(int score) {
    if (score < 0) return "images/stage_select/heart_small_off.png";
    return StageManager::hasHeart(score) ? "images/stage_select/heart_small_on_2.png"
                                         : "images/stage_select/heart_small_on_1.png";
}

// A situation without a question to answer is shown, dimmed, but not offered.
void offerSituation(engine::Node* node, bool playable) {
    // A null node or one that is not a widget is passed over. White is set as well as grey because
    // the same two buttons serve every character, and the grey of the one before must not stay.
    auto* button = dynamic_cast<engine::ui::Widget*>(node);
    if (!button) return;
    button->setEnabled(playable);
    button->setColor(playable ? engine::Color3B::white() : kUnofferedGrey);
}

// A thumbnail for a stage past the layout's: the layout's thumbnail of the
// same place on its page, with its hearts (the layout draws no other parts).
engine::ui::Button* copyThumbnail(const engine::ui::Button& model, int stageId) {
    // Returns a copy without icon, listener or position: drawThumbnail loads the icon, placePage
    // does the rest. The name has to be the stage id in digits, since drawing, the open effect and
    // the click handler all find the stage through it.
    engine::ui::Button* copy = engine::ui::Button::create();
    copy->setName(std::to_string(stageId));
    copy->setAnchorPoint(model.getAnchorPoint());
    copy->setScale(model.getScaleX(), model.getScaleY());
    copy->setZoomScale(model.getZoomScale());
    copy->setLocalZOrder(model.getLocalZOrder());
    for (const engine::Node* part : model.getChildren()) {
        const auto* picture = dynamic_cast<const engine::Sprite*>(part);
        if (!picture) continue;
        engine::Sprite* heart = engine::Sprite::createWithTexture(picture->getTexture());
        if (!heart) continue;
        // drawThumbnail looks the hearts up as "heart_line" and "heart_date", so a copy without
        // these names would keep the model's pictures and would not be hidden while locked.
        heart->setName(picture->getName());
        heart->setPosition(picture->getPosition());
        heart->setAnchorPoint(picture->getAnchorPoint());
        heart->setScale(picture->getScaleX(), picture->getScaleY());
        copy->addChild(heart, picture->getLocalZOrder());
    }
    return copy;
}

// Needs nothing from the screen, so the movie reward listener can hand it to the scheduler without
// holding a pointer to this object.
void goToTop() {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        kScreenFadeSeconds, TopScene::createScene(), engine::Color3B::black()));
}

} // namespace

// The -1 means that no play came before; showPlayedStage ignores ids below 1.
engine::Scene* StageSelectScene::createScene() { return createSceneBeneathPlay(-1); }

// The id is stored before the screen joins its scene, and so before the first onEnter, where
// showPlayedStage reads it.
engine::Scene* StageSelectScene::createSceneBeneathPlay(int stageId) {
    return createScreenScene<StageSelectScene, StageSelectSceneReader>(
        "StageSelectSceneReader", game().getResourcePathWithGameType("scenes/StageSelectScene.csb"),
        [stageId](StageSelectScene* screen) { screen->playedStageId_ = stageId; });
}

bool StageSelectScene::init() { return ReachabilityScene::init(); }

// Ties the callback names in the layout to the handlers; an unknown name gets an empty callback.
// Thumbnails copied for later pages do not come through here and get their listener in placePage.
engine::ui::WidgetCallbackHandler::ClickCallback
StageSelectScene::onLocateClickCallback(const std::string& callbackName) {
    if (callbackName == "onClickTitle") return [this](engine::Ref*) { onClickTitle(); };
    if (callbackName == "onClickThumbnail") return [this](engine::Ref* sender) { onClickThumbnail(sender); };
    if (callbackName == "onClickDate") return [this](engine::Ref*) { onClickDate(); };
    if (callbackName == "onClickLine") return [this](engine::Ref*) { onClickLine(); };
    if (callbackName == "onClickPrev") return [this](engine::Ref*) { onClickPrev(); };
    if (callbackName == "onClickNext") return [this](engine::Ref*) { onClickNext(); };
    return {};
}

// Runs at the first entry and again on each return from a pushed play. The selection and page are
// settled first, then the list is redrawn, then the panel, which needs selectedStageId. Touch is
// enabled last, which also frees it if a slide or dialog had left it off.
void StageSelectScene::onEnter() {
    ReachabilityScene::onEnter();
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceOther);
    NativeManager::sendScreen(
        UtilString::format("ステージセレクト%d", static_cast<int>(game().getCurrentGameType())));
    shortcuts_.startVisit();
    // Entered again after a play pushed over it: the way out is free again.
    sceneChange_.release();
    if (isFirstEnter) {
        setupOnFirstEnter();
    } else {
        // Back from a play: the page of the character just played.
        if (selectedStageId > 0) pages_.show(pages_.pageOf(selectedStageId), false);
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

// The order matters: pages are attached before thumbnails are arranged, and the resting places of
// angel and panel are recorded before showPlayedStage uses them. The closing reloadList(false)
// draws open stages without an effect, so only stages that open later are animated.
void StageSelectScene::setupOnFirstEnter() {
    isFirstEnter = false;
    heartLabel =
        dynamic_cast<engine::ui::Text*>(UtilNode::child(getChildByName("frame_heart"), "label_heart"));
    angelNode = getChildByName("angel");
    sectionNode = getChildByName("section");
    thumbnails_ = getChildByName("thumbnails");
    pages_.attach(this, thumbnails_);
    pages_.setOnShown([this] { openWaitingOnPage(); });
    arrangeThumbnails(stages().getAllStageCount(game().getCurrentGameType()));
    if (angelNode) {
        // Computed after arrangeThumbnails, which may have raised the angel on a volume of one
        // page. The hidden place is one design height below where the angel finally stands.
        angelHiddenPosition = angelNode->getPosition() - engine::Vec2(0, DesignSize::kHeight);
    }
    if (sectionNode) {
        // The layout's place is kept before the panel is moved down, as showSection slides back to
        // exactly this point.
        sectionPosition = sectionNode->getPosition();
        sectionHiddenPosition = sectionPosition - engine::Vec2(0, DesignSize::kHeight);
        sectionNode->setPosition(sectionHiddenPosition);
    }
    pages_.show(0, false);
    showPlayedStage();
    reloadList(false);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed: the listener just looks at where it began, and
    // buttons and swipes still get their turn.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        onShortcutTouch(touch->getLocation());
        return false;
    };
    UtilNode::events().addEventListenerWithSceneGraphPriority(listener, this);
    pages_.listenForSwipes([this] { return isTouchEnable; });
}

// Entered first after a play it did not start: the page of the character
// played and, when the player could have chosen it, the panel up with it
// and the angel away, as a play started here leaves them.
void StageSelectScene::showPlayedStage() {
    // A stage that exists but is locked gets its page shown and nothing more, so the angel stays
    // and selectedStageId remains unset. For an open one the nodes are put in place without a
    // slide, and onEnter fills the panel afterwards through redrawSection.
    if (playedStageId_ < 1 || !stages().findStageData(playedStageId_)) return;
    pages_.show(pages_.pageOf(playedStageId_), false);
    if (!stages().isOpenStage(game().getCurrentGameType(), playedStageId_)) return;
    selectedStageId = playedStageId_;
    if (angelNode) angelNode->setPosition(angelHiddenPosition);
    if (sectionNode) sectionNode->setPosition(sectionPosition);
}

// Pages of the layout's thumbnails: the first page uses them, later pages
// copies, each page one design width right of the one before, so that the
// container slides from page to page. A volume of one page is centred in
// its room, and the angel keeps the middle of the room under the rows.
void StageSelectScene::arrangeThumbnails(int count) {
    const std::vector<engine::ui::Button*> models = thumbnailModels();
    if (models.empty()) {
        if (count > 0) engine::Log::warning(kTag, "the layout has no thumbnails: no stage can be chosen");
        return;
    }
    pages_.arrange(static_cast<int>(models.size()), count);

    // Places are read before placePage moves the first page's own thumbnails, so that every page
    // is laid out from the layout's original positions.
    std::vector<engine::Vec2> places;
    for (const engine::ui::Button* model : models) places.push_back(model->getPosition());
    const ThumbnailGrid grid(places);
    for (int page = 0; page < pages_.count(); ++page) placePage(grid, models, page);
    if (pages_.count() == 1 && angelNode)
        angelNode->setPositionY(angelNode->getPositionY() + grid.rise(count) / 2);
    pages_.makeDots();
}

// The layout's thumbnails "1", "2", ... up to the first missing number.
std::vector<engine::ui::Button*> StageSelectScene::thumbnailModels() const {
    // The next name is the number found so far plus one, so a gap ends the search: with "1", "2"
    // and "4" in the layout the result holds two buttons. Index k therefore holds the button named
    // k + 1.
    std::vector<engine::ui::Button*> models;
    while (auto* model = dynamic_cast<engine::ui::Button*>(
               UtilNode::child(thumbnails_, std::to_string(models.size() + 1)))) {
        models.push_back(model);
    }
    return models;
}

void StageSelectScene::placePage(const ThumbnailGrid& grid, const std::vector<engine::ui::Button*>& models,
                                 int page) {
    // Stage ids start at 1 and run on from page to page. With 9 to a page and 20 stages, page 2
    // starts at 2 * 9 + 1 = 19 and holds min(9, 20 - 19 + 1) = 2 thumbnails.
    const int first = page * pages_.pageSize() + 1;
    const int onPage = std::min(pages_.pageSize(), pages_.stageCount() - first + 1);
    const std::vector<engine::Vec2> places = grid.arrange(onPage, pages_.count() == 1);
    const engine::Vec2 pageOffset(static_cast<float>(page) * DesignSize::kWidth, 0);
    for (int k = 0; k < onPage; ++k) {
        const auto slot = static_cast<size_t>(k);
        // Page 0 reuses the layout's buttons, which already carry their names and get their click
        // handler from the layout. A copy needs its listener and its parent set here.
        engine::ui::Button* thumbnail = page == 0 ? models[slot] : copyThumbnail(*models[slot], first + k);
        if (page > 0) {
            thumbnail->addClickEventListener([this](engine::Ref* sender) { onClickThumbnail(sender); });
            thumbnails_->addChild(thumbnail);
        }
        thumbnail->setPosition(places[slot] + pageOffset);
    }
}

// Starts the effects that were held back for the page now in view. The iterator moves on either by
// ++ or by the result of erase, never both. scheduleOpenEffect puts its work behind a delay, so
// nothing is inserted into this set while the loop runs.
void StageSelectScene::openWaitingOnPage() {
    for (auto at = waitingToOpen_.begin(); at != waitingToOpen_.end();) {
        const int stageId = *at;
        if (pages_.pageOf(stageId) != pages_.page()) {
            ++at;
            continue;
        }
        at = waitingToOpen_.erase(at);
        scheduleOpenEffect(stageId);
    }
}

void StageSelectScene::turnPage(int step) {
    if (!isTouchEnable) return;
    pages_.turn(step);
}

void StageSelectScene::onClickPrev() { turnPage(-1); }
void StageSelectScene::onClickNext() { turnPage(1); }

void StageSelectScene::countHearts() {
    const StageManager::HeartCount hearts = stages().countHearts(game().getCurrentGameType());
    if (heartLabel) heartLabel->setString(UtilString::format("%d/%d", hearts.earned, hearts.possible));
}

// Redraws each stage that has a thumbnail and logs the rest as one total instead of a line for
// each. With animate set, a thumbnail that still wears its lock though its stage is open gets the
// open effect.
void StageSelectScene::reloadList(bool animate) {
    const int count = stages().getAllStageCount(game().getCurrentGameType());
    int withoutThumbnail = 0;
    for (int i = 1; i <= count; ++i) {
        if (!dynamic_cast<engine::ui::Button*>(UtilNode::child(thumbnails_, std::to_string(i)))) {
            ++withoutThumbnail;
            continue;
        }
        drawThumbnail(i, animate);
    }
    if (withoutThumbnail > 0) {
        engine::Log::warning(kTag, std::to_string(withoutThumbnail) + " of the volume's " +
                                       std::to_string(count) +
                                       " stages have no thumbnail and cannot be chosen");
    }
}

// The thumbnail must exist as a button, because the cast is not checked again here; reloadList
// makes sure of it. Safe to repeat: a redraw of an unchanged stage leaves the same picture.
void StageSelectScene::drawThumbnail(int stageId, bool animate) {
    const auto volume = game().getCurrentGameType();
    auto* thumbnail =
        dynamic_cast<engine::ui::Button*>(UtilNode::child(thumbnails_, std::to_string(stageId)));
    const StageManager::StageData stage = stages().getStageData(stageId);
    thumbnail->loadTextureNormal(charaIcon(stage.charaId));
    engine::Node* heartLine = thumbnail->getChildByName("heart_line");
    engine::Node* heartDate = thumbnail->getChildByName("heart_date");

    if (!stages().isOpenStage(volume, stage.stageId)) {
        // The tag shows whether a lock is already there, so repeated reloads do not pile up
        // sprites.
        if (!thumbnail->getChildByTag(kLockTag)) {
            engine::Sprite* lock =
                engine::Sprite::create(game().getResourcePathWithGameType("images/stage_select/lock.png"));
            lock->setPosition(engine::Vec2(thumbnail->getContentSize().width * 0.5f,
                                           thumbnail->getContentSize().height * 0.5f));
            thumbnail->addChild(lock, 0, kLockTag);
        }
        // The button stays enabled although it no longer grows, because a press on a locked
        // thumbnail has to reach onClickThumbnail for the explaining dialog.
        thumbnail->setZoomScale(0);
        if (heartLine) heartLine->setVisible(false);
        if (heartDate) heartDate->setVisible(false);
        return;
    }

    thumbnail->setZoomScale(kOpenThumbnailZoom);
    // A lock on an open stage means that it opened since the last drawing. The lock is left in
    // place for the effect to remove, at once on the current page or later through waitingToOpen_.
    // Without a lock or without animation, any lock goes right away and the stage no longer waits.
    if (thumbnail->getChildByTag(kLockTag) && animate) {
        if (pages_.pageOf(stageId) == pages_.page()) {
            scheduleOpenEffect(stageId);
        } else {
            waitingToOpen_.insert(stageId);
        }
    } else {
        waitingToOpen_.erase(stageId);
        thumbnail->removeChildByTag(kLockTag, true);
    }
    // Visibility is set again because the locked branch hid both hearts.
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

// Half a second after the thumbnail came into view, its lock gives way to the open effect.
void StageSelectScene::scheduleOpenEffect(int stageId) {
    // opening_ holds stages whose delay is running. A second reload within that half second finds
    // the id there and does not start a second effect.
    if (!opening_.insert(stageId).second) return;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kOpenEffectDelay),
        engine::CallFunc::create([this, stageId] {
            // Taken out before the effect is tried, since playOpenEffect may send the stage back
            // to waitingToOpen_ and a later page turn must be able to schedule it again.
            opening_.erase(stageId);
            playOpenEffect(stageId);
        }),
    }));
}

void StageSelectScene::playOpenEffect(int stageId) {
    engine::Node* thumbnail = UtilNode::child(thumbnails_, std::to_string(stageId));
    // The lock doubles as the sign that the effect is still due; a reload without animation may
    // have removed it during the delay.
    if (!thumbnail || !thumbnail->getChildByTag(kLockTag)) return;
    // The player turned the page meanwhile: the effect waits for the page.
    if (pages_.pageOf(stageId) != pages_.page()) {
        waitingToOpen_.insert(stageId);
        return;
    }
    const engine::Vec2 centre(thumbnail->getContentSize().width * 0.5f,
                              thumbnail->getContentSize().height * 0.5f);
    if (auto* effect = engine::ParticleSystem::create("particles/open.plist")) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(centre);
        thumbnail->addChild(effect);
    }
    // The lock goes even if the particles could not be created, so an open stage does not keep
    // looking locked.
    thumbnail->removeChildByTag(kLockTag, true);
}

// Returns early while nobody is selected (-1). When the selection changes, this runs with the
// panel slid away, so the switch of character is not seen.
void StageSelectScene::redrawSection() {
    if (selectedStageId < 0 || !sectionNode) return;
    const auto volume = game().getCurrentGameType();
    const StageManager::StageData stage = stages().getStageData(selectedStageId);
    UtilNode::setText(sectionNode->getChildByName("label_name"),
                      stage.name + "（" + std::to_string(stage.age) + "歳）");
    UtilNode::setText(sectionNode->getChildByName("label_profile"), stage.profile);
    UtilNode::setSpriteImage(sectionNode->getChildByName("thumbnail"), charaIcon(stage.charaId));

    // The score label is reset to "-点" before the status check, so a situation not yet cleared
    // does not show the score of the character before. A cleared one with score 80 ends as "80点".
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
        UtilNode::setText(label, UtilString::format("%d点", score));
    };
    engine::Node* lineButton = sectionNode->getChildByName("btn_line");
    drawSituation(StageManager::kSituationLine, lineButton, "label_line_score");
    offerSituation(lineButton, StageManager::hasPlayableQuestion(stage, StageManager::kSituationLine));

    engine::Node* dateButton = sectionNode->getChildByName("btn_date");
    engine::Node* dateOff = sectionNode->getChildByName("date_off");
    // A locked date skips drawSituation, so its label has to be reset here.
    UtilNode::setText(sectionNode->getChildByName("label_date_score"), "-点");
    const bool dateLocked = stages().getStageStatus(volume, selectedStageId, StageManager::kSituationDate) ==
                            StageManager::kStageLocked;
    // date_off and btn_date take turns: one of them is visible, depending on the lock.
    if (dateOff) dateOff->setVisible(dateLocked);
    if (dateButton) dateButton->setVisible(!dateLocked);
    if (!dateLocked) drawSituation(StageManager::kSituationDate, dateButton, "label_date_score");
    offerSituation(dateButton, StageManager::hasPlayableQuestion(stage, StageManager::kSituationDate));
}

void StageSelectScene::hideAngel(const Continuation& then) {
    slideAway(angelNode, angelHiddenPosition, then);
}

void StageSelectScene::hideSection(const Continuation& then) {
    slideAway(sectionNode, sectionHiddenPosition, then);
}

// Hops up 10, rests, then slides to hiddenPosition, 0.1 + 0.05 + 0.1 = 0.25 seconds before then is
// called. MoveTo has an absolute target, so the hop does not add up over repeated calls. A missing
// node calls then at once; otherwise the chain would stop and touch would stay disabled.
void StageSelectScene::slideAway(engine::Node* node, const engine::Vec2& hiddenPosition,
                                 const Continuation& then) {
    if (!node) {
        if (then) then();
        return;
    }
    node->runAction(engine::Sequence::create({
        engine::MoveBy::create(kHopSeconds, engine::Vec2(0, kHopHeight)),
        engine::DelayTime::create(kHopPause),
        engine::MoveTo::create(kSlideSeconds, hiddenPosition),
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
        engine::MoveTo::create(kSlideSeconds, sectionPosition),
        engine::CallFunc::create([then] {
            if (then) then();
        }),
    }));
}

// Selects an open stage or explains a locked one. Once isTouchEnable is cleared, each path has to
// set it again: at the end of showSection, after the dialog is hidden, or when no dialog could be
// made.
void StageSelectScene::onClickThumbnail(engine::Ref* sender) {
    if (!isTouchEnable || pages_.justSwiped()) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    const auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (!pressed) return;
    const std::string& name = pressed->getName();
    int id = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name must be a number: "12" passes, while "12a" stops before its end and an empty
    // name gives an error.
    if (error != std::errc() || end != name.data() + name.size()) return;
    const StageManager::StageData stage = stages().getStageData(id);
    // An unknown id comes back with stageId -1. Pressing the character already in the panel
    // changes nothing, and both cases leave before touch is disabled.
    if (stage.stageId == -1 || id == selectedStageId) return;
    isTouchEnable = false;

    if (stages().isOpenStage(game().getCurrentGameType(), id)) {
        // The old value tells what is on screen: -1 means the angel is still there, anything else
        // means the panel is up and must go down before it is redrawn.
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

    // The word put in is the locked character's own gender: 男性 for kGenderMale, 女性 otherwise.
    const std::string message = UtilString::format(
        "☆ロックされています☆\n\nまだ会話のやりとりをしていない%sと\n会話すると解除されますよ！",
        stage.gender == StageManager::StageData::kGenderMale ? "男性" : "女性");
    DialogLayer* dialog = DialogLayer::create(message, DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone);
    if (!dialog) {
        isTouchEnable = true;
        return;
    }
    // The answer itself is ignored, as the dialog has a single button. Touch comes back when the
    // dialog has finished hiding.
    dialog->setOnSelect([this](DialogLayer* shown, int) { shown->hide([this] { isTouchEnable = true; }); });
    addChild(dialog);
}

// The question is checked before the guard is taken, because a refused start would otherwise leave
// the guard held and block the other ways out. The play is pushed over this screen, so selection
// and page survive, and onEnter releases the guard on return.
void StageSelectScene::startPlay(int situation) {
    if (!isTouchEnable) return;
    const auto type = static_cast<StageManager::kSituationType>(situation);
    const StageManager::StageData* stage = stages().findStageData(selectedStageId);
    if (!stage || !StageManager::hasPlayableQuestion(*stage, type)) {
        engine::Log::warning(kTag, "stage " + std::to_string(selectedStageId) + " situation " +
                                       std::to_string(situation) + " has no question to answer");
        return;
    }
    if (!sceneChange_.take()) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    // The choice is recorded before PlayScene::createScene runs, so it is already in place while
    // the play is being built.
    game().setCurrentStageId(selectedStageId, type);
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(
        kScreenFadeSeconds, PlayScene::createScene(), engine::Color3B::black()));
}

void StageSelectScene::onClickLine() { startPlay(StageManager::kSituationLine); }
void StageSelectScene::onClickDate() { startPlay(StageManager::kSituationDate); }

// Escape is turned into a press of btn_title and counted as handled; other keys go to the base
// class.
bool StageSelectScene::onKey(const engine::EventKeyboard& key) {
    if (!UtilKeys::isPress(key, engine::KeyCode::Escape)) return ReachabilityScene::onKey(key);
    UtilKeys::press(this, "btn_title");
    return true;
}

// Goes straight to the top screen when no reward movie is ready. Otherwise the movie plays first:
// its reward leads to the top screen, and its close event restarts the music and frees the guard
// so the player can go on here. The touch check comes first, so a refused click does not take the
// guard.
void StageSelectScene::onClickTitle() {
    if (!isTouchEnable || !sceneChange_.take()) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    if (!NativeManager::isReadyMovieReward()) {
        goToTop();
        return;
    }
    hostListeners_.listen(HostEvents::kMovieReward, [](engine::EventCustom*) {
        UtilNode::events().removeCustomEventListeners(HostEvents::kMovieReward);
        // The scene change is passed to the scheduler instead of being made inside the event's own
        // dispatch.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] { goToTop(); });
    });
    hostListeners_.listen(HostEvents::kMovieClose, [this](engine::EventCustom*) {
        UtilNode::events().removeCustomEventListeners(HostEvents::kMovieClose);
        SoundManager::getInstance().playBgm();
        // Closed early: this movie's reward will never come, so its listener must not wait for another's.
        hostListeners_.forget();
        sceneChange_.release();
    });
    SoundManager::getInstance().stopBgm();
    // Shown after both listeners are registered and the music is stopped, so that an event from
    // the movie finds them in place.
    NativeManager::showMovieReward();
}

// A bounding box is in the coordinates of the node's parent, so the touch is converted to this
// screen's space for the heart frame and to the angel's space for its body. The list is reloaded
// only when the tap call returns true, and a touch on the frame does not go on to the angel.
void StageSelectScene::onShortcutTouch(const engine::Vec2& location) {
    const auto volume = game().getCurrentGameType();
    const int count = stages().getAllStageCount(volume);
    engine::Node* frame = getChildByName("frame_heart");
    if (frame && frame->getBoundingBox().containsPoint(convertToNodeSpace(location))) {
        if (!shortcuts_.tapHeartFrame(volume, count)) return;
        countHearts();
        reloadList(true);
        return;
    }
    engine::Node* body = UtilNode::child(angelNode, "body");
    if (!body || !body->getBoundingBox().containsPoint(angelNode->convertToNodeSpace(location))) return;
    if (shortcuts_.tapAngel(volume, count)) reloadList(true);
}

// Gives a spoken name to thumbnails alone: a button such as "btn_title" fails the number check and
// returns an empty string, as does an unknown stage id. Without a pattern the bare character name
// is used.
std::string StageSelectScene::mirrorButtonName(const engine::ui::Button& button,
                                               const engine::ui::MirrorNames& names) const {
    const std::string& name = button.getName();
    int id = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) return {};
    const StageManager::StageData stage = stages().getStageData(id);
    if (stage.stageId == -1) return {};
    const bool open = stages().isOpenStage(game().getCurrentGameType(), id);
    std::string pattern = names.lookup("StageSelectScene", open ? "thumbnail" : "thumbnail_locked");
    if (pattern.empty()) return stage.name;
    // The character's name as text, whatever it holds.
    const size_t at = pattern.find("%s");
    // Replaces the two characters of the first "%s" directly instead of formatting: the pattern
    // "%s, locked" with the name "A%d" gives "A%d, locked". A pattern without "%s" is returned as
    // it is.
    return at == std::string::npos ? pattern : pattern.replace(at, 2, stage.name);
}
