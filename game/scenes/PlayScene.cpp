/*
 * Runs one question of a conversation, from the bubbles appearing to the decision that hands a
 * grade to ResultScene. Nearly everything hangs on state: the bubbles' arrival sets
 * kStateChoosing, a touch goes through kStateTouching to kStateChosen, a digit key or mirror
 * action goes straight there, and the confirm panel's arrival sets kStateConfirming, from which
 * the player decides or rethinks. Animations carry the next state change as a continuation, so
 * input during them finds a state that refuses it. The hint, earned by a movie, removes up to two
 * bubbles by making them invisible, and later steps read that flag.
 */
#include "game/scenes/PlayScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/ProfileLayer.h"
#include "game/layers/StartLayer.h"
#include "game/native/HostEvents.h"
#include "game/native/NativeManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/MusicSwitch.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/SceneBuilder.h"
#include "game/util/UtilColor.h"
#include "game/util/UtilKeys.h"
#include "game/util/UtilNode.h"
#include "game/util/UtilString.h"
#include "game/util/Utility.h"

#include <algorithm>
#include <array>
#include <random>

namespace {

constexpr const char* kTag = "play";

const char* const kHintQuestion = "動画見ると選択肢を\n2つ消すことができます";
const char* const kRetireQuestion = "あきらめると最初からになります\nよろしいですか？";
// The name given to an open question dialog; isAsking looks for a child with it.
const char* const kAskingName = "asking";
// A hidden branch of the layout: for each node named in it, where that node
// stands on a date (position, anchor, scale and, for a bubble, its picture).
const char* const kDatePlaces = "places_date";

void playTap() { SoundManager::getInstance().playSe(SoundManager::kSeTap); }

// Takes 0.2 seconds in all, the same time _show waits before its continuation; change both
// together. It ends at scale 1.0 whatever scale the node had before.
engine::ActionInterval* popIn() {
    return engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)});
}

// Moves each child of parent named like a child of places to that place,
// and so on down (the answer bubbles sit in "items").
void takePlaces(engine::Node* parent, const engine::Node* places) {
    for (const engine::Node* place : places->getChildren()) {
        engine::Node* node = parent->getChildByName(place->getName());
        // A place without a counterpart is skipped together with everything below it.
        if (!node) {
            engine::Log::warning(kTag,
                                 "the date places name \"" + place->getName() + "\", which the screen lacks");
            continue;
        }
        node->setAnchorPoint(place->getAnchorPoint());
        node->setPosition(place->getPosition());
        node->setScaleX(place->getScaleX());
        node->setScaleY(place->getScaleY());
        const auto* picture = dynamic_cast<const engine::Sprite*>(place);
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        // The picture is only taken over when both nodes are sprites and the place has a real
        // texture; otherwise the node keeps its own.
        if (picture && sprite && picture->getTexture() && !picture->getTexture()->isEmpty()) {
            sprite->setTexture(picture->getTexture());
        }
        takePlaces(node, place);
    }
}

// Also 0.2 seconds, matched by the wait in _hide. It leaves the node at scale 0 but still flagged
// visible, which keeps the visible flag free to mean "not removed by the hint".
engine::ActionInterval* popOut() {
    return engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.0f)});
}

} // namespace

engine::Scene* PlayScene::createScene() {
    return createScreenScene<PlayScene, PlaySceneReader>(
        "PlaySceneReader", GameManager::getInstance().getResourcePathWithGameType("scenes/PlayScene.csb"));
}

bool PlayScene::init() {
    if (!ReachabilityScene::init()) return false;
    state = kStateNotShown;
    // Taken once; the rest of the screen reads this member rather than asking GameManager again.
    sectionData = GameManager::getInstance().getCurrentSectionData();
    return true;
}

