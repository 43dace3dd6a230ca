/*
 * Runs the title screen, from its first entry to the fade into stage selection. The first entry
 * fills in the heart counts and unlocks the volume buttons, while every entry refreshes the portal
 * badge. A volume button stores its game type and then goes through onClickStart, which holds
 * sceneChange_ while the picture packs are requested, so one change runs at a time. The portal
 * button opens the portal at once or shows a movie first, and the host's events then carry the
 * flow on through hostListeners_.
 */
#include "game/scenes/TopScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/app/ResourcePacks.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/AppInfo.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/native/HostEvents.h"
#include "game/native/NativeManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/MusicSwitch.h"
#include "game/scenes/SceneBuilder.h"
#include "game/scenes/StageSelectScene.h"
#include "game/util/Localize.h"
#include "game/util/TextResourceKeys.h"
#include "game/util/UtilNode.h"
#include "game/util/UtilString.h"

namespace {

constexpr const char* kLayoutFile = "Common/scenes/TopScene.csb";
const char* const kMusicOn = "Common/images/top/btn_music_on.png";
const char* const kMusicOff = "Common/images/top/btn_music_off.png";
constexpr const char* kTag = "TopScene";
// The pictures every volume's screens share (the characters) and the full font.
constexpr const char* kSharedPack = "shared";

// Earned hearts come first, then the possible ones: 12 of 40 reads "12/40".
std::string heartText(const StageManager::HeartCount& hearts) {
    return UtilString::format("%d/%d", hearts.earned, hearts.possible);
}

} // namespace

engine::Scene* TopScene::createScene() {
    return createScreenScene<TopScene, TopSceneReader>("TopSceneReader", kLayoutFile);
}

void TopScene::preloadPictures() { engine::LayoutLoader::getInstance().preloadPictures(kLayoutFile); }

// When the base class fails, neither the music nor the prefetch is started.
bool TopScene::init() {
    if (!ReachabilityScene::init()) return false;
    SoundManager::getInstance().playBgm();
    // What every volume needs, while the player looks at this screen.
    engine::ResourcePacks::prefetch({kSharedPack});
    return true;
}

// Runs again whenever the screen is entered, so the one-time work sits behind isFirstEnter and
// only the rectangle and the badge are dealt with each time.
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
    // Until this is set, startVolume and onClickStart both return without doing anything.
    isStartEnable = true;

    auto& stages = StageManager::getInstance();
    StageManager::HeartCount total;
    engine::Node* list = getChildByName("list");
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        const StageManager::HeartCount hearts =
            stages.countHearts(static_cast<StageManager::kGameType>(volume));
        // Game types count from 0 but the buttons from 1, so volume 0 fills "btn_1". A missing
        // list, button or label passes through as null and only its text is skipped; the hearts
        // still go into the total.
        engine::Node* button = UtilNode::child(list, "btn_" + std::to_string(volume + 1));
        UtilNode::setText(UtilNode::child(button, "label_heart"), heartText(hearts));
        total.earned += hearts.earned;
        total.possible += hearts.possible;
    }
    UtilNode::setText(UtilNode::child(getChildByName("frame_heart"), "label_heart"), heartText(total));
    // Switched off, or a host without a portal (a page without advertising):
    // no button that would open nothing.
    if (!AppInfo::getInstance().useRakuten || !NativeManager::offersRakutenPortal()) {
        if (engine::Node* portal = getChildByName("btn_rakuten")) portal->setVisible(false);
    }
}

// The leading :: is needed: inside the class, the one-argument member hides the free function of
// the same name.
void TopScene::showMusicState(bool soundOn) { ::showMusicState(this, soundOn, kMusicOn, kMusicOff); }

void TopScene::updateBadge() {
    engine::Node* portal = getChildByName("btn_rakuten");
    engine::Node* badge = portal ? portal->getChildByName("badge") : nullptr;
    auto& game = GameManager::getInstance();
    // The count is brought up to date before the badge is checked, so the manager's number is
    // refreshed even where the layout has no portal button or badge.
    game.updateUnclaimeCount();
    const int count = game.getUnclaimeCount();
    if (!badge) return;
    if (count < 1) {
        badge->setVisible(false);
        return;
    }
    UtilNode::setText(badge->getChildByName("text"), std::to_string(count));
}

