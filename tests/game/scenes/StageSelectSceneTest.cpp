#include "PlayTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/layers/DialogLayer.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"

namespace {

using engine::Director;

class StageSelectSceneTest : public PlayTest {
protected:
    StageSelectScene* show() {
        game_.runScene(StageSelectScene::createScene());
        return screen();
    }
    static StageSelectScene* screen() { return screenOf<StageSelectScene>(); }
    template <class T>
    static T* screenOf() {
        return GameHarness::runningScreen<T>();
    }
    bool hasImage(const std::string& path, const std::string& image) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(game_.findNode(path));
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance().addImage(image);
    }
    bool locked(int stage) const {
        engine::Node* thumbnail = game_.findNode("thumbnails/" + std::to_string(stage));
        return thumbnail && thumbnail->getChildByTag(StageSelectScene::kLockTag);
    }
    void choose(int stage) {
        ASSERT_TRUE(game_.tapNode("thumbnails/" + std::to_string(stage)));
        game_.advance(0.5);
    }
};

TEST_F(StageSelectSceneTest, ThumbnailsHeartsAndPanelFollowTheStoredScores) {
    struct Case {
        int lineScore; // -1: none stored
        const char* smallHeart;
        const char* panelHeart;
        const char* label;
        bool dateOpen;
    };
    const Case cases[] = {
        {-1, "heart_small_off.png", "heart_off.png", "-点", false},
        {55, "heart_small_on_1.png", "heart_on_1.png", "55点", true},
        {69, "heart_small_on_1.png", "heart_on_1.png", "69点", true},
        {70, "heart_small_on_2.png", "heart_on_2.png", "70点", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineScore);
        StageManager::getInstance().reset();
        game_.writeStageFile(playStageFile());
        GameManager::getInstance().setGameType(StageManager::kDate1);
        StageManager::getInstance().openStage(StageManager::kDate1, 1);
        if (c.lineScore >= 0)
            StageManager::getInstance().setStageScore(StageManager::kDate1, 1, StageManager::kSituationLine,
                                                      c.lineScore);
        show();
        EXPECT_EQ(textAt("frame_heart/label_heart"), c.lineScore >= 70 ? "1/6" : "0/6");
        EXPECT_FALSE(locked(1));
        EXPECT_TRUE(locked(2));
        EXPECT_TRUE(locked(3));
        EXPECT_FALSE(game_.findNode("thumbnails/2/heart_line")->isVisible());
        EXPECT_FALSE(game_.findNode("thumbnails/4")->isVisible()) << "a spare thumbnail stays hidden";
        EXPECT_TRUE(
            hasImage("thumbnails/1/heart_line", std::string("Date1/images/stage_select/") + c.smallHeart));
        EXPECT_TRUE(hasImage("thumbnails/1/heart_date", "Date1/images/stage_select/heart_small_off.png"));

        choose(1);
        EXPECT_EQ(textAt("section/label_name"), "名前1（24歳）");
        EXPECT_TRUE(
            hasImage("section/btn_line/heart", std::string("Date1/images/stage_select/") + c.panelHeart));
        EXPECT_EQ(textAt("section/label_line_score"), c.label);
        EXPECT_EQ(game_.findNode("section/btn_date")->isVisible(), c.dateOpen);
        EXPECT_EQ(game_.findNode("section/date_off")->isVisible(), !c.dateOpen);
        EXPECT_EQ(textAt("section/label_date_score"), "-点");
    }
}

TEST_F(StageSelectSceneTest, TheAnalyticsNameCarriesTheVolume) {
    GameManager::getInstance().setGameType(StageManager::kFriend2);
    show();
    EXPECT_EQ(lastScreenName(), "ステージセレクト4");
    EXPECT_EQ(textAt("frame_heart/label_heart"), "0/0");
}

TEST_F(StageSelectSceneTest, ALockedThumbnailExplainsByGenderAndBlocksTheScreenUntilClosed) {
    const std::pair<int, const char*> cases[] = {{2, "男性"}, {3, "女性"}};
    for (const auto& [stage, word] : cases) {
        StageSelectScene* select = show();
        ASSERT_TRUE(game_.tapNode("thumbnails/" + std::to_string(stage)));
        EXPECT_FALSE(select->isTouchEnabled());
        const std::string message = textAt("contents/frame/label");
        EXPECT_NE(message.find(std::string("していない") + word + "と"), std::string::npos) << message;
        EXPECT_EQ(message.rfind("☆ロックされています☆\n\n", 0), 0u);

        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("thumbnails/1")) << "under the dialog";
        EXPECT_EQ(select->getSelectedStageId(), -1);
        ASSERT_TRUE(game_.tapNode("contents/btn_left"));
        game_.advance(0.3);
        EXPECT_TRUE(select->isTouchEnabled());
        EXPECT_EQ(game_.findNode("contents"), nullptr);
    }
}

