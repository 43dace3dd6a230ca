/*
 * Drives the stage select screen by touches and checks it against the scores and open stages kept
 * in StageManager. Most tests enter with show(), pick a character with choose() and read nodes by
 * path; several go on into PlayScene and come back with popScene to see what changed. StageManager
 * is shared with the screen, so a test prepares it before show(), unless the change during a visit
 * is what it tests. The heart pictures are also read straight from their files.
 */
#include "PlayTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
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

// Whether a heart picture is filled (dark in grey, as a player who cannot
// tell the hues apart still sees it) in the upper and in the lower half of
// its inside, sampled left of the middle under the shine and below the middle.
struct Fill {
    bool upper = false;
    bool lower = false;
    // Lets EXPECT_EQ compare both halves at once.
    bool operator==(const Fill&) const = default;
};

// Loads the picture from its file, without the texture cache, and samples two small squares of it:
// the upper one about 0.31 across and 0.41 down, the lower one at 0.50 and 0.63. Both are
// fractions of the size, so small and large hearts share the same points.
Fill fillOf(const std::string& file) {
    const engine::Image picture =
        engine::Image::loadFromFile(engine::FileUtils::getInstance().fullPathForFilename(file));
    // Averages the grey of 3 by 3 pixels, so that one stray pixel does not decide. Opaque white
    // gives 255 and counts as empty; opaque pure red gives about 76 and counts as filled. Alpha
    // scales the grey, so a fully transparent pixel adds 0 and reads as dark: the points have to
    // lie on painted parts of the heart.
    const auto darkAround = [&picture](double fx, double fy) {
        const int cx = static_cast<int>(fx * picture.getWidth());
        const int cy = static_cast<int>(fy * picture.getHeight());
        double grey = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const engine::Image::Pixel p = picture.getPixel(cx + dx, cy + dy);
                grey += (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) * p.a / 255.0;
            }
        }
        return grey / 9 < 200;
    };
    // The heart spans 86 % of the picture around its centre.
    return {darkAround(0.5 - 0.22 * 0.86, 0.5 - 0.10 * 0.86), darkAround(0.5, 0.5 + 0.15 * 0.86)};
}

class StageSelectSceneTest : public PlayTest {
protected:
    // Builds a new screen on each call, so a loop may call it again after the last round ended in
    // a play or with a panel open.
    StageSelectScene* show() {
        game_.runScene(StageSelectScene::createScene());
        return screen();
    }
    static StageSelectScene* screen() { return screenOf<StageSelectScene>(); }
    template <class T>
    static T* screenOf() {
        // Gives null when another kind of screen is running, which the tests use to tell where a
        // tap has led.
        return GameHarness::runningScreen<T>();
    }
    // The cast gives null both for a missing node and for one that is no sprite. The textures are
    // compared by pointer, so the cache must return the one it already holds for the name.
    bool hasImage(const std::string& path, const std::string& image) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(game_.findNode(path));
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance().addImage(image);
    }
    // Looks for the tagged lock among the thumbnail's children; a missing thumbnail also gives
    // false.
    bool locked(int stage) const {
        engine::Node* thumbnail = game_.findNode("thumbnails/" + std::to_string(stage));
        return thumbnail && thumbnail->getChildByTag(StageSelectScene::kLockTag);
    }
    // The wait outlasts the panel's movement. Without it the next tap on a thumbnail would be
    // ignored, as the screen takes no touches while the panel moves.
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
    // 69 and 70 stand on the two sides of a full heart, while any stored line score, even 55,
    // opens the date. The case without a score comes first because reset() does not remove the
    // scores stored by the others.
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
        // Counts situations, not characters: three characters with two situations each make 6, and
        // only a score of 70 or more adds to the first number.
        EXPECT_EQ(textAt("frame_heart/label_heart"), c.lineScore >= 70 ? "1/6" : "0/6");
        EXPECT_FALSE(locked(1));
        EXPECT_TRUE(locked(2));
        EXPECT_TRUE(locked(3));
        // A locked thumbnail hides its hearts, whatever their pictures are.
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

