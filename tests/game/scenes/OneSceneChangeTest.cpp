// A scene change takes effect on the next frame: two taps within one frame
// on a button that replaces, pushes or pops the scene (or on two such
// buttons) must change it once, and do the button's work once.
#include "PlayTestSupport.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppInfo.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using engine::Director;

// The table's functions are not members, so this fixture offers them public ways in: the harness,
// the screens to start from and the checks. The start helpers assert inside void functions, and a
// failed ASSERT there leaves just that helper, not the test that called it.
class OneSceneChangeTest : public PlayTest {
public:
    GameHarness& harness() { return game_; }

    // The parameterised test runs 1.0 s after its taps, well inside movie_seconds=3, so the title
    // button's row can still find the stage select screen up while the movie plays.
    OneSceneChangeTest() : PlayTest("movie_warmup=0;movie_seconds=3;interstitial_warmup=0") {}

    // Both taps before any frame runs.
    void tapTwice(const std::string& first, const std::string& second) {
        ASSERT_TRUE(game_.tapNode(first));
        ASSERT_TRUE(game_.tapNode(second));
    }
    void openStageSelect() {
        game_.runScene(StageSelectScene::createScene());
        ASSERT_TRUE(game_.tapNode("thumbnails/1"));
        game_.advance(0.5);
    }
    // The first question of stage 1's phone chat, pushed over the stage select screen.
    void openPlay() {
        openStageSelect();
        ASSERT_TRUE(game_.tapNode("section/btn_line"));
        // 0.6 s is for the push to the play screen and 6.3 s for the start card, after which the
        // question takes choices.
        game_.advance(0.6 + 6.3);
        ASSERT_NE(GameHarness::runningScreen<PlayScene>(), nullptr);
    }
    // The host calls of a kind since the taps, by one field.
    std::vector<std::string> askedSinceTaps(const std::string& event, const std::string& field) {
        // Starts at logMark_, so calls made while reaching the screen are left out. One element is
        // added per matching entry, so the size of the result is the number of calls.
        const auto& entries = game_.host().log().entries();
        std::vector<std::string> out;
        for (size_t i = logMark_; i < entries.size(); ++i) {
            if (entries[i].event == event) out.push_back(entries[i].field(field));
        }
        return out;
    }
    // A scene still in transition does not count as running, so a second change under way makes
    // this false as well as a wrong screen does.
    template <class Screen>
    static bool runs() {
        return !Director::getInstance()->isInTransition() && GameHarness::runningScreen<Screen>() != nullptr;
    }

    // Log size just before the taps; while it is 0 the whole log counts.
    size_t logMark_ = 0;
};

struct TwoTaps {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(OneSceneChangeTest&)> reach;
    const char* first;
    const char* second;
    std::function<void(OneSceneChangeTest&)> check;
};

// GoogleTest finds this by its signature and prints the row's name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const TwoTaps& taps, std::ostream* out) { *out << taps.name; }

class TwoTapsInOneFrame : public OneSceneChangeTest, public ::testing::WithParamInterface<TwoTaps> {};

TEST_P(TwoTapsInOneFrame, ChangeTheSceneOnce) {
    const TwoTaps& c = GetParam();
    c.reach(*this);
    // Taken after reach and before the taps, because opening the start screen may call the host
    // too.
    logMark_ = game_.host().log().entries().size();
    tapTwice(c.first, c.second);
    game_.advance(1.0);
    c.check(*this);
}

GameManager& game() { return GameManager::getInstance(); }
Director& director() { return *Director::getInstance(); }