TEST_F(StageSelectSceneTest, ThumbnailsWaitWhileThePanelMovesAndTheSameOneChangesNothing) {
    StageManager::getInstance().openStage(StageManager::kDate1, 3);
    StageSelectScene* select = show();
    const float shownY = 305;
    EXPECT_FLOAT_EQ(game_.findNode("section")->getPositionY(), shownY - 1136);
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("thumbnails/3"));
    EXPECT_EQ(select->getSelectedStageId(), 1);
    game_.advance(0.4);
    EXPECT_TRUE(select->isTouchEnabled());
    EXPECT_FLOAT_EQ(game_.findNode("section")->getPositionY(), shownY);
    EXPECT_FLOAT_EQ(game_.findNode("angel")->getPositionY(), 330 - 1136);

    const int before = taps();
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    EXPECT_EQ(taps(), before + 1);
    EXPECT_TRUE(select->isTouchEnabled());
    choose(3);
    EXPECT_EQ(textAt("section/label_name"), "名前3（24歳）");
}

TEST_F(StageSelectSceneTest, HeartFrameShortcutScoresOneSituationPerTapFromTheThreshold) {
    show();
    const engine::Vec2 frame = GameHarness::worldCenter(game_.findNode("frame_heart"));
    for (int i = 1; i < StageSelectScene::kShortcutTaps; ++i) game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationLine), -1);
    game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationLine),
        100);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationDate), -1);
    game_.tap(frame);
    game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationDate),
        100);
    EXPECT_TRUE(StageManager::getInstance().isOpenStage(StageManager::kDate1, 2));
    EXPECT_EQ(textAt("frame_heart/label_heart"), "3/6");
    for (int i = 0; i < 10; ++i) game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 3, StageManager::kSituationDate),
        100);
    EXPECT_EQ(textAt("frame_heart/label_heart"), "6/6");
    game_.advance(0.6);
    EXPECT_FALSE(locked(2));
}

TEST_F(StageSelectSceneTest, AngelShortcutOpensEveryStageAtSixtyNineAndItsCountResetsOnEntering) {
    show();
    const engine::Vec2 angel = GameHarness::worldCenter(game_.findNode("angel/body"));
    for (int i = 1; i < StageSelectScene::kShortcutTaps; ++i) game_.tap(angel);
    // Leaving for a play and coming back starts the count again.
    Director::getInstance()->pushScene(engine::Scene::create());
    game_.advance(0);
    Director::getInstance()->popScene();
    game_.advance(0);
    game_.tap(angel);
    EXPECT_FALSE(StageManager::getInstance().isOpenStage(StageManager::kDate1, 3));
    for (int i = 1; i < StageSelectScene::kShortcutTaps; ++i) game_.tap(angel);
    EXPECT_TRUE(StageManager::getInstance().isOpenStage(StageManager::kDate1, 3));
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 2, StageManager::kSituationDate), 69);
    EXPECT_EQ(textAt("frame_heart/label_heart"), "0/6");
}

TEST_F(StageSelectSceneTest, AStageOpenedDuringAPlayUnlocksHalfASecondAfterReturning) {
    show();
    choose(1);
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    game_.advance(0.6);
    ASSERT_NE(screenOf<PlayScene>(), nullptr);
    StageManager::getInstance().openStage(StageManager::kDate1, 2);
    Director::getInstance()->popScene();
    game_.advance(0.4);
    EXPECT_TRUE(locked(2));
    game_.advance(0.2);
    EXPECT_FALSE(locked(2));
    EXPECT_NE(game_.findNode("thumbnails/2")->getChildrenCount(), 2u)
        << "the open effect plays on the thumbnail";
}

TEST_F(StageSelectSceneTest, TitleButtonGoesToTheTopAfterAWatchedMovieAndStaysAfterAClosedOne) {
    show();
    ASSERT_TRUE(game_.tapNode("btn_title"));
    EXPECT_EQ(game_.host().log().entriesOf("showMovieReward").size(), 1u);
    endMovie(false);
    game_.advance(1);
    EXPECT_NE(screen(), nullptr);

    ASSERT_TRUE(game_.tapNode("btn_title"));
    endMovie(true);
    game_.advance(0.6);
    EXPECT_NE(screenOf<TopScene>(), nullptr);
}

TEST_F(StageSelectSceneTest, AHintRewardAfterAClosedTitleMovieGivesTheHintAndKeepsThePlay) {
    show();
    ASSERT_TRUE(game_.tapNode("btn_title"));
    endMovie(false);
    choose(1);
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    game_.advance(0.6);
    game_.advance(6.3); // the start card
    PlayScene* play = screenOf<PlayScene>();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->getState(), PlayScene::kStateChoosing);
    ASSERT_TRUE(game_.tapNode("btn_hint"));
    game_.advance(0.3);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    endMovie(true);
    game_.advance(0.6);
    EXPECT_EQ(screenOf<PlayScene>(), play);
    EXPECT_TRUE(play->isHintUsed());
    EXPECT_EQ(play->getState(), PlayScene::kStateChoosing);
}

} // namespace
