/*
 * Drives a DesktopHost much as the game does, mostly by method name and signature through the
 * JavaBridge, and checks return values, callbacks, saved files and the state of the host's views.
 * The fixture builds a host on demand from a settings string, registers its methods on the shared
 * bridge and counts the callbacks that come back. Time is moved on by calling update(seconds), so
 * warm-ups and movie lengths are stepped by hand and no test waits. The bridge is a single
 * instance, so it is cleared before and after each test to keep one test's registrations out of
 * the next.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/JavaBridge.h"
#include "host/DesktopHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// A method is looked up by class, name and signature together, so registering and calling must use
// the same two class names.
const std::string kActivity = "test/HostActivity";
const std::string kReachability = "test/Reachability";

// Atomic because the host reports a watched movie from a thread of its own while the test thread
// reads the counts.
struct Counters {
    std::atomic<int> rewardSuccess{0};
    std::atomic<int> rewardClose{0};
    std::atomic<int> portalClose{0};
    // Set by the success callback alone; the thread of the close callback is not recorded.
    std::atomic<bool> successOffMainThread{false};
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders apart when several test processes
        // run at once.
        dir_ = std::filesystem::temp_directory_path() /
               ("quillmere-host-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        engine::JavaBridge::getInstance().clear();
    }
    void TearDown() override {
        // The host goes first. Its callbacks capture this, and counters_ and opened_ are declared
        // after host_, so without the reset they would be destroyed before it. The folder is
        // removed last, when no host uses it.
        host_.reset();
        engine::JavaBridge::getInstance().clear();
        std::filesystem::remove_all(dir_);
    }

    // An empty text leaves the settings at their defaults. The returned reference holds until the
    // next makeHost or TearDown, as either destroys the host.
    host::DesktopHost& makeHost(const std::string& settingsText = "") {
        host::HostSettings settings;
        settings.apply(settingsText);
        // Captured by value, because the callback runs long after this local is gone.
        const auto mainThread = std::this_thread::get_id();
        host::GameCallbacks callbacks;
        callbacks.movieRewardSuccess = [this, mainThread] {
            if (std::this_thread::get_id() != mainThread) counters_.successOffMainThread = true;
            ++counters_.rewardSuccess;
        };
        callbacks.movieRewardClose = [this] { ++counters_.rewardClose; };
        callbacks.rakutenPortalClose = [this] { ++counters_.portalClose; };
        // The answer shows up in the log entry of setupRectangle, which the event log test reads.
        callbacks.useOtherRectangleId = [] { return true; };
        // The new host is built before the assignment destroys the old one. At 640 x 1136 a host
        // unit is two frame pixels.
        host_ = std::make_unique<host::DesktopHost>(settings, callbacks, dir_.string() + "/",
                                                    host::FrameSize{640, 1136});
        // Records the address, so that openURL starts no browser during a test.
        host_->setUrlOpener([this](const std::string& url) { opened_.push_back(url); });
        host_->registerMethods(engine::JavaBridge::getInstance(), kActivity, kReachability);
        return *host_;
    }

    // The signature is in JNI form: "(IF)V" takes an int and a float and returns nothing, so the
    // arguments must be given as those types, such as {2, 20.0f}. Dereference the result only for
    // a registered method that returns a value.
    std::optional<engine::JavaValue> call(const std::string& name, const std::string& signature,
                                          const std::vector<engine::JavaValue>& args = {}) {
        return engine::JavaBridge::getInstance().callStaticMethod(kActivity, name, signature, args);
    }

    std::filesystem::path dir_;
    std::unique_ptr<host::DesktopHost> host_;
    Counters counters_;
    std::vector<std::string> opened_;
};

TEST_F(DesktopHostTest, SettingsSwitchMethodsOffAndTuneTimings) {
    host::HostSettings settings;
    // Semicolons part the entries and commas the names in "off", where a space after the comma
    // does no harm. The unknown key "bogus" is passed over and the entry after it is still read.
    settings.apply(
        "off=showInterstitial, checkUnclaimeCount;movie_seconds=2.5;unclaimed=7;bogus=1;movie_warmup=-3");
    EXPECT_FALSE(settings.offers("showInterstitial"));
    EXPECT_FALSE(settings.offers("checkUnclaimeCount"));
    EXPECT_TRUE(settings.offers("showBanner"));
    EXPECT_DOUBLE_EQ(settings.movieSeconds, 2.5);
    EXPECT_EQ(settings.unclaimedCount, 7);
    EXPECT_DOUBLE_EQ(settings.movieWarmupSeconds, 2.0); // a negative time is refused
}

TEST_F(DesktopHostTest, SwitchedOffMethodsAreNotRegistered) {
    makeHost("off=checkUnclaimeCount,checkNetwork");
    auto& bridge = engine::JavaBridge::getInstance();
    EXPECT_FALSE(bridge.hasStaticMethod(kActivity, "checkUnclaimeCount", "()I"));
    // checkNetwork belongs to the other class, so one "off" list reaches the methods of both.
    EXPECT_FALSE(bridge.hasStaticMethod(kReachability, "checkNetwork", "()V"));
    EXPECT_TRUE(bridge.hasStaticMethod(kActivity, "showRectangle", "(IF)V"));
    EXPECT_TRUE(bridge.hasStaticMethod(kActivity, "shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V"));
}

// The host registers every method of the shared table under its class, the
// game's calls find them by the same name and signature, and switching one
// off takes that one away alone.
TEST_F(DesktopHostTest, EveryMethodOfTheTableIsRegisteredUnderItsClassUnlessSwitchedOff) {
    auto& bridge = engine::JavaBridge::getInstance();
    const auto registered = [&bridge](const engine::HostMethod& method) {
        const bool activity = method.owner == engine::HostMethod::Owner::Activity;
        return bridge.hasStaticMethod(activity ? kActivity : kReachability, method.name, method.signature);
    };
    for (const engine::HostMethod& off : engine::HostMethods::kAll) {
        SCOPED_TRACE(off.name);
        // Without this the previous pass's registrations would remain, and the method now switched
        // off would still be found.
        bridge.clear();
        makeHost(std::string("off=") + off.name);
        // The expectation goes by name alone, compared as text: entries sharing a name would have
        // to vanish together.
        for (const engine::HostMethod& method : engine::HostMethods::kAll)
            EXPECT_EQ(registered(method), std::string(method.name) != off.name) << method.name;
    }
}

TEST_F(DesktopHostTest, RectanglesAndBannerTakeTurnsByPlace) {
    auto& host = makeHost();
    call("showBanner", "()V");
    call("hideBanner", "()V");
    // The first argument is the place, which identifies the rectangle, and the second the distance
    // of its bottom edge from the frame's bottom in pixels.
    call("showRectangle", "(IF)V", {2, 20.0f});
    call("showRectangle", "(IF)V", {1, 400.0f});
    EXPECT_FALSE(host.isBannerShown());
    ASSERT_EQ(host.rectangles().size(), 2u);
    EXPECT_FLOAT_EQ(host.rectangles().at(1), 400.0f);

    call("hideRectangle", "(I)V", {2});
    call("showBanner", "()V");
    EXPECT_EQ(host.rectangles().count(2), 0u);
    EXPECT_TRUE(host.isBannerShown());

    host.setFrameSize(640, 1136);
    // The panel is 300 units wide, so 600 px at two pixels a unit, and with 20 px left below it
    // ends at 1116.
    const host::FrameRect panel = host.rectangleRect(20);
    EXPECT_FLOAT_EQ(panel.width, 600);
    EXPECT_FLOAT_EQ(panel.y + panel.height, 1136 - 20);
}

// A wheel turned over a host view stays with the view (and counts as no click).
TEST_F(DesktopHostTest, TheWheelStaysWithTheViewItTurnsOver) {
    auto& host = makeHost("movie_warmup=0");
    host.setFrameSize(640, 1136);
    // Nothing is shown yet, so the wheel goes on to the game. The banner will fill y 1036 to 1136,
    // which holds 1100 but not 800.
    EXPECT_FALSE(host.overlayWheel(320, 1100));
    call("showBanner", "()V");
    EXPECT_TRUE(host.overlayWheel(320, 1100));
    EXPECT_FALSE(host.overlayWheel(320, 800));
    // Its 500 px end 20 px above the bottom, so it spans y 616 to 1116: 800 lies inside and 300
    // above it. The movie later covers 300 as well.
    call("showRectangle", "(IF)V", {4, 20.0f});
    EXPECT_TRUE(host.overlayWheel(320, 800));
    EXPECT_FALSE(host.overlayWheel(320, 300));
    call("showMovieReward", "()V");
    EXPECT_TRUE(host.overlayWheel(320, 300));
    EXPECT_TRUE(host.log().entriesOf("adClick").empty());
}

TEST_F(DesktopHostTest, MovieWatchedToEndReportsSuccessThenCloseFromAHostThread) {
    auto& host = makeHost("movie_warmup=1;movie_seconds=3");
    // std::get throws if the method answered with a type other than bool, which fails the test.
    EXPECT_EQ(std::get<bool>(*call("isReadyMovieReward", "()Z")), false);
    host.update(1.0);
    EXPECT_EQ(std::get<bool>(*call("isReadyMovieReward", "()Z")), true);

    call("showMovieReward", "()V");
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::Movie);
    EXPECT_TRUE(host.touchBegan(10, 10)); // a full-screen view takes every touch
    // 2.9 of the 3 seconds have gone, so nothing may be reported yet. The next 0.2 carry the movie
    // past its end.
    host.update(2.9);
    EXPECT_EQ(counters_.rewardSuccess, 0);
    host.update(0.2);
    host.update(0.0); // joins the reporting thread
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::None);
    EXPECT_EQ(counters_.rewardSuccess, 1);
    EXPECT_EQ(counters_.rewardClose, 1);
    EXPECT_TRUE(counters_.successOffMainThread);
    EXPECT_FALSE(host.isReadyMovieReward()); // warming up again
}

TEST_F(DesktopHostTest, MovieClosedEarlySendsOnlyClose) {
    auto& host = makeHost("movie_warmup=0");
    host.showMovieReward();
    host.update(0.5);
    const host::FrameRect close = host.closeButtonRect();
    host.touchBegan(close.x + 1, close.y + 1);
    host.touchEnded(close.x + 1, close.y + 1);
    // As above, the report may come from another thread, so the counts are read only after a
    // further update.
    host.update(0);
    EXPECT_EQ(counters_.rewardSuccess, 0);
    EXPECT_EQ(counters_.rewardClose, 1);
}

TEST_F(DesktopHostTest, CloseButtonActsOnlyWhenPressedAndReleasedOnIt) {
    auto& host = makeHost();
    host.openRakutenPortal();
    const host::FrameRect close = host.closeButtonRect();
    // The point (5, 600) is off the button. The three tries are pressed outside and released on
    // it, pressed on it and released outside, and both on it, and the last alone closes the view.
    host.touchBegan(5, 600);
    host.touchEnded(close.x + 1, close.y + 1);
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::Portal);
    host.touchBegan(close.x + 1, close.y + 1);
    host.touchEnded(5, 600);
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::Portal);
    host.touchBegan(close.x + 1, close.y + 1);
    // Released one pixel away from the press: both points need only lie on the button, not
    // coincide.
    host.touchEnded(close.x + 2, close.y + 2);
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::None);
    EXPECT_EQ(counters_.portalClose, 1);
}

// A full-screen view covers the game: it takes every key, and Escape
// closes it as its close button does.
TEST_F(DesktopHostTest, AFullScreenViewTakesTheKeysAndEscapeClosesIt) {
    auto& host = makeHost();
    // With no full-screen view open, even Escape is left to the game.
    EXPECT_FALSE(host.overlayKey(engine::EventKeyboard(engine::KeyCode::Escape)));
    host.openRakutenPortal();
    EXPECT_TRUE(host.overlayKey(engine::EventKeyboard(engine::KeyCode::Enter)));
    // The last argument marks the key as a repeat. It is still taken from the game, though it
    // leaves the portal open.
    EXPECT_TRUE(host.overlayKey(engine::EventKeyboard(engine::KeyCode::Escape, {}, true)));
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::Portal) << "a held Escape closes nothing";
    EXPECT_TRUE(host.overlayKey(engine::EventKeyboard(engine::KeyCode::Escape)));
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::None);
    EXPECT_EQ(counters_.portalClose, 1);
    EXPECT_FALSE(host.overlayKey(engine::EventKeyboard(engine::KeyCode::Tab)));
}

TEST_F(DesktopHostTest, InterstitialIsReadyAfterItsWarmUpEveryTime) {
    auto& host = makeHost("interstitial_warmup=0.5");
    EXPECT_FALSE(host.canShowInterstitial());
    // Reaches the warm-up exactly, which is enough; 0.5 has an exact binary form, so no rounding
    // blurs the limit.
    host.update(0.5);
    EXPECT_TRUE(std::get<bool>(*call("canShowInterstitial", "()Z")));
    call("showInterstitial", "()V");
    EXPECT_EQ(host.fullScreenView(), host::FullScreenView::Interstitial);
    // Closing starts the warm-up afresh, so a second interstitial needs another 0.5 seconds.
    host.closeFullScreenView();
    EXPECT_FALSE(host.canShowInterstitial());
    host.update(0.5);
    EXPECT_TRUE(host.canShowInterstitial());
}

TEST_F(DesktopHostTest, ShareWritesTextAndImageToTheOutbox) {
    auto& host = makeHost();
    const auto image = dir_ / "screenshot.png";
    // Not a real picture, so the share has to copy the file as it is. The temporary stream closes
    // at the end of the statement, which puts the bytes on disk before the call.
    std::ofstream(image) << "png-bytes";
    call("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("80点でした %s"), image.string()});
    std::ifstream text(dir_ / "outbox" / "share-1.txt");
    std::string line;
    std::getline(text, line);
    // The "%s" must arrive unchanged: the text is data, not a format string.
    EXPECT_EQ(line, "80点でした %s");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "outbox" / "share-1.png"));
    EXPECT_FALSE(host.toast().empty());
    host.update(2.1);
    EXPECT_TRUE(host.toast().empty());
}

// A share that cannot reach the outbox (a file stands where its folder
// goes, or the picture cannot be copied) says nothing of having shared.
TEST_F(DesktopHostTest, AShareThatCannotBeSavedShowsNoToast) {
    const auto image = dir_ / "screenshot.png";
    std::ofstream(image) << "png-bytes";
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    // The first block keeps the outbox folder from being made. The second leaves a folder, not
    // empty, under the name the picture's copy needs.
    const std::vector<Case> cases = {
        {"a file where the outbox goes", [this] { std::ofstream(dir_ / "outbox") << "not a folder"; }},
        {"a folder where the picture goes",
         [this] { std::filesystem::create_directories(dir_ / "outbox" / "share-1.png" / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's block; on the first pass there is nothing to remove,
        // which is no error.
        std::filesystem::remove_all(dir_ / "outbox");
        c.block();
        // A new host starts counting shares at one again, so the picture's name is share-1.png in
        // both cases.
        auto& host = makeHost();
        call("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;)V",
             {std::string("80点でした"), image.string()});
        // The attempt is counted and logged all the same; only the toast depends on the saving.
        EXPECT_EQ(host.shareCount(), 1);
        EXPECT_EQ(host.log().entriesOf("shareTwitter").size(), 1u);
        EXPECT_TRUE(host.toast().empty());
    }
}

TEST_F(DesktopHostTest, EventLogHoldsOneJsonLinePerCall) {
    auto& host = makeHost("unclaimed=4");
    call("sendScreen", "(Ljava/lang/String;)V", {std::string("stage_select \"1\"")});
    call("sendRetention", "(Ljava/lang/String;)V", {std::string("clear1")});
    EXPECT_EQ(std::get<int>(*call("checkUnclaimeCount", "()I")), 4);
    call("openURL", "(Ljava/lang/String;)V", {std::string("https://quillmere.example/")});
    call("setupRectangle", "(I)V", {6});
    ASSERT_EQ(opened_.size(), 1u);

    // Read while the host is still alive, so each entry must have reached the file by the time its
    // call returned.
    std::ifstream file(dir_ / "host-log.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // Five calls, five lines: the query checkUnclaimeCount is logged too, which makes
    // setupRectangle the entry at index 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"event":"sendScreen","name":"stage_select \"1\""})");
    EXPECT_EQ(lines[4], R"({"event":"setupRectangle","argument":"6","useOtherRectangleId":"true"})");
    EXPECT_EQ(host.log().entriesOf("sendRetention").at(0).field("name"), "clear1");
}

} // namespace