const TwoTaps kTwoTaps[] = {
    {"TwoVolumesOnTheTopScreen", [](OneSceneChangeTest& t) { t.harness().runScene(TopScene::createScene()); },
     "list/btn_1", "list/btn_4",
     [](OneSceneChangeTest&) {
         EXPECT_TRUE(OneSceneChangeTest::runs<StageSelectScene>());
         // The second tap is on another volume's button; had its handler run, the game type would
         // no longer be the first one's.
         EXPECT_EQ(game().getCurrentGameType(), StageManager::kDate1);
     }},
    {"ThePhoneChatTwice", [](OneSceneChangeTest& t) { t.openStageSelect(); }, "section/btn_line",
     "section/btn_line",
     [](OneSceneChangeTest&) {
         EXPECT_TRUE(OneSceneChangeTest::runs<PlayScene>());
         // Stage select plus one pushed play scene make 2; a second push would make 3.
         EXPECT_EQ(director().getSceneCount(), 2u);
     }},
    {"ThePhoneChatAndTheDate",
     [](OneSceneChangeTest& t) {
         // Stored before the stage select screen is created, so the screen is built with the
         // chat's score already there.
         StageManager::getInstance().setStageScore(StageManager::kDate1, 1, StageManager::kSituationLine, 80);
         t.openStageSelect();
     },
     "section/btn_line", "section/btn_date",
     [](OneSceneChangeTest&) {
         EXPECT_EQ(director().getSceneCount(), 2u);
         // The first tap wins: the date button must not overwrite the situation set by the chat
         // button.
         EXPECT_EQ(game().getCurrentSituation(), StageManager::kSituationLine);
     }},
    {"TheTitleButton", [](OneSceneChangeTest& t) { t.openStageSelect(); }, "btn_title", "btn_title",
     [](OneSceneChangeTest& t) {
         EXPECT_EQ(t.askedSinceTaps("showMovieReward", "").size(), 1u);
         EXPECT_TRUE(OneSceneChangeTest::runs<StageSelectScene>()) << "the movie plays on";
     }},
    {"TheRetireDialogsOk",
     [](OneSceneChangeTest& t) {
         t.openPlay();
         ASSERT_TRUE(t.harness().tapNode("btn_retire"));
         // The dialog drops presses in its first 0.2 s, so the taps wait until it takes them.
         t.harness().advance(0.25);
     },
     "contents/btn_right", "contents/btn_right",
     [](OneSceneChangeTest&) {
         // One pop goes from 2 scenes to 1. A second would take the stage select screen too and
         // request the end of the program.
         EXPECT_FALSE(director().isEndRequested());
         EXPECT_TRUE(OneSceneChangeTest::runs<StageSelectScene>());
         EXPECT_EQ(director().getSceneCount(), 1u);
     }},
    {"TheDecision",
     [](OneSceneChangeTest& t) {
         t.openPlay();
         ASSERT_TRUE(t.harness().tapNode("items/item_2"));
         t.harness().advance(0.4);
     },
     "confirm/btn_decision", "confirm/btn_decision",
     [](OneSceneChangeTest&) {
         EXPECT_TRUE(OneSceneChangeTest::runs<ResultScene>());
         // The good answer adds 100 / 2 = 50; if the decision counted twice the score would be
         // higher.
         EXPECT_EQ(game().getCurrentScore(), 100 / 2) << "one good answer of two questions";
     }},
    {"TheResultsOk",
     [](OneSceneChangeTest& t) {
         AppInfo::getInstance().interstitialCount = 5; // counted, not yet shown
         game().setCurrentStageId(1, StageManager::kSituationLine);
         t.harness().runScene(ResultScene::createScene(StageManager::kScoreGood));
     },
     "btn_ok", "btn_ok", [](OneSceneChangeTest&) { EXPECT_EQ(game().getCountTimingInterstitial(), 1); }},
    {"TheNextQuestion",
     [](OneSceneChangeTest& t) {
         game().setCurrentStageId(1, StageManager::kSituationLine);
         t.harness().runScene(NextScene::createScene());
     },
     "container_next/btn_next", "container_next/btn_next",
     [](OneSceneChangeTest& t) {
         // Other places may be hidden during the change as well, so the check counts place "3" and
         // not the size of the list.
         const std::vector<std::string> hidden = t.askedSinceTaps("hideRectangle", "place");
         EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "3"), 1);
         EXPECT_TRUE(OneSceneChangeTest::runs<PlayScene>());
     }},
    {"TheWayToTheTotalAfterAnInterstitial",
     [](OneSceneChangeTest& t) {
         // With 1 here the button shows an interstitial; with 5, as in the row for the result's
         // OK, the press is just counted.
         AppInfo::getInstance().interstitialCount = 1;
         game().setCurrentStageId(1, StageManager::kSituationLine);
         // Moves to the second of two questions, which makes the screen offer the finish button
         // instead of the next one.
         game().incrementCurrentSectionIndex();
         t.harness().runScene(NextScene::createScene());
     },
     "container_finish/btn_finish", "container_finish/btn_finish",
     [](OneSceneChangeTest& t) {
         EXPECT_EQ(t.askedSinceTaps("showInterstitial", "").size(), 1u);
         EXPECT_TRUE(OneSceneChangeTest::runs<FinishScene>());
     }},
};

INSTANTIATE_TEST_SUITE_P(Buttons, TwoTapsInOneFrame, ::testing::ValuesIn(kTwoTaps),
                         [](const ::testing::TestParamInfo<TwoTaps>& param) { return param.param.name; });

// The finish screen's way back goes through the review request on some
// finishes: the request comes once, and its answer pops the screen once.
TEST_F(OneSceneChangeTest, TheFinishAndTheReviewAnswerLeaveOnce) {
    AppInfo::getInstance().reviewCount = 1;
    auto& director = *Director::getInstance();
    // The asked pass must come first: setAlreadyReview() is not undone in this test, so after it
    // no request would appear.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked for a review" : "already reviewed");
        if (!asked) GameManager::getInstance().setAlreadyReview();
        openStageSelect();
        engine::Scene* scene = FinishScene::createScene();
        // createScene() returns a scene whose first child is the screen itself, and the buttons'
        // readiness is asked of that child.
        auto* finish = dynamic_cast<FinishScene*>(scene->getChildren().at(0));
        director.pushScene(scene);
        // A frame of zero length lets the push take effect before the wait for the buttons begins.
        game_.advance(0.0);
        ASSERT_TRUE(game_.runUntil([finish] { return finish->isButtonsReady(); }, 5.0));
        const int checks = GameManager::getInstance().getReviewCheckCount();
        tapTwice("btn_finish", "btn_finish");
        if (asked) {
            // Read before a frame runs: the first tap counts the review check at once, and the
            // second must not add to it.
            EXPECT_EQ(GameManager::getInstance().getReviewCheckCount(), checks + 1);
            game_.advance(0.3);
            tapTwice("btn_yes", "btn_yes");
            EXPECT_EQ(hostCalls("openURL"), 1u);
        }
        game_.advance(1.0);
        EXPECT_FALSE(director.isEndRequested());
        EXPECT_TRUE(runs<StageSelectScene>());
        EXPECT_EQ(director.getSceneCount(), 1u);
    }
}

} // namespace