// A situation none of whose questions can be answered is not offered: its
// button stays on the panel, dimmed, and a tap on it starts nothing.
TEST_F(StageSelectSceneTest, ASituationWithoutAQuestionToAnswerIsNotOffered) {
    const std::string good = R"({"sectionId": 1, "type": %d, "bg": "cafe.png", "text_question": "質問",
        "text_answer_1": "a", "text_answer_2": "b", "text_answer_3": "c", "text_answer_4": "d",
        "score1": 2, "score2": 1, "score3": 0, "score4": 0})";
    // Each value has the wrong JSON type, numbers as strings and texts as numbers. It has no %d,
    // so it goes into the file as it is.
    const std::string wrongTypes = R"({"sectionId": "1", "type": "1", "bg": 1, "text_question": 2,
        "text_answer_1": 3, "text_answer_2": 4, "text_answer_3": 5, "text_answer_4": 6,
        "score1": "2", "score2": "1", "score3": "0", "score4": "0"})";
    // The question itself is fine, but the four answers are a number, a null, an array and an
    // empty string, so there is nothing to choose.
    const std::string noAnswers = R"({"sectionId": 1, "type": %d, "text_question": "質問", "text_answer_1": 1,
        "text_answer_2": null, "text_answer_3": [], "text_answer_4": ""})";
    // Puts the situation's type in place of %d. A text without the mark comes back unchanged, and
    // the copy keeps the template usable for the next stage.
    const auto of = [](const std::string& section, int type) {
        const size_t at = section.find("%d");
        return at == std::string::npos ? section : std::string(section).replace(at, 2, std::to_string(type));
    };
    const auto stage = [](int id, const std::string& sections) {
        return "{\"stageId\": " + std::to_string(id) + ", \"charaId\": " + std::to_string(id) +
               ", \"first_open\": 1, \"name\": \"名前\", \"gender\": 1, \"age\": 20, \"section\": [" +
               sections + "]}";
    };
    // Stages 1 and 3 have a good date beside a broken line, by wrong types and by missing answers;
    // stage 2 has it the other way round, and stage 4 has no sections at all.
    game_.writeStageFile("{\"data_date_1\": [" + stage(1, wrongTypes + ", " + of(good, 2)) + ", " +
                         stage(2, of(good, 1) + ", " + of(noAnswers, 2)) + ", " +
                         stage(3, of(noAnswers, 1) + ", " + of(good, 2)) + ", " + stage(4, "") + "]}");
    StageManager::getInstance().reset();
    GameManager::getInstance().setGameType(StageManager::kDate1);
    for (int id = 1; id <= 4; ++id) {
        StageManager::getInstance().openStage(StageManager::kDate1, id);
        // The stored line score opens the date, so its button shows on each panel and only the
        // questions decide whether it is enabled.
        StageManager::getInstance().setStageScore(StageManager::kDate1, id, StageManager::kSituationLine, 50);
    }
    const struct {
        int stage;
        const char* button;
        bool offered;
    } cases[] = {
        {1, "btn_line", false}, {1, "btn_date", true}, {2, "btn_line", true},  {2, "btn_date", false},
        {3, "btn_line", false}, {3, "btn_date", true}, {4, "btn_line", false}, {4, "btn_date", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " " + c.button);
        show();
        choose(c.stage);
        const std::string path = std::string("section/") + c.button;
        auto* button = dynamic_cast<engine::ui::Button*>(game_.findNode(path));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->isEnabled(), c.offered);
        // tapNode succeeds on a dimmed button too, as it only needs the node; what the tap did
        // shows in the running screen below.
        ASSERT_TRUE(game_.tapNode(path));
        game_.advance(0.6);
        EXPECT_EQ(screenOf<PlayScene>() != nullptr, c.offered);
    }
}

// Two presses before the fade takes the touches (one frame) start one play:
// a second one pushed over it would be found again when the first ends.
TEST_F(StageSelectSceneTest, TwoPressesOnASituationInOneFrameStartOnePlay) {
    show();
    choose(1);
    // Taken before the taps, because the play is pushed over this screen and should add exactly
    // one scene.
    const size_t scenes = Director::getInstance()->getSceneCount();
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    // No frame passes between the two taps, so the fade has not begun to take the touches when the
    // second arrives.
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    game_.advance(0.6);
    EXPECT_NE(screenOf<PlayScene>(), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), scenes + 1);
}