engine::ui::WidgetCallbackHandler::ClickCallback
PlayScene::onLocateClickCallback(const std::string& callbackName) {
    return findClickHandler<PlayScene>(this, callbackName,
                                       {
                                           {"onClickRethink", &PlayScene::onClickRethink},
                                           {"onClickDecision", &PlayScene::onClickDecision},
                                           {"onClickMusic", &PlayScene::onClickMusic},
                                           {"onClickHint", &PlayScene::onClickHint},
                                           {"onClickProfile", &PlayScene::onClickProfile},
                                           {"onClickRetire", &PlayScene::onClickRetire},
                                       });
}

std::string PlayScene::screenName() const {
    auto& game = GameManager::getInstance();
    const StageManager::StageData stage = game.getCurrentStageData();
    // For volume value 1, a male character with stage id 3 and section 2 of the line situation
    // this gives "ステージ1_男性3_LINE_2".
    return UtilString::format("ステージ%d_", static_cast<int>(game.getCurrentGameType())) +
           (stage.gender == StageManager::StageData::kGenderMale ? "男性" : "女性") +
           std::to_string(stage.stageId) + "_" +
           (sectionData.type == StageManager::kSituationLine ? "LINE" : "DATE") + "_" +
           std::to_string(sectionData.sectionId);
}

void PlayScene::onEnter() {
    ReachabilityScene::onEnter();
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceOther);
    NativeManager::sendScreen(screenName());
    // A later entry must not set up again: it would append the bubbles to items a second time and
    // add a second touch listener.
    if (!isFirstEnter) return;
    isFirstEnter = false;
    setupOnFirstEnter();
}

void PlayScene::setupOnFirstEnter() {
    auto& game = GameManager::getInstance();
    const StageManager::StageData stage = game.getCurrentStageData();

    shadowLayer = engine::LayerColor::create(UtilColor::getColorForHex(0, 255));
    if (shadowLayer) {
        // Starts invisible; showAnswer fades it in and hideAnswer out.
        shadowLayer->setOpacity(0);
        if (engine::Node* container = getChildByName("container_shadow_confirm"))
            container->addChild(shadowLayer);
    }

    if (auto* bg = dynamic_cast<engine::Sprite*>(getChildByName("bg"))) {
        // The name comes from the downloaded configuration: it may only name a file below the backgrounds.
        if (engine::FileUtils::isSafeContentName(sectionData.bg)) {
            bg->setTexture("Common/images/bg/" + sectionData.bg);
        } else {
            engine::Log::error(kTag,
                               "background name \"" + sectionData.bg + "\" refused; no background shown");
            bg->setVisible(false);
        }
    }
    const char* gender = stage.gender == StageManager::StageData::kGenderFemale ? "female" : "male";
    UtilNode::setSpriteImage(
        getChildByName("frame"),
        game.getResourcePathWithGameType(std::string("images/play/frame_") + gender + ".png"));
    // The index counts from 0, so the first question reads "1問目".
    UtilNode::setText(getChildByName("label_rest"),
                      UtilString::format("%d問目", game.getCurrentSectionIndex() + 1));
    UtilNode::setSpriteImage(getChildByName("chara"), sectionData.imagePath);
    // Face to face the character is in view: the date has places of its own.
    if (sectionData.type == StageManager::kSituationDate) {
        // Has to come before the bubbles are scaled to 0 below, because it sets scales too and
        // would make them show before start.
        if (const engine::Node* places = getChildByName(kDatePlaces)) takePlaces(this, places);
    }

    engine::Node* itemsNode = getChildByName("items");
    // Bubble names count from 1 and answers from 0: "item_1" shows answers[0].
    for (size_t i = 1; i <= sectionData.answers.size(); ++i) {
        const std::string name = UtilString::format("item_%d", static_cast<int>(i));
        auto* item = dynamic_cast<engine::Sprite*>(UtilNode::child(itemsNode, name));
        if (!item) {
            engine::Log::warning(kTag, "no answer bubble \"" + name + "\" in the layout");
            continue;
        }
        appendItemLabel(item, sectionData.answers[i - 1]);
        items.push_back(item);
        item->setScale(0);
    }
    if (engine::Node* question = getChildByName("question")) appendItemLabel(question, sectionData.question);
    for (const char* name : {"answer", "confirm", "question"}) {
        if (engine::Node* node = getChildByName(name)) node->setScale(0);
    }

    showMusicState(game.isSoundEnable());
    // Asked once, at setup: without a movie ready now, the hint button stays hidden for this
    // question.
    if (!NativeManager::isReadyMovieReward()) {
        if (engine::Node* hint = getChildByName("btn_hint")) hint->setVisible(false);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    // A touch taken away (the app went to the background with a finger
    // down) drops the choice like a release outside it; otherwise the screen
    // would wait for that finger for ever.
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        if (state != kStateTouching) return;
        selectedIndex = -1;
        state = kStateChoosing;
    };
    UtilNode::events().addEventListenerWithSceneGraphPriority(listener, this);

    // The title card appears only before the first question; later ones start at once.
    if (game.getCurrentSectionIndex() != 0) {
        start();
        return;
    }
    StartLayer* card =
        StartLayer::create(stage.name, stage.age, stage.job, stage.personality, game.getCurrentSituation());
    if (!card) {
        // Without its title card the question must still begin.
        engine::Log::error(kTag, "no start card; the question starts at once");
        start();
        return;
    }
    // The question begins when the card has gone, so the state stays kStateNotShown and the
    // bubbles take no touch beneath it.
    card->setDidHide([this] { start(); });
    UtilNode::addOnTop(this, card);
}