engine::ui::WidgetCallbackHandler::ClickCallback
TopScene::onLocateClickCallback(const std::string& callbackName) {
    // Ties callback names to member functions. onClickStart is not among them, because startVolume
    // calls it once the game type is set.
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
    // The order matters: while starting is disabled, the short circuit leaves the guard untaken,
    // so a later press can still take it.
    if (!isStartEnable || !sceneChange_.take()) return;
    SoundManager::getInstance().playSe(SoundManager::kSePlayTap);
    // The volume's pictures and the characters' (on a page, downloaded the
    // first time) before its stage select screen uses them.
    const std::string volume =
        StageManager::getResourceDirName(GameManager::getInstance().getCurrentGameType());
    // The request may be answered after this screen has been replaced. The captured reference
    // keeps the object alive until then, so the checks in the callback can still read it.
    engine::RefPtr<TopScene> self(this);
    engine::ResourcePacks::request({volume, kSharedPack}, [self](bool ok) {
        auto* director = engine::Director::getInstance();
        // Another screen took this one's place while the packs came.
        if (!self->isRunning() || director->hasPendingScene()) return;
        if (!ok) {
            engine::Log::warning(kTag, "the volume's pictures could not be had; the top screen stays");
            // Gives the guard back so the player can press a volume again. After a success it
            // stays taken, which keeps further taps out during the fade.
            self->sceneChange_.release();
            return;
        }
        director->replaceScene(engine::TransitionFade::create(
            kScreenFadeSeconds, StageSelectScene::createScene(), engine::Color3B::black()));
    });
}

// A second press of any volume before the screen has changed changes nothing, not even the volume.
void TopScene::startVolume(StageManager::kGameType volume) {
    // onClickStart tests the same things, but only after setGameType would have run. Without this
    // line, pressing Friend2 while Date1's packs are loading would switch the current game type to
    // Friend2 under a change already begun for Date1.
    if (!isStartEnable || sceneChange_.isTaken()) return;
    GameManager::getInstance().setGameType(volume);
    onClickStart();
}

void TopScene::onClickDate1() { startVolume(StageManager::kDate1); }
void TopScene::onClickDate2() { startVolume(StageManager::kDate2); }
void TopScene::onClickDate3() { startVolume(StageManager::kDate3); }
void TopScene::onClickFriend1() { startVolume(StageManager::kFriend1); }
void TopScene::onClickFriend2() { startVolume(StageManager::kFriend2); }
void TopScene::onClickFriend3() { startVolume(StageManager::kFriend3); }

void TopScene::onClickMusic() {
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    GameManager::setSoundEnable(!GameManager::getInstance().isSoundEnable());
    // Reads the setting back instead of reusing the toggled value, so the button shows what the
    // manager really holds.
    showMusicState(GameManager::getInstance().isSoundEnable());
}

void TopScene::onClickReview() {
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    NativeManager::openURL(AppInfo::getInstance().shareLink);
}

void TopScene::onClickInfo() { engine::UrlOpener::open(Localize::getString(TextResourceKeys::kPrivacyUrl)); }

// With no movie ready, the portal opens directly. Otherwise the movie comes first and
// onMovieReward opens the portal. In both branches the listeners are registered before the native
// call, so an event sent during that call still finds them.
void TopScene::onClickRakuten() {
    if (!NativeManager::isReadyMovieReward()) {
        listenForPortalClose();
        NativeManager::openRakutenPortal();
        return;
    }
    hostListeners_.listen(HostEvents::kMovieReward, [this](engine::EventCustom*) { onMovieReward(); });
    hostListeners_.listen(HostEvents::kMovieClose, [this](engine::EventCustom*) { onMovieClose(); });
    // The music is silent during the movie; onMovieReward and onMovieClose each start it again,
    // whichever event arrives.
    SoundManager::getInstance().stopBgm();
    NativeManager::showMovieReward();
}

void TopScene::listenForPortalClose() {
    hostListeners_.listenWhileShown(this, HostEvents::kPortalClose,
                                    [this](engine::EventCustom*) { onPortalClose(); });
}

// Leaves the close listener in place, since the host reports reward and close as separate events.
// The portal follows half a second later, with its own close listener already registered.
void TopScene::onMovieReward() {
    UtilNode::events().removeCustomEventListeners(HostEvents::kMovieReward);
    SoundManager::getInstance().playBgm();
    listenForPortalClose();
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
                                            NativeManager::openRakutenPortal();
                                        })}));
}

// Closing the movie only brings the music back; the portal is opened by the reward alone.
void TopScene::onMovieClose() {
    UtilNode::events().removeCustomEventListeners(HostEvents::kMovieClose);
    SoundManager::getInstance().playBgm();
}

// Half a second after the portal closes, updateBadge asks the manager for the count again, so
// rewards gained or claimed there can show without re-entering the screen.
void TopScene::onPortalClose() {
    UtilNode::events().removeCustomEventListeners(HostEvents::kPortalClose);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { updateBadge(); })}));
}
