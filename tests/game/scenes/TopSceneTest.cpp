/*
 * Drives the top screen through a simulated host and checks what it draws, plays and asks of that
 * host. Tests first set the stored scores, flags or configuration, then show the scene, tap nodes
 * by path and advance time in small steps. Results are read from node texts, the audio play
 * history and the host's call log. Game, audio and configuration objects are singletons, so the
 * fixture prepares them before each test body. Time steps matter: several effects must be absent
 * just before a delay ends and present just after it.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using Kind = engine::AudioEngine::PlayRecord::Kind;

// Five stages in the first date volume, two in the second friend volume.
const char* const kStages = R"({
  "data_date_1": [{"stageId": 1}, {"stageId": 2}, {"stageId": 3}, {"stageId": 4}, {"stageId": 5}],
  "data_friend_2": [{"stageId": 1}, {"stageId": 2}]
})";

class TopSceneTest : public ::testing::Test {
protected:
    // The stage file is written before any scene is built, because the heart totals depend on its
    // stage counts. The play history is cleared last, so sounds played during setup are not
    // counted by a test.
    explicit TopSceneTest(const std::string& hostSettings = "movie_warmup=0;movie_seconds=3;unclaimed=3")
        : game_(hostSettings) {
        game_.writeStageFile(kStages);
        SoundManager::getInstance().initialize();
        audio().stopBackgroundMusic();
        audio().clearPlayHistory();
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
    // Both the kind and the exact file name must match; each comparison adds 0 or 1 to the count.
    static int played(Kind kind, const std::string& file) {
        int count = 0;
        for (const auto& record : audio().getPlayHistory())
            count += record.kind == kind && record.file == file;
        return count;
    }
    // A missing node, or one that is not a text, gives a marker containing the path, so a failed
    // comparison names the node instead of crashing on null.
    std::string textAt(const std::string& path) {
        auto* text = dynamic_cast<engine::ui::Text*>(game_.findNode(path));
        return text ? text->getString() : "<missing " + path + ">";
    }
    size_t hostCalls(const std::string& event) { return game_.host().log().entriesOf(event).size(); }
    void showTop() { game_.runScene(TopScene::createScene()); }

    GameHarness game_;
};

// Each stage has two situations, so five stages give 10 possible hearts and two give 4. In the
// first volume 70 and 100 count but 69 does not, giving 2/10; with the friend volume's 85 the
// total is 3/14. A volume without stages shows 0/0.
TEST_F(TopSceneTest, HeartsCountScoresOfSeventyOrMorePerVolumeAndInAll) {
    auto& stages = StageManager::getInstance();
    stages.setStageScore(StageManager::kDate1, 1, StageManager::kSituationLine, 70);
    stages.setStageScore(StageManager::kDate1, 1, StageManager::kSituationDate, 100);
    stages.setStageScore(StageManager::kDate1, 2, StageManager::kSituationLine, 69);
    stages.setStageScore(StageManager::kFriend2, 2, StageManager::kSituationDate, 85);
    showTop();

    EXPECT_EQ(textAt("list/btn_1/label_heart"), "2/10");
    EXPECT_EQ(textAt("list/btn_2/label_heart"), "0/0");
    EXPECT_EQ(textAt("list/btn_5/label_heart"), "1/4");
    EXPECT_EQ(textAt("frame_heart/label_heart"), "3/14");
}

TEST_F(TopSceneTest, MusicFollowsTheStoredFlagAndTheSwitchTapsOnlyWhenTurningOff) {
    GameManager::setSoundEnable(false);
    showTop();
    EXPECT_EQ(played(Kind::Music, "bgm.mp3"), 0);

    ASSERT_TRUE(game_.tapNode("btn_music"));
    EXPECT_TRUE(GameManager::getInstance().isSoundEnable());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(played(Kind::Effect, "tap.mp3"), 0);

    ASSERT_TRUE(game_.tapNode("btn_music"));
    EXPECT_FALSE(GameManager::getInstance().isSoundEnable());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // The count runs over the whole test, so 1 here belongs to the second press alone.
    EXPECT_EQ(played(Kind::Effect, "tap.mp3"), 1);
}

TEST_F(TopSceneTest, EnteringHidesOtherRectanglesChecksTheNetworkAndShowsTheBadge) {
    showTop();
    const auto hides = game_.host().log().entriesOf("hideRectangle");
    ASSERT_FALSE(hides.empty());
    EXPECT_EQ(hides[0].field("place"), "6");
    EXPECT_TRUE(game_.host().isBannerShown());
    EXPECT_EQ(hostCalls("checkNetwork"), 1u);
    EXPECT_EQ(textAt("btn_rakuten/badge/text"), "3");
    // Visibility here is the node's own flag: the badge reports visible although its parent button
    // is hidden.
    EXPECT_TRUE(game_.findNode("btn_rakuten/badge")->isVisible());
    EXPECT_FALSE(game_.findNode("btn_rakuten")->isVisible()); // no configuration: portal off
}

// The settings passed here replace the fixture's default string entirely, so its movie and
// unclaimed values do not apply in this test.
class TopSceneWithoutUnclaimedCount : public TopSceneTest {
protected:
    TopSceneWithoutUnclaimedCount() : TopSceneTest("off=checkUnclaimeCount") {}
};

TEST_F(TopSceneWithoutUnclaimedCount, HostThatCannotCountHidesTheBadge) {
    AppInfo::getInstance().useRakuten = true;
    showTop();
    // A count of -1 means the host gave no number; it hides only the badge and leaves the button
    // usable.
    EXPECT_EQ(GameManager::getInstance().getUnclaimeCount(), -1);
    EXPECT_FALSE(game_.findNode("btn_rakuten/badge")->isVisible());
    EXPECT_TRUE(game_.findNode("btn_rakuten")->isVisible());
}

// A host without a portal (a page without advertising): the button the
// configuration switches on would open nothing, so it is not shown.
class TopSceneWithoutPortal : public TopSceneTest {
protected:
    TopSceneWithoutPortal() : TopSceneTest("off=openRakutenPortal") {}
};

TEST_F(TopSceneWithoutPortal, PortalSwitchedOnIsHiddenWhenTheHostHasNone) {
    AppInfo::getInstance().useRakuten = true;
    showTop();
    EXPECT_FALSE(game_.findNode("btn_rakuten")->isVisible());
}

TEST_F(TopSceneTest, VolumeButtonStartsThatVolumeOnceThroughAFade) {
    showTop();
    ASSERT_TRUE(game_.tapNode("list/btn_5"));
    EXPECT_EQ(GameManager::getInstance().getCurrentGameType(), StageManager::kFriend2);
    // A second press finds the start taken and leaves the volume alone: the
    // stage select screen on its way is drawn for the first one.
    ASSERT_TRUE(game_.tapNode("list/btn_1"));
    EXPECT_EQ(GameManager::getInstance().getCurrentGameType(), StageManager::kFriend2);
    EXPECT_EQ(played(Kind::Effect, "play_tap.mp3"), 1);
    // A frame of zero length is enough to begin the transition; the following 0.6 seconds outlast
    // the fade, after which the top screen is no longer in the running scene.
    game_.advance(0.0);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    game_.advance(0.6);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_EQ(game_.findNode("TopScene"), nullptr);
}

TEST_F(TopSceneTest, ReviewOpensTheSharedLinkWithATap) {
    AppInfo::getInstance().shareLink = "https://quillmere.example/app";
    showTop();
    ASSERT_TRUE(game_.tapNode("btn_review"));
    const auto opened = game_.host().log().entriesOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].field("url"), "https://quillmere.example/app");
    EXPECT_EQ(played(Kind::Effect, "tap.mp3"), 1);
}

TEST_F(TopSceneTest, PortalWithoutAMovieOpensAtOnceAndRefreshesTheBadgeAfterClosing) {
    game_.host().update(-1.0); // keep the movie warming up: not ready
    AppInfo::getInstance().useRakuten = true;
    showTop();
    // The fixture's warm-up is zero, so the host's time is set back again once the scene is up.
    // With a movie ready, the tap would start it instead of opening the portal.
    game_.host().update(-10.0);
    ASSERT_FALSE(game_.host().isReadyMovieReward());
    ASSERT_TRUE(game_.tapNode("btn_rakuten"));
    EXPECT_EQ(game_.host().fullScreenView(), host::FullScreenView::Portal);

    // Entering the screen may already have asked for the count, so only the increase matters. The
    // refresh has to fall between 0.4 and 0.6 seconds after closing.
    const size_t countsBefore = hostCalls("checkUnclaimeCount");
    game_.host().closeFullScreenView();
    game_.play(0.4);
    EXPECT_EQ(hostCalls("checkUnclaimeCount"), countsBefore);
    game_.play(0.2);
    EXPECT_EQ(hostCalls("checkUnclaimeCount"), countsBefore + 1);
}

TEST_F(TopSceneTest, MovieWatchedToTheEndOpensThePortalHalfASecondLater) {
    AppInfo::getInstance().useRakuten = true;
    showTop();
    ASSERT_TRUE(game_.tapNode("btn_rakuten"));
    EXPECT_EQ(game_.host().fullScreenView(), host::FullScreenView::Movie);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // The movie ends; the host reports from its own thread, and the report
    // reaches the game through the main-thread queue on the next frame.
    game_.host().update(3.0);
    game_.host().update(0.0);
    game_.advance(0.0);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(hostCalls("openRakutenPortal"), 0u);
    game_.play(0.55);
    EXPECT_EQ(hostCalls("openRakutenPortal"), 1u);
    EXPECT_EQ(game_.host().fullScreenView(), host::FullScreenView::Portal);
}

TEST_F(TopSceneTest, MovieClosedEarlyResumesMusicAndNeverOpensThePortal) {
    AppInfo::getInstance().useRakuten = true;
    showTop();
    ASSERT_TRUE(game_.tapNode("btn_rakuten"));
    game_.play(1.0);
    game_.host().closeFullScreenView();
    game_.play(0.0);
    // This waits well past the half-second delay that follows a completed movie, so a portal
    // wrongly scheduled by the early close would show up in the log.
    game_.play(1.0);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(hostCalls("openRakutenPortal"), 0u);
}

TEST_F(TopSceneTest, ALateRewardNeverReachesATopScreenThatIsGone) {
    AppInfo::getInstance().useRakuten = true;
    showTop();
    ASSERT_TRUE(game_.tapNode("btn_rakuten"));
    game_.host().closeFullScreenView(); // closed early: the reward listener stays
    game_.play(0.1);

    game_.runScene(engine::Scene::create()); // the top screen goes away
    game_.play(0.1);
    // The reward event is sent by hand after the scene has been replaced. Anything still listening
    // for the old screen would open the portal within the second played next.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("did_adg_reward");
    game_.play(1.0);
    EXPECT_EQ(hostCalls("openRakutenPortal"), 0u);
}

TEST_F(TopSceneTest, ClickNamesMatchExactlyAndOnlyOnTheirOwnScreen) {
    showTop();
    auto* top = dynamic_cast<TopScene*>(game_.findNode("TopScene"));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->onLocateClickCallback("onClickInfo"));
    EXPECT_FALSE(top->onLocateClickCallback("onclickinfo"));
    // This name differs from the accepted one by more than letter case, and the top screen must
    // report it as not found.
    EXPECT_FALSE(top->onLocateClickCallback("onClickLine"));
}

TEST_F(TopSceneTest, EveryEnteringChecksTheNetworkOnceAcrossPushAndPop) {
    showTop();
    auto* director = engine::Director::getInstance();
    director->pushScene(TopScene::createScene());
    game_.advance(0.1);
    director->popScene();
    game_.advance(0.1);
    // The three checks come from the first showing, the pushed scene, and the first scene entering
    // again after the pop.
    EXPECT_EQ(hostCalls("checkNetwork"), 3u);
}

TEST_F(TopSceneTest, AMissingLayoutGivesAnEmptyScene) {
    GameManager::getInstance().setGameType(static_cast<StageManager::kGameType>(4));
    // With only an empty search path the layout cannot be found; creation must still return a
    // scene, without children, rather than null.
    engine::FileUtils::getInstance().setSearchPaths({""});
    engine::Scene* scene = TopScene::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