// The leading :: in the call below is needed: without it the name would find this member instead
// of the free function in MusicSwitch.
void PlayScene::showMusicState(bool soundOn) {
    const auto& game = GameManager::getInstance();
    ::showMusicState(this, soundOn, game.getResourcePathWithGameType("images/play/btn_music_on.png"),
                     game.getResourcePathWithGameType("images/play/btn_music_off.png"));
}

void PlayScene::setHintEnabled(bool enabled) {
    if (auto* hint = dynamic_cast<engine::ui::Widget*>(getChildByName("btn_hint"))) hint->setEnabled(enabled);
}

// Replaces whatever the bubble held, so the one answer bubble can serve each new choice. In a
// bubble 300 wide and 100 high the text gets 260 to wrap in; a label lower than 44 is centred at x
// 150, a taller one sits at 155, both at y 58.
void PlayScene::appendItemLabel(engine::Node* bubble, std::string text) {
    bubble->removeAllChildren();
    const engine::Size size = bubble->getContentSize();
    engine::Label* label =
        Utility::createFukidashiLabel(text, 22, size.width - 40, UtilColor::getColorForHex(0, 255));
    if (!label) return;
    float offset = 5;
    if (label->getContentSize().height < 44) {
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        offset = 0;
    }
    label->setPosition(size.width * 0.5f + offset, size.height * 0.5f + 8);
    bubble->addChild(label);
}

// The wait runs on the scene, not on the node, so then is still called when the layout lacks the
// node and the state can't get stuck on it.
void PlayScene::_show(engine::Node* node, const Continuation& then) {
    if (node) node->runAction(popIn());
    if (then)
        runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2f), engine::CallFunc::create(then)}));
}

void PlayScene::_hide(engine::Node* node, const Continuation& then) {
    if (node) node->runAction(popOut());
    if (then)
        runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2f), engine::CallFunc::create(then)}));
}

void PlayScene::showQuestion(const Continuation& then) { _show(getChildByName("question"), then); }
void PlayScene::hideQuestion(const Continuation& then) { _hide(getChildByName("question"), then); }
void PlayScene::showConfirm(const Continuation& then) { _show(getChildByName("confirm"), then); }
void PlayScene::hideConfirm(const Continuation& then) { _hide(getChildByName("confirm"), then); }

void PlayScene::showAnswer(const Continuation& then) {
    _show(getChildByName("answer"), then);
    if (!shadowLayer) return;
    // Ends a fade that may still be running, so that two of them don't pull the opacity in
    // different directions. 180 of 255 leaves the screen behind partly visible.
    shadowLayer->stopAllActions();
    shadowLayer->runAction(engine::FadeTo::create(0.2f, 180));
}

