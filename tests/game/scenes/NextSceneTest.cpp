/*
 * Plays stages from small JSON documents up to the screen that follows an answer, and checks what
 * that screen shows, stores and asks of the host. A test calls startPlay first, sets up AppInfo
 * and the open stages, then builds the screen with show or finishDate, since building it already
 * counts, scores and sends events. Play state lives in the GameManager, StageManager and AppInfo
 * singletons, and host calls add up through a test, so later expectations include earlier
 * finishes. The last tests press the finish button and step time to see when FinishScene arrives.
 */
#include "FinishFixture.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"

namespace {

// Stage 3's date has one question; 4 is of the other gender, 5 is open, 6 and 7 are locked.
const char* const kCharacters = R"({"data_date_1": [
  {"stageId": 1, "gender": 1}, {"stageId": 2, "gender": 1},
  {"stageId": 3, "gender": 1, "section": [{"sectionId": 1, "type": 2, "score1": 2}]},
  {"stageId": 4, "gender": 2}, {"stageId": 5, "gender": 1}, {"stageId": 6, "gender": 1}, {"stageId": 7, "gender": 1}]})";

// Five chat questions and one date question: the date question must not show up in the chat's
// countdown.
const char* const kFiveQuestions = R"({"data_date_1": [{"stageId": 1, "gender": 2, "section": [
  {"type": 1}, {"type": 1}, {"type": 1}, {"type": 1}, {"type": 1}, {"type": 2}]}]})";

class NextSceneTest : public FinishFixture {
protected:
    // The settings reach the host through the base constructor. A derived fixture's string
    // replaces this default and does not add to it.
    explicit NextSceneTest(const std::string& hostSettings = "interstitial_warmup=0")
        : FinishFixture(hostSettings) {}

    // Building the screen also moves the play on by one question, so repeated calls walk through
    // the stage without answering.
    void show() { game_.runScene(NextScene::createScene()); }
    // Plays stage 3's date to its end with the given grade.
    void finishDate(StageManager::kScore grade) {
        // The stage is chosen before the grade is added, so the grade belongs to stage 3's date.
        // That date has one question, so a single show reaches its end. Calling this again in a
        // test is a replay.
        GameManager::getInstance().setCurrentStageId(3, StageManager::kSituationDate);
        GameManager::getInstance().addCurrentScore(grade);
        show();
    }
    // A missing node counts as not visible, just like a hidden one.
    bool visible(const std::string& path) const {
        const auto* node = game_.findNode(path);
        return node && node->isVisible();
    }
    // The screen is the first child of the running scene, so its type is tested there. No scene or
    // an empty one gives false.
    template <class Screen>
    static bool running() {
        auto* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() && dynamic_cast<Screen*>(scene->getChildren()[0]);
    }
};

// The question just answered shows its own picture: the chat's portrait
// after a phone chat, the standing character after a date.
TEST_F(NextSceneTest, ShowsThePictureOfTheQuestionJustAnswered) {
    // charaId differs from stageId, so the folder in the picture's path shows which of the two was
    // used. With two questions of each kind, one is still left when the screen shows.
    const char* const stages = R"({"data_date_1": [{"stageId": 1, "charaId": 2, "gender": 2, "section": [
      {"type": 1}, {"type": 1}, {"type": 2}, {"type": 2}]}]})";
    const struct {
        int situation;
        const char* picture;
    } cases[] = {
        {StageManager::kSituationLine, "Common/images/chara/2/phone.png"},
        {StageManager::kSituationDate, "Common/images/chara/2/chara.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        startPlay(stages, 1, c.situation);
        show();
        EXPECT_TRUE(showsImage("chara", c.picture));
    }
}

TEST_F(NextSceneTest, CountsDownTheQuestionsLeftThenShowsTheFinish) {
    startPlay(kFiveQuestions, 1, StageManager::kSituationLine);
    // The first show comes after question 1 of 5, so it leaves 4; the fourth leaves 1.
    for (const char* left : {"4", "3", "2", "1"}) {
        show();
        EXPECT_TRUE(visible("container_next"));
        EXPECT_FALSE(visible("container_finish"));
        EXPECT_EQ(textAt("container_next/fukidashi/label_number"), left);
    }
    game_.advance(0.5);
    keepFrame("next_left");
    // The fifth show leaves no chat question, so the finish container takes the place of the next
    // one.
    show();
    game_.advance(0.5);
    keepFrame("next_end");
    EXPECT_FALSE(visible("container_next"));
    EXPECT_TRUE(visible("container_finish"));
    EXPECT_EQ(lastField("showRectangle", "place"), "3");
    // The chat was played through without a grade being added, so its score is 0.
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationLine), 0);
}

TEST_F(NextSceneTest, AFirstFinishedDateOpensTheNextLockedCharacterOfTheSameGender) {
    startPlay(kCharacters, 3, StageManager::kSituationDate);
    auto& stages = StageManager::getInstance();
    // With 3 and 5 open, the search from stage 3 passes over 4 for its gender and 5 as already
    // open, and stops at 6.
    for (const int open : {3, 5}) stages.openStage(StageManager::kDate1, open);
    // A score for the chat does not make the date a replay: the two situations are scored apart.
    stages.setStageScore(StageManager::kDate1, 3, StageManager::kSituationLine, 40);

    finishDate(StageManager::kScoreGood);
    EXPECT_FALSE(stages.isOpenStage(StageManager::kDate1, 4));
    EXPECT_TRUE(stages.isOpenStage(StageManager::kDate1, 6));
    EXPECT_FALSE(stages.isOpenStage(StageManager::kDate1, 7));
    // One good answer to the date's one question gives the full 100.
    EXPECT_EQ(stages.getStageScore(StageManager::kDate1, 3, StageManager::kSituationDate), 100);

    // A replay opens nobody and a lower score keeps the best.
    finishDate(StageManager::kScoreBad);
    // Stage 7 is the next one still locked, so it would be the one to open if a replay counted.
    EXPECT_FALSE(stages.isOpenStage(StageManager::kDate1, 7));
    EXPECT_EQ(stages.getStageScore(StageManager::kDate1, 3, StageManager::kSituationDate), 100);
    // The clear event has no once-only rule: the first finish and the replay both send it.
    EXPECT_EQ(hostField("sendRakutenEvent", "actionCode"), std::vector<std::string>(2, "QM-CLEAR-0001"));
}