TEST_F(StageSelectSceneTest, TheThreeHeartStatesDifferInHowFullTheyAreNotOnlyInHue) {
    // Goes through the volumes by number, so a new one is covered as soon as kGameTypeCount grows.
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        const std::string dir =
            StageManager::getResourceDirName(static_cast<StageManager::kGameType>(volume)) +
            "/images/stage_select/";
        for (const std::string size : {"heart_small_", "heart_"}) {
            SCOPED_TRACE(dir + size);
            // The parentheses around Fill keep the macro from taking the comma inside the braces
            // as its own.
            EXPECT_EQ(fillOf(dir + size + "off.png"), (Fill{false, false})) << "never played: hollow";
            EXPECT_EQ(fillOf(dir + size + "on_1.png"), (Fill{false, true})) << "played below 70: half full";
            EXPECT_EQ(fillOf(dir + size + "on_2.png"), (Fill{true, true})) << "a heart: full";
        }
    }
}

TEST_F(StageSelectSceneTest, TheAnalyticsNameCarriesTheVolume) {
    GameManager::getInstance().setGameType(StageManager::kFriend2);
    show();
    EXPECT_EQ(lastScreenName(), "ステージセレクト4");
    // The loaded stage file gives this volume no characters, so both numbers are 0 and the screen
    // still has to come up.
    EXPECT_EQ(textAt("frame_heart/label_heart"), "0/0");
}

TEST_F(StageSelectSceneTest, ALockedThumbnailExplainsByGenderAndBlocksTheScreenUntilClosed) {
    // The text depends on the gender of the locked character: stage 2 asks for a man and stage 3
    // for a woman.
    const std::pair<int, const char*> cases[] = {{2, "男性"}, {3, "女性"}};
    for (const auto& [stage, word] : cases) {
        StageSelectScene* select = show();
        ASSERT_TRUE(game_.tapNode("thumbnails/" + std::to_string(stage)));
        // Checked before time passes: the screen must stop taking touches with the tap itself, not
        // when the dialog has finished appearing.
        EXPECT_FALSE(select->isTouchEnabled());
        const std::string message = textAt("contents/frame/label");
        EXPECT_NE(message.find(std::string("していない") + word + "と"), std::string::npos) << message;
        // rfind from position 0 can only match at the very start, so this checks how the message
        // begins.
        EXPECT_EQ(message.rfind("☆ロックされています☆\n\n", 0), 0u);

        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("thumbnails/1")) << "under the dialog";
        // Stage 1 is open and would have been chosen if the tap had got through the dialog; -1
        // means no character is chosen.
        EXPECT_EQ(select->getSelectedStageId(), -1);
        ASSERT_TRUE(game_.tapNode("contents/btn_left"));
        game_.advance(0.3);
        EXPECT_TRUE(select->isTouchEnabled());
        // The dialog must be gone from the tree, not merely out of sight.
        EXPECT_EQ(game_.findNode("contents"), nullptr);
    }
}

TEST_F(StageSelectSceneTest, ThumbnailsWaitWhileThePanelMovesAndTheSameOneChangesNothing) {
    // With stage 3 open, only the moving panel can be the reason its tap is ignored below.
    StageManager::getInstance().openStage(StageManager::kDate1, 3);
    StageSelectScene* select = show();
    const float shownY = 305;
    const float angelY = game_.findNode("angel")->getPositionY();
    // The panel waits 1136 below its place, which is as far as it has to rise.
    EXPECT_FLOAT_EQ(game_.findNode("section")->getPositionY(), shownY - 1136);
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("thumbnails/3"));
    // The second tap came 0.1 seconds into the movement, so the first choice stands.
    EXPECT_EQ(select->getSelectedStageId(), 1);
    game_.advance(0.4);
    EXPECT_TRUE(select->isTouchEnabled());
    EXPECT_FLOAT_EQ(game_.findNode("section")->getPositionY(), shownY);
    // The angel goes down by the same distance as the panel comes up, so the two change places.
    EXPECT_FLOAT_EQ(game_.findNode("angel")->getPositionY(), angelY - 1136);

    const int before = taps();
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    // The tap on the chosen thumbnail is still counted, but touches stay enabled right after it,
    // so no new movement has begun.
    EXPECT_EQ(taps(), before + 1);
    EXPECT_TRUE(select->isTouchEnabled());
    choose(3);
    EXPECT_EQ(textAt("section/label_name"), "名前3（24歳）");
}