void PlayScene::hideAnswer(const Continuation& then) {
    _hide(getChildByName("answer"), then);
    if (!shadowLayer) return;
    shadowLayer->stopAllActions();
    shadowLayer->runAction(engine::FadeOut::create(0.2f));
}

// Bubbles the hint removed are passed over and stay at scale 0. The continuation goes with the
// first visible bubble so that it runs once; with none visible it runs at once, or the state would
// never move on.
void PlayScene::showItems(const Continuation& then) {
    bool first = true;
    for (engine::Sprite* item : items) {
        if (!item->isVisible()) continue;
        _show(item, first ? then : Continuation());
        first = false;
    }
    if (first && then) then();
}

// The continuation goes with the last bubble, so an empty list would never run it. Both callers
// have bubbles here: one has a chosen answer, the other has checked for four.
void PlayScene::hideItems(const Continuation& then) {
    for (size_t i = 0; i < items.size(); ++i) _hide(items[i], i + 1 == items.size() ? then : Continuation());
}

void PlayScene::start() {
    showQuestion({});
    // Choosing opens only after the bubbles have popped in; touches, digits and buttons that need
    // kStateChoosing are refused until then.
    showItems([this] {
        if (sectionData.type == StageManager::kSituationLine) {
            if (engine::Node* chara = getChildByName("chara")) {
                // A phone that vibrates now and then. The squeeze is taken
                // from the size the layout gives the avatar, so a portrait
                // drawn large and shown small keeps its size.
                const float x = chara->getScaleX();
                const float y = chara->getScaleY();
                // One round takes 0.47 seconds. With y at 0.5 the height dips to 0.45 and returns.
                chara->runAction(engine::RepeatForever::create(engine::Sequence::create({
                    engine::DelayTime::create(0.32f),
                    engine::ScaleTo::create(0.1f, x, 0.9f * y),
                    engine::ScaleTo::create(0.05f, x, y),
                })));
            }
        }
        state = kStateChoosing;
    });
}

bool PlayScene::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 location = touch->getLocation();
    // The sparkle comes before the state check, so a touch shows it even when it chooses nothing.
    if (auto* effect = engine::ParticleSystem::create("particles/touch.plist")) {
        effect->setScale(2.0f);
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(convertToNodeSpace(location));
        addChild(effect);
    }
    // Returning false gives up this touch: its end is not reported to the listener.
    if (state != kStateChoosing) return false;
    selectedIndex = -1;
    for (size_t k = 1; k <= items.size(); ++k) {
        engine::Sprite* item = items[k - 1];
        const engine::Node* parent = item->getParent();
        // The bounding box is in the parent's coordinates, so the touch has to be converted to the
        // same space. A bubble removed by the hint has shrunk to scale 0 and so offers no area to
        // hit.
        const engine::Vec2 local = parent ? parent->convertToNodeSpace(location) : location;
        if (item->getBoundingBox().containsPoint(local)) {
            state = kStateTouching;
            // selectedIndex counts from 1, and -1 means nothing is chosen.
            selectedIndex = static_cast<int>(k);
            return true;
        }
    }
    return false;
}

void PlayScene::onTouchEnded(engine::Touch* touch) {
    // Only kStateTouching guarantees a selectedIndex that can be used as an index below.
    if (state != kStateTouching) return;
    engine::Sprite* item = items[static_cast<size_t>(selectedIndex - 1)];
    const engine::Node* parent = item->getParent();
    const engine::Vec2 location = touch->getLocation();
    // A release outside the bubble takes the choice back, so the player can slide off to change
    // their mind.
    if (!item->getBoundingBox().containsPoint(parent ? parent->convertToNodeSpace(location) : location)) {
        selectedIndex = -1;
        state = kStateChoosing;
        return;
    }
    chooseSelected();
}