TEST_F(NextSceneTest, TheRetentionEventGoesOutOncePerCountAcrossRuns) {
    startPlay(kCharacters, 3, StageManager::kSituationDate);
    StageManager::getInstance().openStage(StageManager::kDate1, 3);
    AppInfo::getInstance().cpeStageId = 0;
    finishDate(StageManager::kScoreBad); // nothing scored 70 or more: the count is 0
    EXPECT_EQ(hostField("sendRetention", "name"), std::vector<std::string>{"clear0"});

    // The good grade brings the date to 100, so one result now reaches 70 and clear1 goes out. The
    // second finish leaves the count at 1 and sends nothing more.
    AppInfo::getInstance().cpeStageId = 1;
    finishDate(StageManager::kScoreGood);
    finishDate(StageManager::kScoreGood);
    EXPECT_EQ(hostField("sendRetention", "name"), (std::vector<std::string>{"clear0", "clear1"}));

    // A later run reads the flag back from the store.
    auto& store = engine::KeyValueStore::getInstance();
    // Closing and reopening the same file makes the flag come from what was saved, not from
    // memory. The reset clears the play state, so the game type is set again before the next
    // finish.
    store.close();
    store.open(game_.writableDir().storePath());
    GameManager::getInstance().reset();
    GameManager::getInstance().setGameType(StageManager::kDate1);
    finishDate(StageManager::kScoreGood);
    EXPECT_EQ(hostCalls("sendRetention"), 2u);
    // One for each of the four finishes, the one after the reopening included, while the retention
    // events stay at two.
    EXPECT_EQ(hostCalls("sendRakutenEvent"), 4u);
}

TEST_F(NextSceneTest, ADueInterstitialRunsAtOnceAndTheFinishFollowsHalfASecondLater) {
    startPlay(kCharacters, 3, StageManager::kSituationDate);
    // Set before the screen is built, because the count and the label's text are settled there.
    // With 1, a single finish makes the interstitial due.
    AppInfo::getInstance().interstitialCount = 1;
    finishDate(StageManager::kScoreGood);
    EXPECT_EQ(textAt("container_finish/fukidashi/label_rest"), "CMのあとに結果発表！");
    // The count has already started over, before the button is pressed.
    EXPECT_EQ(GameManager::getInstance().getCountTimingInterstitial(), 0);

    ASSERT_TRUE(game_.tapNode("container_finish/btn_finish"));
    // Asked for within the tap itself, as no time has been stepped yet.
    EXPECT_EQ(hostCalls("showInterstitial"), 1u);
    EXPECT_EQ(lastField("hideRectangle", "place"), "3");
    // 0.45 seconds is just short of the half second; the next 0.1 makes 0.55 and passes it.
    game_.advance(0.45);
    EXPECT_TRUE(running<NextScene>());
    game_.advance(0.1);
    EXPECT_TRUE(running<FinishScene>());
}

// The interstitial closed at once and finish pressed again while the first
// press still waits: one interstitial, one finish screen.
TEST_F(NextSceneTest, ASecondPressWhileTheFinishWaitsDoesNothing) {
    startPlay(kCharacters, 3, StageManager::kSituationDate);
    AppInfo::getInstance().interstitialCount = 1;
    finishDate(StageManager::kScoreGood);
    ASSERT_TRUE(game_.tapNode("container_finish/btn_finish"));
    game_.host().closeFullScreenView();
    // The second press falls 0.2 seconds into the first one's wait of 0.5.
    game_.advance(0.2);
    ASSERT_TRUE(game_.tapNode("container_finish/btn_finish"));
    // Now 0.6 seconds after the first press, so its finish screen is up. A wait begun by the
    // second press would end at 0.7, which the further second below covers.
    game_.advance(0.4);
    ASSERT_TRUE(running<FinishScene>());
    // The scene's address is kept, since a second finish screen would be of the same type and
    // running could not tell them apart.
    const engine::Scene* finish = engine::Director::getInstance()->getRunningScene();
    game_.advance(1.0);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), finish) << "a second finish screen came";
    EXPECT_EQ(hostCalls("showInterstitial"), 1u);
}

class NextSceneWithoutInterstitialTest : public NextSceneTest {
protected:
    // The host is told at construction that it cannot show interstitials, before any screen asks.
    NextSceneWithoutInterstitialTest() : NextSceneTest("off=canShowInterstitial") {}
};

TEST_F(NextSceneWithoutInterstitialTest, TheFinishComesAtOnceAndNothingIsCounted) {
    startPlay(kCharacters, 3, StageManager::kSituationDate);
    finishDate(StageManager::kScoreGood);
    EXPECT_EQ(textAt("container_finish/fukidashi/label_rest"), "果たして結果は?");
    ASSERT_TRUE(game_.tapNode("container_finish/btn_finish"));
    // A step of no length is enough for the change of scene: there is no half second to wait when
    // no interstitial runs.
    game_.advance(0.0);
    EXPECT_TRUE(running<FinishScene>());
    EXPECT_EQ(hostCalls("showInterstitial"), 0u);
    EXPECT_EQ(GameManager::getInstance().getCountTimingInterstitial(), 0);
}

} // namespace
