/*
 * Runs the game's native layer against recorders and compares the calls it makes, line by line.
 * The host activity and the FIVE host append to one vector, so a test can check the order of calls
 * across both; takeCalls empties it between steps. In the other direction, the callbacks are
 * invoked as the host would and the resulting custom events are collected from the dispatcher, the
 * movie ones after a drain of the main thread queue. Much of the state is in singletons, so SetUp
 * and TearDown reset it around each test.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/plugins/five/FiveAd.h"
#include "engine/scene/Director.h"
#include "game/app/AppInfo.h"
#include "game/native/KwFiveManager.h"
#include "game/native/NativeCallbacks.h"
#include "game/native/NativeManager.h"
#include "game/util/Localize.h"
#include "tests/engine/plugins/five/RecordingFiveAdHost.h"
#include "tests/game/fixtures/Fixtures.h"
#include "tests/game/native/RecordingHostActivity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using Place = NativeManager::RectanglePlace;

namespace {

// A recording host activity and a recording FIVE host sharing one call log,
// texts from the fixture "Localizable.strings", a 1080 x 1920 frame of the
// game's shape.
class NativeBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoots({configFixturesDir()});
        Localize::reset();
        AppInfo::getInstance().reset();
        engine::FiveAd::setHost(five);
        // A frame of the game's shape: the viewport is the whole frame.
        engine::Director::getInstance()->setDesignResolution(1080, 1920);
        engine::Director::getInstance()->setFrameSize(1080, 1920);
    }

    void TearDown() override {
        // The current slot must go before the host that made it.
        KwFiveManager::hideFIVERectangle();
        engine::FiveAd::setHost(nullptr);
        engine::Director::getInstance()->reset();
        engine::MainThreadQueue::getInstance().clear();
        AppInfo::getInstance().reset();
        Localize::reset();
        engine::FileUtils::getInstance().reset();
    }

    // The cases below show the numbers at work: 0 ends in the host's showRectangle, 1 in a FIVE
    // slot, 2 in no rectangle at all. A list of one element leaves the draw no choice, so the
    // expected calls are fixed.
    void useNetworks(std::vector<int> ordinary, std::vector<int> trap) {
        AppInfo::getInstance().rectangleAdIds = std::move(ordinary);
        AppInfo::getInstance().trapRectangleAdIds = std::move(trap);
    }

    // Hands over the lines logged since the last take. The clear is needed because the content of
    // a moved-from vector is unspecified.
    std::vector<std::string> takeCalls() {
        auto taken = std::move(calls);
        calls.clear();
        return taken;
    }

    // Declared before both recorders, so it is destroyed after them; they append to it for as long
    // as they live.
    std::vector<std::string> calls;
    std::unique_ptr<RecordingHostActivity> host = std::make_unique<RecordingHostActivity>(calls);
    std::shared_ptr<RecordingFiveAdHost> five = std::make_shared<RecordingFiveAdHost>(calls);
};

// Where a case fills both lists, they name different networks, so a draw from the wrong list shows
// up in the calls.
struct ShowCase {
    const char* name;
    Place place;
    std::vector<int> ordinary;
    std::vector<int> trap;
    std::vector<std::string> expected;
};

TEST_F(NativeBridgeTest, ShowRectangleHidesTheBannerAndServesTheDrawnNetwork) {
    // A slot of 1080 x 900 in the 1920 high frame: at the bottom its top edge is at 1920 - 900 -
    // 150 = 870, in the trap's place at 960 - 450 - 140 = 370.
    five->nextSlot = {engine::FiveAdInterface::kStateLoaded, 1080, 900};
    const std::vector<ShowCase> cases = {
        {"AdMob", NativeManager::kRectanglePlaceResult, {0}, {1}, {"hideBanner()", "showRectangle(2,20)"}},
        {"FIVE",
         NativeManager::kRectanglePlaceNext,
         {1},
         {0},
         {"hideBanner()", "hideRectangle(3)", "five create five-rect-7 1080 #1", "five load #1",
          "five add #1 0 870"}},
        {"ADG shows nothing, not even the banner",
         NativeManager::kRectanglePlaceResult,
         {2},
         {0},
         {"hideBanner()", "hideRectangle(2)"}},
        {"no configuration shows nothing", NativeManager::kRectanglePlaceFinish, {}, {}, {"hideBanner()"}},
        {"the trap place draws from the trap list",
         NativeManager::kRectanglePlaceTrap,
         {0},
         {1},
         {"hideBanner()", "hideRectangle(1)", "five create five-rect-7 1080 #1", "five load #1",
          "five add #1 0 370"}},
        {"the trap place with AdMob",
         NativeManager::kRectanglePlaceTrap,
         {1},
         {0},
         {"hideBanner()", "showRectangle(1,20)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot numbers start at 1 in a new recorder, which lets both FIVE cases expect #1.
        auto fresh = std::make_shared<RecordingFiveAdHost>(calls);
        fresh->nextSlot = five->nextSlot;
        engine::FiveAd::setHost(fresh);
        useNetworks(c.ordinary, c.trap);
        NativeManager::showRectangleBottom(c.place);
        EXPECT_THAT(takeCalls(), ElementsAreArray(c.expected));
        // Takes the slot down while its own host is still set, since the next round replaces that
        // host. The lines this logs belong to no case and are dropped.
        KwFiveManager::hideFIVERectangle();
        calls.clear();
    }
}

TEST_F(NativeBridgeTest, AtMostOneNetworkIsUpForAPlace) {
    five->nextSlot = {engine::FiveAdInterface::kStateLoaded, 600, 500};
    useNetworks({1}, {});
    NativeManager::showRectangle(NativeManager::kRectanglePlaceResult, 300.0f);
    // The second show replaces slot #1 with #2, so one slot stays live.
    NativeManager::showRectangle(NativeManager::kRectanglePlaceResult, 300.0f);
    EXPECT_EQ(five->liveSlots, 1);
    takeCalls();

    useNetworks({0}, {});
    // Changing to network 0 removes the FIVE slot before the host is asked to show. The half in
    // 300.5 checks that the argument reaches the host without rounding.
    NativeManager::showRectangle(NativeManager::kRectanglePlaceResult, 300.5f);
    EXPECT_THAT(takeCalls(),
                ElementsAre("hideBanner()", "five remove #2", "five destroy #2", "showRectangle(2,300.5)"));
    EXPECT_EQ(five->liveSlots, 0);

    useNetworks({1}, {});
    NativeManager::showRectangleBottom(NativeManager::kRectanglePlaceResult);
    takeCalls();
    // The hide reaches both sides whichever network is up: the FIVE slot goes first, then the host
    // is told to hide as well, then the banner returns.
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceResult);
    EXPECT_THAT(takeCalls(),
                ElementsAre("five remove #3", "five destroy #3", "hideRectangle(2)", "showBanner()"));
}

TEST_F(NativeBridgeTest, HidingWithNothingUpStillBringsTheBannerBack) {
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceOther);
    EXPECT_THAT(takeCalls(), ElementsAre("hideRectangle(6)", "showBanner()"));
}

// Frame and slot sizes in pixels, and the top left corner expected for the slot, with y counted
// down from the top of the frame.
struct PlacementCase {
    int frameWidth, frameHeight, slotWidth, slotHeight, place, x, y;
};

TEST_F(NativeBridgeTest, FiveRectangleIsCentredAndPlacedByPlace) {
    // x is half the frame width less half the slot width. y is frame height - slot height - 150,
    // except for the trap, which lies 140 above the centre: for 720 x 1280 and a 600 x 500 slot, x
    // = 360 - 300 = 60 and y = 1280 - 500 - 150 = 630, or 640 - 250 - 140 = 250 for the trap.
    const PlacementCase cases[] = {
        {1080, 1920, 1080, 900, NativeManager::kRectanglePlaceTrap, 0, 370},
        {1080, 1920, 1080, 900, NativeManager::kRectanglePlaceFinish, 0, 870},
        {720, 1280, 600, 500, NativeManager::kRectanglePlaceTrap, 60, 250},
        {720, 1280, 600, 500, NativeManager::kRectanglePlaceResult, 60, 630},
        // Each half is truncated on its own.
        {1081, 1921, 601, 501, NativeManager::kRectanglePlaceTrap, 240, 570},
        {1081, 1921, 601, 501, NativeManager::kRectanglePlaceNext, 240, 1270},
        // A landscape frame asks for a slot as wide as the frame is high.
        {1920, 1080, 1080, 900, NativeManager::kRectanglePlaceResult, 420, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " place " << c.place);
        // A frame of the game's own shape: the viewport is the whole frame.
        engine::Director::getInstance()->setDesignResolution(static_cast<float>(c.frameWidth),
                                                             static_cast<float>(c.frameHeight));
        engine::Director::getInstance()->setFrameSize(static_cast<float>(c.frameWidth),
                                                      static_cast<float>(c.frameHeight));
        five->nextSlot = {engine::FiveAdInterface::kStateLoaded, c.slotWidth, c.slotHeight};
        KwFiveManager::showFIVERectangle(c.place);
        const auto log = takeCalls();
        // From the second case on, the log starts with the removal of the slot before; its last
        // three lines are create, load and add. The length is asserted first because end()[-3] on
        // a shorter log would read outside the vector.
        ASSERT_GE(log.size(), 3u);
        // The width asked for is the shorter side of the frame. Only the start is compared, as the
        // slot number that follows changes from case to case.
        EXPECT_THAT(log.end()[-3],
                    testing::StartsWith("five create five-rect-7 " +
                                        std::to_string(std::min(c.frameWidth, c.frameHeight))));
        EXPECT_THAT(log.back(), testing::MatchesRegex("five add #[0-9]+ " + std::to_string(c.x) + " " +
                                                      std::to_string(c.y)));
    }
}

// In a frame of another shape than the game's, the slot is placed in the
// game's letterboxed viewport, as the other host views are, never in the bars.
TEST_F(NativeBridgeTest, FiveRectangleLiesInTheLetterboxedViewport) {
    // The scale is the smaller of the two ratios: for 844 x 390 it is 390 / 1136 = 0.3433, which
    // gives a width of 640 * 0.3433 = 219.7, cut to 219, and a left edge of (844 - 219.7) / 2 =
    // 312. In the result's place y = 390 - 182 - 150 = 58; in the trap's, 195 - 91 - 140 = -36,
    // which is held at 0.
    const PlacementCase cases[] = {
        // Landscape: a viewport of 219 x 390 from x = 312; the trap's place
        // (140 above the centre) would leave it at the top, and is held there.
        {844, 390, 219, 182, NativeManager::kRectanglePlaceResult, 312, 58},
        {844, 390, 219, 182, NativeManager::kRectanglePlaceTrap, 312, 0},
        // A tall phone: 1170 x 2076 from y = 227.
        {1170, 2532, 1170, 975, NativeManager::kRectanglePlaceFinish, 0, 227 + 951},
    };
    engine::Director::getInstance()->setDesignResolution(640, 1136);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " place " << c.place);
        engine::Director::getInstance()->setFrameSize(static_cast<float>(c.frameWidth),
                                                      static_cast<float>(c.frameHeight));
        five->nextSlot = {engine::FiveAdInterface::kStateLoaded, c.slotWidth, c.slotHeight};
        KwFiveManager::showFIVERectangle(c.place);
        const auto log = takeCalls();
        ASSERT_GE(log.size(), 3u);
        // The slot is asked for in the width of the viewport, 219 in the landscape cases, and not
        // in the frame's shorter side of 390.
        EXPECT_THAT(log.end()[-3],
                    testing::StartsWith("five create five-rect-7 " + std::to_string(c.slotWidth)));
        EXPECT_THAT(log.back(), testing::MatchesRegex("five add #[0-9]+ " + std::to_string(c.x) + " " +
                                                      std::to_string(c.y)));
    }
}

TEST_F(NativeBridgeTest, FiveSlotThatIsNotReadyIsKeptButNotShown) {
    // With this state the slot is created and loaded, yet no add follows.
    five->nextSlot = {2, 600, 500};
    KwFiveManager::showFIVERectangle(NativeManager::kRectanglePlaceResult);
    EXPECT_THAT(takeCalls(), ElementsAre("five create five-rect-7 1080 #1", "five load #1"));
    EXPECT_EQ(five->liveSlots, 1);
    KwFiveManager::hideFIVERectangle();
    // The second hide finds no slot and logs nothing. The first logs a destroy without a remove,
    // since the slot was never added.
    KwFiveManager::hideFIVERectangle();
    EXPECT_THAT(takeCalls(), ElementsAre("five destroy #1"));
    EXPECT_EQ(five->liveSlots, 0);
}

TEST_F(NativeBridgeTest, SetupRectangleInitialisesFiveBeforeTheHost) {
    NativeManager::setupRectangle(6);
    EXPECT_THAT(takeCalls(), ElementsAre("five initialize five-app-42 formats 7 live",
                                         "five enableLoading on", "setupRectangle(6)"));
}

struct HostCallCase {
    const char* expected;
    void (*call)();
};

TEST_F(NativeBridgeTest, EachOperationCallsItsHostMethodWithItsSignature) {
    const HostCallCase cases[] = {
        {"showBanner()", [] { NativeManager::showBanner(); }},
        {"hideBanner()", [] { NativeManager::hideBanner(); }},
        {"openURL(https://example.jp/app?id=1)",
         [] { NativeManager::openURL("https://example.jp/app?id=1"); }},
        {"showMovieReward()", [] { NativeManager::showMovieReward(); }},
        {"isReadyMovieReward()", [] { NativeManager::isReadyMovieReward(); }},
        {"sendScreen(ステージ選択)", [] { NativeManager::sendScreen("ステージ選択"); }},
        {"showInterstitial()", [] { NativeManager::showInterstitial(); }},
        {"canShowInterstitial()", [] { NativeManager::canShowInterstitial(); }},
        {"sendRetention(clear3)", [] { NativeManager::sendRetention("clear3"); }},
        {"sendRakutenEvent(action-1)", [] { NativeManager::sendRakutenEvent("action-1"); }},
        {"openRakutenPortal()", [] { NativeManager::openRakutenPortal(); }},
        {"checkUnclaimeCount()", [] { NativeManager::checkUnclaimeCount(); }},
        {"shareTwitter(text,/data/screenshot.png)",
         [] { NativeManager::shareTwitter("text", "/data/screenshot.png", {}); }},
    };
    for (const auto& c : cases) {
        c.call();
        // One expected element also rules out additional host calls by an operation.
        EXPECT_THAT(takeCalls(), ElementsAre(c.expected));
    }
}

TEST_F(NativeBridgeTest, HostResultsAreReturned) {
    host->movieReady = false;
    host->interstitialReady = true;
    host->unclaimedCount = 4;
    EXPECT_FALSE(NativeManager::isReadyMovieReward());
    EXPECT_TRUE(NativeManager::canShowInterstitial());
    EXPECT_EQ(NativeManager::checkUnclaimeCount(), 4);
    EXPECT_EQ(NativeManager::getLanguageCode(), "jp");

    int completions = 0;
    // The completion looks at the log while it runs, which shows that the host was called before
    // it. The count after the call shows that it ran once, before shareTwitter returned.
    NativeManager::shareTwitter("t", "p", [&] {
        EXPECT_THAT(calls, ElementsAre("isReadyMovieReward()", "canShowInterstitial()",
                                       "checkUnclaimeCount()", "shareTwitter(t,p)"));
        ++completions;
    });
    EXPECT_EQ(completions, 1);
}

TEST_F(NativeBridgeTest, MissingHostMethodsAreSkipped) {
    // The old recorder has to go first. Assigning directly would build the new one, register its
    // methods, and then destroy the old one, whose destructor clears the bridge and with it the
    // new registrations.
    host.reset();
    host = std::make_unique<RecordingHostActivity>(
        calls, std::set<std::string>{"isReadyMovieReward", "canShowInterstitial", "checkUnclaimeCount",
                                     "shareTwitter", "showBanner", "hideRectangle"});
    EXPECT_FALSE(NativeManager::isReadyMovieReward());
    EXPECT_FALSE(NativeManager::canShowInterstitial());
    // -1 keeps a missing method apart from a host that answers 0.
    EXPECT_EQ(NativeManager::checkUnclaimeCount(), -1);
    bool completed = false;
    NativeManager::shareTwitter("t", "p", [&] { completed = true; });
    EXPECT_FALSE(completed);
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceOther);
    NativeManager::showBanner();
    EXPECT_TRUE(calls.empty());
}

struct EventCase {
    const char* event;
    void (*callback)();
};

using NativeCallbacksTest = NativeBridgeTest;

TEST_F(NativeCallbacksTest, HostHappeningsBecomeCustomEvents) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> seen;
    for (const char* name : {"did_adg_reward", "did_adg_close", "RakutenPortalClose"}) {
        // name is captured by value because the loop variable is gone when the event arrives; seen
        // is captured by reference and outlives the dispatches made here.
        dispatcher->addCustomEventListener(name, [&seen, name](engine::EventCustom* event) {
            EXPECT_EQ(event->getUserData(), nullptr);
            seen.push_back(name);
        });
    }

    const EventCase atOnce[] = {
        {"did_adg_reward", NativeCallbacks::rewardSuccess},
        {"did_adg_close", NativeCallbacks::rewardClose},
        {"RakutenPortalClose", NativeCallbacks::rakutenPortalClose},
    };
    for (const auto& c : atOnce) {
        seen.clear();
        c.callback();
        EXPECT_THAT(seen, ElementsAre(c.event));
    }

    // The movie callbacks come from the host's own thread and only queue.
    seen.clear();
    std::thread hostThread([] {
        NativeCallbacks::movieRewardSuccess();
        NativeCallbacks::movieRewardClose();
        NativeCallbacks::movieRewardSuccess();
    });
    // After the join no other thread touches the queue or seen, so the checks need no lock.
    hostThread.join();
    EXPECT_TRUE(seen.empty());
    engine::MainThreadQueue::getInstance().drain();
    EXPECT_THAT(seen, ElementsAre("did_adg_reward", "did_adg_close", "did_adg_reward"));
    engine::MainThreadQueue::getInstance().drain();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NativeCallbacksTest, TheHostReadsTheOtherRectangleSwitch) {
    // False after the reset in SetUp; the change made in AppInfo shows at the next call.
    EXPECT_FALSE(NativeCallbacks::useOtherRectangleId());
    AppInfo::getInstance().useOtherRectangleId = true;
    EXPECT_TRUE(NativeCallbacks::useOtherRectangleId());
}

} // namespace