// The answer selectedIndex is chosen: it shows over the shade with the
// confirm panel, whose decision button takes the focus (Enter confirms).
void PlayScene::chooseSelected() {
    playTap();
    // The focus moves before the panel is up, but an early press does nothing: onClickDecision
    // waits for kStateConfirming.
    if (auto* scope = engine::ui::FocusScope::of(this)) {
        if (engine::Node* confirm = getChildByName("confirm"))
            scope->setFocus(dynamic_cast<engine::ui::Button*>(confirm->getChildByName("btn_decision")));
    }
    if (!hintUsed) setHintEnabled(false);
    state = kStateChosen;
    if (engine::Node* answer = getChildByName("answer")) {
        appendItemLabel(answer, sectionData.answers[static_cast<size_t>(selectedIndex - 1)]);
    }
    // Two chains run side by side: question out and answer in, bubbles out and confirm panel in.
    // Only the second moves the state on, after 0.2 + 0.2 = 0.4 seconds.
    hideQuestion([this] { showAnswer({}); });
    hideItems([this] { showConfirm([this] { state = kStateConfirming; }); });
}

bool PlayScene::onKey(const engine::EventKeyboard& key) {
    if (UtilKeys::isPress(key, engine::KeyCode::Escape)) {
        // Escape goes through the button, so it follows the same rules as a click on it.
        UtilKeys::press(this, "btn_retire");
        return true;
    }
    // A held key counts once: its repeats become -1 and go to the base class with the other keys.
    const int digit = key.isRepeat() ? -1 : key.getDigit();
    if (digit < 1 || digit > 4) return ReachabilityScene::onKey(key);
    // As a touch would, only while choosing.
    if (state != kStateChoosing) return true;
    const int shown = shownAnswer(digit);
    if (shown < 1) return true;
    selectedIndex = shown;
    chooseSelected();
    return true;
}

void PlayScene::mirrorActions(std::vector<engine::ui::MirrorAction>& out, const engine::ui::MirrorNames&) {
    if (state != kStateChoosing) return;
    for (int place = 1; place <= static_cast<int>(items.size()); ++place) {
        const int shown = shownAnswer(place);
        // Places are filled without gaps, so the first empty one ends the list.
        if (shown < 1) break;
        const auto index = static_cast<size_t>(shown - 1);
        if (index >= sectionData.answers.size()) continue;
        // The action keeps the answer's number, not its place, since places change with the hint.
        // It may be called long after it was listed, so it checks state and visibility again.
        out.push_back({sectionData.answers[index], items[index], [this, shown] {
                           // As the digit key: only while choosing.
                           if (state != kStateChoosing || !items[static_cast<size_t>(shown - 1)]->isVisible())
                               return;
                           selectedIndex = shown;
                           chooseSelected();
                       }});
    }
}

std::string PlayScene::mirrorAnnouncement(const engine::ui::MirrorNames&) const {
    // A finger resting on a bubble counts as well, so the announcement doesn't vanish and return
    // with each touch.
    if (state != kStateChoosing && state != kStateTouching) return {};
    const auto* number = dynamic_cast<const engine::ui::Text*>(getChildByName("label_rest"));
    return (number ? number->getString() + "\n" : std::string()) + sectionData.question;
}

// The answer (counted from 1) of the place-th bubble that shows, from the
// top: after the hint the two left stand in new places. 0 for none.
int PlayScene::shownAnswer(int place) const {
    std::vector<std::pair<engine::Vec2, int>> shown;
    for (size_t k = 1; k <= items.size(); ++k) {
        const engine::Sprite* item = items[k - 1];
        if (item->isVisible()) shown.emplace_back(item->getPosition(), static_cast<int>(k));
    }
    // Higher y comes first, then smaller x. With bubbles 1 and 2 in the upper row and 3 and 4 in
    // the lower, places 1 to 4 are answers 1 to 4. If the hint leaves 4 on the left and 2 on the
    // right of one row, place 1 is answer 4 and place 2 is answer 2.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& l, const auto& r) {
        return l.first.y != r.first.y ? l.first.y > r.first.y : l.first.x < r.first.x;
    });
    // A negative place turns into a huge index here and fails the range check like any other bad
    // one.
    const auto index = static_cast<size_t>(place);
    return index >= 1 && index <= shown.size() ? shown[index - 1].second : 0;
}

