// A warp starts the game on one question's play screen as if the player had
// chosen it, with the volume's stage select screen beneath.
#include "../scenes/PlayTestSupport.h"
#include "game/launch/Warp.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "support/VolumeDocument.h"

namespace {

using SM = StageManager;

class WarpTest : public PlayTest {
protected:
    WarpTest() { StageManager::getInstance().loadAllVolumes(); }
};

TEST_F(WarpTest, StartsOnTheQuestionWithNoPointsAndRetiringReturnsToTheStageSelect) {
    // Stage 3 is locked: an author's warp goes there all the same and opens nothing.
    ASSERT_EQ(Warp::enter({SM::kDate1, 3, SM::kSituationDate, 2}), "");
    game_.advance(0.5);
    auto* play = GameHarness::runningScreen<PlayScene>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(textAt("label_rest"), "2問目");
    EXPECT_EQ(lastScreenName(), "ステージ0_女性3_DATE_2");
    const auto& game = GameManager::getInstance();
    EXPECT_EQ(game.getCurrentGameType(), SM::kDate1);
    EXPECT_EQ(game.getCurrentSectionIndex(), 1);
    EXPECT_EQ(game.getCurrentScore(), 0);
    EXPECT_FALSE(SM::getInstance().isOpenStage(SM::kDate1, 3));
    // The second question has no title card: the answers come at once.
    EXPECT_EQ(play->getState(), PlayScene::kStateChoosing);

    ASSERT_TRUE(game_.tapNode("btn_retire"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    game_.advance(1.0);
    ASSERT_NE(GameHarness::runningScreen<StageSelectScene>(), nullptr);
    EXPECT_EQ(lastScreenName(), "ステージセレクト0");
}

TEST_F(WarpTest, TheFirstQuestionOpensWithTheTitleCardAsInPlay) {
    ASSERT_EQ(Warp::enter({SM::kDate1, 1, SM::kSituationLine, 1}), "");
    game_.advance(0.1);
    const auto* play = GameHarness::runningScreen<PlayScene>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(textAt("label_rest"), "1問目");
    EXPECT_EQ(play->getState(), PlayScene::kStateNotShown) << "the card is up";
}

// In a long volume the stage select screen beneath the warp comes back on
// the page of the character played, with its panel up when the player could
// have chosen it; a locked one is only shown on its page.
TEST_F(WarpTest, RetiringReturnsToThePageOfTheCharacterPlayed) {
    const struct {
        int stageId;
        bool open;
        int page;
    } cases[] = {{27, true, 2}, {16, false, 1}, {2, true, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stageId);
        SM::getInstance().reset();
        game_.writeStageFile(volumeDocument(30));
        if (each.open) SM::getInstance().openStage(SM::kDate1, each.stageId);
        ASSERT_EQ(Warp::enter({SM::kDate1, each.stageId, SM::kSituationLine, 1}), "");
        game_.advance(6.5);
        ASSERT_NE(GameHarness::runningScreen<PlayScene>(), nullptr);
        ASSERT_TRUE(game_.tapNode("btn_retire"));
        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("contents/btn_right"));
        game_.advance(1.0);
        const auto* select = GameHarness::runningScreen<StageSelectScene>();
        ASSERT_NE(select, nullptr);
        keepFrame("warp_back_from_" + std::to_string(each.stageId));
        EXPECT_EQ(select->getPage(), each.page);
        EXPECT_EQ(select->getSelectedStageId(), each.open ? each.stageId : -1);
        const std::string name = "名前" + std::to_string(each.stageId);
        const std::string age = std::to_string(20 + each.stageId % 10);
        if (each.open) {
            EXPECT_EQ(textAt("section/label_name"), name + "（" + age + "歳）");
        }
        // The panel stands where a choice puts it, inside the screen, the angel out of sight.
        const engine::Node* section = game_.findNode("section");
        const engine::Node* angel = game_.findNode("angel");
        ASSERT_NE(section, nullptr);
        ASSERT_NE(angel, nullptr);
        EXPECT_EQ(GameHarness::worldCenter(section).y > 0, each.open);
        EXPECT_EQ(GameHarness::worldCenter(angel).y > 0, !each.open);
    }
}

TEST_F(WarpTest, APointThatIsNotThereSaysWhatIsAndChangesNothing) {
    const struct {
        PlayPoint point;
        const char* message;
    } cases[] = {
        {{SM::kDate1, 4, SM::kSituationLine, 1},
         "volume 0 (data_date_1) has no stage 4; its stage ids are 1-3"},
        {{SM::kDate2, 1, SM::kSituationLine, 1}, "volume 1 (data_date_2) has no stage 1; it has no stages"},
        {{SM::kDate1, 2, SM::kSituationDate, 3},
         "the date (2) of stage 2 of volume 0 (data_date_1) has 2 questions; there is no question 3"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Warp::enter(each.point), each.message) << each.point.toString();
        game_.advance(0.1);
        EXPECT_EQ(GameHarness::runningScreen<PlayScene>(), nullptr) << each.point.toString();
        EXPECT_EQ(GameManager::getInstance().getCurrentStageId(), -1) << each.point.toString();
    }
}

} // namespace