TEST_F(StageSelectSceneTest, HeartFrameShortcutScoresOneSituationPerTapFromTheThreshold) {
    show();
    const engine::Vec2 frame = GameHarness::worldCenter(game_.findNode("frame_heart"));
    // Starts at 1 to stop one tap short of the threshold, where nothing may be scored yet.
    for (int i = 1; i < HiddenShortcuts::kTaps; ++i) game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationLine), -1);
    game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationLine),
        100);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationDate), -1);
    // Two taps score two situations: the date of stage 1, then the line of stage 2, which has to
    // be opened for it. With the first one that makes 3 of 6.
    game_.tap(frame);
    game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 1, StageManager::kSituationDate),
        100);
    EXPECT_TRUE(StageManager::getInstance().isOpenStage(StageManager::kDate1, 2));
    EXPECT_EQ(textAt("frame_heart/label_heart"), "3/6");
    // Three situations are left, so the taps after the third find nothing more to score and must
    // do no harm.
    for (int i = 0; i < 10; ++i) game_.tap(frame);
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 3, StageManager::kSituationDate),
        100);
    EXPECT_EQ(textAt("frame_heart/label_heart"), "6/6");
    // The locks go with a delay, so stage 2's is looked at only after the open effect has had its
    // time.
    game_.advance(0.6);
    EXPECT_FALSE(locked(2));
}

TEST_F(StageSelectSceneTest, AngelShortcutOpensEveryStageAtSixtyNineAndItsCountResetsOnEntering) {
    show();
    const engine::Vec2 angel = GameHarness::worldCenter(game_.findNode("angel/body"));
    for (int i = 1; i < HiddenShortcuts::kTaps; ++i) game_.tap(angel);
    // Leaving for a play and coming back starts the count again.
    Director::getInstance()->pushScene(engine::Scene::create());
    // A step of no length lets each scene change take place before the next, so the screen is
    // really left and entered again.
    game_.advance(0);
    Director::getInstance()->popScene();
    game_.advance(0);
    // This would be the deciding tap if the count had gone on from before; after the restart it is
    // only the first.
    game_.tap(angel);
    EXPECT_FALSE(StageManager::getInstance().isOpenStage(StageManager::kDate1, 3));
    // One tap is already counted, so kTaps - 1 more reach the threshold exactly.
    for (int i = 1; i < HiddenShortcuts::kTaps; ++i) game_.tap(angel);
    EXPECT_TRUE(StageManager::getInstance().isOpenStage(StageManager::kDate1, 3));
    EXPECT_EQ(
        StageManager::getInstance().getStageScore(StageManager::kDate1, 2, StageManager::kSituationDate), 69);
    // 69 is one short of a heart, so every stage is open and the number of hearts stays at 0.
    EXPECT_EQ(textAt("frame_heart/label_heart"), "0/6");
}

TEST_F(StageSelectSceneTest, AStageOpenedDuringAPlayUnlocksHalfASecondAfterReturning) {
    show();
    choose(1);
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    game_.advance(0.6);
    ASSERT_NE(screenOf<PlayScene>(), nullptr);
    // Opened while the play covers the screen, so the screen can only notice it on coming back.
    StageManager::getInstance().openStage(StageManager::kDate1, 2);
    Director::getInstance()->popScene();
    game_.advance(0.4);
    EXPECT_TRUE(locked(2));
    game_.advance(0.2);
    // 0.4 + 0.2 seconds after the return the delay of half a second is over, while the check at
    // 0.4 still found the lock.
    EXPECT_FALSE(locked(2));
    EXPECT_NE(game_.findNode("thumbnails/2")->getChildrenCount(), 2u)
        << "the open effect plays on the thumbnail";
}

TEST_F(StageSelectSceneTest, TitleButtonGoesToTheTopAfterAWatchedMovieAndStaysAfterAClosedOne) {
    show();
    ASSERT_TRUE(game_.tapNode("btn_title"));
    // The button asks the host for the movie and does not change the screen by itself.
    EXPECT_EQ(game_.host().log().entriesOf("showMovieReward").size(), 1u);
    // The movie was closed early, so no reward comes; after a full second the stage select must
    // still be running.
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
    // The closed movie must also drop the wish to go to the title. If it were kept, the next
    // reward, the one for the hint, would carry the player out of the play.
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
    // The same object, not just the same kind of screen: a play started again would lose the
    // question the hint was for.
    EXPECT_EQ(screenOf<PlayScene>(), play);
    EXPECT_TRUE(play->isHintUsed());
    // Back to choosing, so the player can still answer the question with the hint in hand.
    EXPECT_EQ(play->getState(), PlayScene::kStateChoosing);
}

} // namespace