void PlayScene::onClickDecision() {
    // The state is tested first, so a press that comes too early doesn't use up the scene change
    // guard.
    if (state != kStateConfirming || !sceneChange_.take()) return;
    playTap();
    state = kStateDecided;
    const size_t index = static_cast<size_t>(selectedIndex - 1);
    // An answer without a score counts as bad. The index stored below counts from 0: the third
    // bubble is kept as 2.
    const auto grade =
        index < sectionData.scores.size() ? sectionData.scores[index] : StageManager::kScoreBad;
    auto& game = GameManager::getInstance();
    game.setCurrentAnswer(static_cast<int32_t>(index));
    game.addCurrentScore(grade);
    engine::Director::getInstance()->replaceScene(ResultScene::createScene(grade));
}

// Plays chooseSelected backwards in the same two chains. Choosing opens again only when the
// bubbles are back, and the hint button only if the hint has not been used.
void PlayScene::onClickRethink() {
    if (state != kStateConfirming) return;
    playTap();
    state = kStateRethinking;
    hideAnswer([this] { showQuestion({}); });
    hideConfirm([this] {
        showItems([this] {
            if (!hintUsed) setHintEnabled(true);
            state = kStateChoosing;
        });
    });
}

// The dialog itself is the record: once it is no longer a child of the screen, the next question
// may be asked, with no flag to reset.
bool PlayScene::isAsking() const { return getChildByName(kAskingName) != nullptr; }

void PlayScene::ask(DialogLayer* dialog) {
    dialog->setName(kAskingName);
    UtilNode::addOnTop(this, dialog);
}

void PlayScene::onClickHint() {
    // Refused while a movie is under way or any dialog is open, so the hint and retire questions
    // never stack.
    if (state != kStateChoosing || hintUsed || movieOnItsWay_ || isAsking()) return;
    playTap();
    DialogLayer* dialog =
        DialogLayer::create(kHintQuestion, DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk);
    if (!dialog) return;
    dialog->setOnSelect([this](DialogLayer* shown, int index) {
        shown->hide({});
        // Buttons count from 0 in the order given to create: 0 is cancel, 1 is OK.
        if (index != 1) return;
        // Answered: a second press only closes the dialog.
        shown->setOnSelect({});
        // One movie until the host reports it closed, whatever dialog asks.
        if (movieOnItsWay_) return;
        movieOnItsWay_ = true;
        // Listening starts before the movie is asked for, so that even an immediate answer is
        // heard.
        listenForMovie();
        SoundManager::getInstance().stopBgm();
        NativeManager::showMovieReward();
    });
    ask(dialog);
}

void PlayScene::listenForMovie() {
    // Whichever event comes first ends the wait for both. A close without a reward therefore only
    // brings the music back, and a close after the reward is no longer heard.
    auto forgetMovie = [this] {
        movieOnItsWay_ = false;
        SoundManager::getInstance().playBgm();
        UtilNode::events().removeCustomEventListeners(HostEvents::kMovieReward);
        UtilNode::events().removeCustomEventListeners(HostEvents::kMovieClose);
    };
    hostListeners_.listen(HostEvents::kMovieReward, [this, forgetMovie](engine::EventCustom*) {
        forgetMovie();
        // Held until it runs; a screen that has left by then gets no hint.
        const engine::RefPtr<PlayScene> self(this);
        // The hint changes nodes and starts actions, so it is handed to the scheduler instead of
        // running inside the event.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([self] {
            if (self->isRunning()) self->openHint();
        });
    });
    hostListeners_.listen(HostEvents::kMovieClose, [forgetMovie](engine::EventCustom*) { forgetMovie(); });
}

void PlayScene::openHint() {
    hintUsed = true;
    // Blocks choosing until the bubbles are back in their new places.
    state = kStateHint;
    setHintEnabled(false);
    if (items.size() != 4 || sectionData.scores.size() != 4) {
        engine::Log::error(kTag, "the hint needs four answers; none removed");
        showItems([this] { state = kStateChoosing; });
        return;
    }
    // p1 and p2 lie halfway between the upper and lower bubble of the left and right columns. With
    // bubble 1 at y 400 and bubble 3 at y 200, p1 has y 200 + 200 * 0.5 = 300.
    const engine::Vec2 p1(items[0]->getPositionX(),
                          items[2]->getPositionY() +
                              (items[0]->getPositionY() - items[2]->getPositionY()) * 0.5f);
    const engine::Vec2 p2(items[1]->getPositionX(),
                          items[3]->getPositionY() +
                              (items[1]->getPositionY() - items[3]->getPositionY()) * 0.5f);
    hideItems([this, p1, p2] {
        // Drawn from the engine's shared engine, which every platform has
        // (a browser's library has no named random device, and throws).
        std::vector<size_t> order{0, 1, 2, 3};
        auto& random = engine::Random::getInstance();
        // Shuffles the order, which decides both which wrong answers go and which survivor stands
        // where.
        for (size_t i = 1; i < order.size(); ++i)
            std::swap(order[i], order[static_cast<size_t>(random.nextIndex(i + 1))]);
        int removed = 0;
        // k moves on only past a good answer, because erasing brings the next one to k. With order
        // 2, 0, 3, 1 and answer 0 good, 2 goes, 0 is passed, 3 goes, and 0 and 1 remain for p1 and
        // p2.
        for (size_t k = 0; k < order.size() && removed < 2;) {
            if (sectionData.scores[order[k]] == StageManager::kScoreGood) {
                ++k;
                continue;
            }
            // Invisibility is the lasting mark of removal; showItems and shownAnswer both go by
            // it.
            items[order[k]]->setVisible(false);
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
            ++removed;
        }
        // With three or more good answers fewer than two can go; the bubbles left then keep their
        // own places.
        if (order.size() == 2) {
            items[order[0]]->setPosition(p1);
            items[order[1]]->setPosition(p2);
        }
        showItems([this] { state = kStateChoosing; });
    });
}

void PlayScene::onClickRetire() {
    // Refused during animations and after a decision, when a scene change may already be under
    // way.
    if ((state != kStateChoosing && state != kStateConfirming) || isAsking()) return;
    playTap();
    DialogLayer* dialog =
        DialogLayer::create(kRetireQuestion, DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk);
    if (!dialog) return;
    dialog->setOnSelect([this](DialogLayer* shown, int index) {
        // Cancel leaves the guard untouched, so the play can go on and change scenes later.
        if (index != 1) {
            shown->hide({});
            return;
        }
        if (!sceneChange_.take()) return;
        // The play is over: a movie reward arriving from now on has no question to serve.
        hostListeners_.forget();
        // Results and questions replace each other on the stack, so popping this scene returns to
        // the one beneath the play. The dialog is not hidden and stays up during the fade.
        engine::Director::getInstance()->popSceneWithTransition(kScreenFadeSeconds);
    });
    ask(dialog);
}

void PlayScene::onClickProfile() {
    // The card leaves state as it is, so the play continues from choosing or confirming as before.
    if (state != kStateChoosing && state != kStateConfirming) return;
    playTap();
    const StageManager::StageData stage = GameManager::getInstance().getCurrentStageData();
    ProfileLayer* card =
        ProfileLayer::create(UtilString::format("Common/images/chara/%d/chara.png", stage.charaId),
                             stage.name, stage.age, stage.job, stage.personality, stage.profile);
    UtilNode::addOnTop(this, card);
}

void PlayScene::onClickMusic() {
    playTap();
    // The flag is switched first, because showMusicState is then given the value read back from
    // GameManager. No state is checked: the music can be switched at any point of the question.
    GameManager::setSoundEnable(!GameManager::getInstance().isSoundEnable());
    showMusicState(GameManager::getInstance().isSoundEnable());
}
