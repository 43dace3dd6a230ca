/*
 * Plays the question screen through a simulated game, with taps, clock steps and host reports, and
 * checks its state, nodes, score and host calls. The tests reach the screen either directly or
 * through the stage select screen, which leaves a scene below for a retire to return to. Stage and
 * question live in the GameManager and StageManager singletons, so they are set before the scene
 * is created. From there a question goes from not shown to choosing, then through touching, chosen
 * and confirming to decided, or back through rethinking; a hint makes its own detour from
 * choosing. Taps sent before a state is reached are ignored, so the clock steps between them
 * matter.
 */
#include "PlayTestSupport.h"
#include "engine/app/FrameCapture.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/ProfileLayer.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

class PlaySceneTest : public PlayTest {
protected:
    // A later question: it starts as soon as the screen is entered.
    PlayScene* showSecondQuestion(StageManager::kSituationType situation = StageManager::kSituationLine) {
        // The stage is set first and the index then moved on to its second question; both must be
        // done before createScene() builds the screen from them.
        GameManager::getInstance().setCurrentStageId(1, situation);
        GameManager::getInstance().incrementCurrentSectionIndex();
        game_.runScene(PlayScene::createScene());
        return play();
    }
    // Null when another screen is running, so callers that may have left the play screen check it
    // first.
    static PlayScene* play() { return GameHarness::runningScreen<PlayScene>(); }
    // False for a missing button as well as for a disabled one.
    bool hintEnabled() const {
        const auto* hint = dynamic_cast<engine::ui::Button*>(game_.findNode("btn_hint"));
        return hint && hint->isEnabled();
    }
    // Takes an item from 1 to 4 and needs the screen to be in kStateChoosing. The confirm panel
    // has arrived after 0.4 s; at 0.3 s the decision button still does nothing.
    void choose(int item) {
        ASSERT_TRUE(game_.tapNode("items/item_" + std::to_string(item)));
        game_.advance(0.4);
        const PlayScene* screen = play();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->getState(), PlayScene::kStateConfirming);
    }
    // Demands exactly one child, so an old label left beside the new one gives the marker text
    // instead of passing by luck.
    std::string labelOf(const std::string& path) const {
        engine::Node* node = game_.findNode(path);
        auto* label = node && node->getChildrenCount() == 1
                          ? dynamic_cast<engine::Label*>(node->getChildren()[0])
                          : nullptr;
        return label ? label->getString() : "<no single label>";
    }
    // The first question of stage 1's phone chat, pushed over the stage select screen, ready for a choice.
    void playFromTheStageSelect() {
        GameManager::getInstance().setGameType(StageManager::kDate1);
        game_.runScene(StageSelectScene::createScene());
        ASSERT_TRUE(game_.tapNode("thumbnails/1"));
        game_.advance(0.5);
        ASSERT_TRUE(game_.tapNode("section/btn_line"));
        // 0.6 s is for the scene change and 6.3 s for the start card: untouched, the card still
        // holds the question back at 5.9 s and has let it through by 6.25 s.
        game_.advance(0.6 + 6.3);
        const PlayScene* screen = play();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->getState(), PlayScene::kStateChoosing);
    }
    // Goes the whole way to a hint: button, dialog, OK, movie watched to its end. It needs a
    // screen that is choosing and a hint not yet used. The 0.3 s gets past the first 0.2 s, in
    // which the dialog drops presses.
    void useHint() {
        ASSERT_TRUE(game_.tapNode("btn_hint"));
        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("contents/btn_right"));
        endMovie(true);
        game_.advance(0); // the hint runs on the frame after the report
    }
};

TEST_F(PlaySceneTest, TheFirstQuestionWaitsForTheStartCard) {
    GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationDate);
    game_.runScene(PlayScene::createScene());
    EXPECT_EQ(textAt("label_name"), "名前1");
    EXPECT_EQ(textAt("label_situation"), "会話でやりとり編");
    EXPECT_EQ(textAt("label_rest"), "1問目");
    game_.advance(5.9);
    EXPECT_EQ(play()->getState(), PlayScene::kStateNotShown);
    EXPECT_FLOAT_EQ(game_.findNode("question")->getScale(), 0);
    // 5.9 + 0.35 = 6.25 s in total, which brackets the moment the start card makes way for the
    // question.
    game_.advance(0.35);
    EXPECT_EQ(play()->getState(), PlayScene::kStateChoosing);
    // The start card's labels are gone together with the card, not just hidden.
    EXPECT_EQ(game_.findNode("label_name"), nullptr);
    EXPECT_EQ(labelOf("question"), "質問1");
    EXPECT_EQ(play()->getChildByName("chara")->getNumberOfRunningActions(), 0u) << "no pulse on a date";
}

// Face to face the player sees whom they talk to: no bubble lies over the
// character's head and shoulders, which stand inside the frame's window.
TEST_F(PlaySceneTest, ADateKeepsTheCharactersFaceClearOfTheBubbles) {
    // Maps two opposite corners to world space and rebuilds the rectangle from the smaller
    // coordinates and absolute differences, so a node with a negative scale still gives a positive
    // width and height.
    const auto worldRect = [](const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y));
    };
    // The window of the play frame, and the head and shoulders in the
    // standing picture (480 x 800, head from 108 to 355 px from the top).
    const engine::Rect window(24, 240, 592, 770);
    // Node coordinates count y from the bottom, so distances from the top are taken from 800: 400
    // px down is y = 400 and 100 px down is y = 700. The box from 100 to 400 px thus leaves a
    // margin around the head.
    const auto headOf = [&](const engine::Node* chara) {
        const engine::Vec2 a = chara->convertToWorldSpace(engine::Vec2(150, 800 - 400));
        const engine::Vec2 b = chara->convertToWorldSpace(engine::Vec2(330, 800 - 100));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    // Two rectangles are clear when one lies wholly to a side of, above or below the other;
    // touching edges count as clear.
    const auto clear = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
               b.getMaxY() <= a.getMinY();
    };
    PlayScene* screen = showSecondQuestion(StageManager::kSituationDate);
    game_.advance(0.3);
    const engine::Rect head = headOf(game_.findNode("chara"));
    EXPECT_TRUE(window.containsPoint(head.origin) &&
                window.containsPoint(engine::Vec2(head.getMaxX(), head.getMaxY())));
    for (const char* bubble : {"question", "items/item_1", "items/item_2", "items/item_3", "items/item_4"}) {
        SCOPED_TRACE(bubble);
        const engine::Rect place = worldRect(game_.findNode(bubble));
        EXPECT_TRUE(clear(place, head));
        // Just the bubble's centre has to be inside the window, so its edges may reach over the
        // frame.
        EXPECT_TRUE(window.containsPoint(engine::Vec2(place.getMidX(), place.getMidY())));
    }
    EXPECT_EQ(labelOf("question"), "質問2");
    choose(2);
    EXPECT_TRUE(clear(worldRect(game_.findNode("answer")), head))
        << "the chosen answer stands below the face";
    EXPECT_EQ(labelOf("answer"), "答え2");
    ASSERT_TRUE(game_.tapNode("confirm/btn_decision"));
    // Checked before a frame runs: the tap sets the state at once, and the change of scene comes
    // later.
    EXPECT_EQ(screen->getState(), PlayScene::kStateDecided);

    // The phone chat keeps its own places: the avatar above the full-width question.
    showSecondQuestion(StageManager::kSituationLine);
    game_.advance(0.3);
    const engine::Rect avatar = worldRect(game_.findNode("chara"));
    // The avatar's lower edge may dip into the question's upper half, but not below its middle.
    EXPECT_GE(avatar.getMinY(), worldRect(game_.findNode("question")).getMidY());
}

// The chat's portrait is drawn large for the result screen and shown small
// above the question; the vibrating phone squeezes it without blowing it up.
TEST_F(PlaySceneTest, ThePhoneChatAvatarPulsesAtItsOwnSize) {
    showSecondQuestion(StageManager::kSituationLine);
    const engine::Node* chara = game_.findNode("chara");
    ASSERT_NE(chara, nullptr);
    // The scales at rest, read before a frame has moved the pulse; the later limits are relative
    // to them.
    const float x = chara->getScaleX();
    const float y = chara->getScaleY();
    // Content width times scale gives the width on screen, so a picture of any size must be scaled
    // to come out at 96.
    EXPECT_NEAR(chara->getContentSize().width * x, 96, 1) << "the avatar's size on screen";
    float lowest = y;
    // 60 steps of 1/60 s sample one second closely enough to catch the low point of the pulse.
    for (int step = 0; step < 60; ++step) {
        game_.advance(1.0 / 60);
        EXPECT_FLOAT_EQ(chara->getScaleX(), x);
        // The pulse squeezes the height and must not stretch it past its rest value; 1e-5 allows
        // for float rounding.
        EXPECT_LE(chara->getScaleY(), y + 1e-5f);
        lowest = std::min(lowest, chara->getScaleY());
    }
    EXPECT_GT(chara->getNumberOfRunningActions(), 0u);
    EXPECT_LT(lowest, 0.95f * y) << "it pulses";
    // With the line above, this puts the lowest point between 0.9 and 0.95 of the resting height.
    EXPECT_GE(lowest, 0.9f * y - 1e-5f);
}

TEST_F(PlaySceneTest, ScreenNameNamesVolumeGenderStageSituationAndQuestion) {
    showSecondQuestion(StageManager::kSituationDate);
    // Read in the order of the test's name: volume 0, the gender, stage 1, the date, and question
    // 2, which is counted from 1.
    EXPECT_EQ(lastScreenName(), "ステージ0_女性1_DATE_2");
}

TEST_F(PlaySceneTest, ChoosingConfirmingAndTakingBackFollowTheirTimings) {
    PlayScene* screen = showSecondQuestion();
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("items/item_2"));
    EXPECT_EQ(screen->getState(), PlayScene::kStateNotShown) << "no selection before 0.2 s";
    // 0.1 + 0.1 s reaches the 0.2 s at which the answers start to take touches.
    game_.advance(0.1);
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
    EXPECT_GT(screen->getChildByName("chara")->getNumberOfRunningActions(), 0u) << "the phone pulses";

    // Down on 2, up on 3: nothing chosen, no sound.
    const int before = taps();
    game_.press(GameHarness::worldCenter(game_.findNode("items/item_2")));
    EXPECT_EQ(screen->getState(), PlayScene::kStateTouching);
    // The release lands on item 4, not on the pressed item 2, so the press is dropped and the
    // selected index goes back to -1.
    game_.release(GameHarness::worldCenter(game_.findNode("items/item_4")));
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_EQ(taps(), before);

    ASSERT_TRUE(game_.tapNode("items/item_3"));
    EXPECT_EQ(screen->getState(), PlayScene::kStateChosen);
    // The tap sound comes with the choice itself, before the panel has moved.
    EXPECT_EQ(taps(), before + 1);
    EXPECT_FALSE(hintEnabled());
    game_.advance(0.3);
    // tapNode() returning true just means the tap was delivered; whether the button reacted shows
    // in the state.
    ASSERT_TRUE(game_.tapNode("confirm/btn_decision"));
    EXPECT_EQ(screen->getState(), PlayScene::kStateChosen) << "the decision waits for the panel";
    EXPECT_EQ(labelOf("answer"), "答え3");
    // 0.3 + 0.1 = 0.4 s after the choice the panel is in place and its buttons work.
    game_.advance(0.1);
    EXPECT_EQ(screen->getState(), PlayScene::kStateConfirming);
    EXPECT_EQ(screen->getChildByName("container_shadow_confirm")->getChildren()[0]->getOpacity(), 180);

    ASSERT_TRUE(game_.tapNode("confirm/btn_rethink"));
    EXPECT_EQ(screen->getState(), PlayScene::kStateRethinking);
    // Going back takes 0.4 s too, and the hint comes back with the choosing state.
    game_.advance(0.4);
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
    EXPECT_TRUE(hintEnabled());
    // A second choice on the same screen, to see that the panel can be filled again.
    choose(1);
    EXPECT_EQ(labelOf("answer"), "答え1") << "the old label is replaced";
}

TEST_F(PlaySceneTest, ACancelledTouchDropsTheChoiceAndTheQuestionGoesOn) {
    PlayScene* screen = showSecondQuestion();
    game_.advance(0.3);
    // The app goes to the background with a finger on answer 2.
    game_.press(GameHarness::worldCenter(game_.findNode("items/item_2")));
    ASSERT_EQ(screen->getState(), PlayScene::kStateTouching);
    // A cancel ends the touch without a release. Without its own handling the screen would stay in
    // kStateTouching and take no further answer.
    game_.cancel(GameHarness::worldCenter(game_.findNode("items/item_2")));
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    // Item 3 goes all the way to the confirm panel, which proves the screen still takes touches.
    choose(3);
}

TEST_F(PlaySceneTest, DecisionAddsTheGradeAndOpensTheResult) {
    showSecondQuestion(); // grades 2, 2, 0, 1
    game_.advance(0.2);
    choose(2);
    ASSERT_TRUE(game_.tapNode("confirm/btn_decision"));
    const PlayScene* screen = play();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getState(), PlayScene::kStateDecided);
    // One frame is enough for the scene to be replaced. The screen pointer belongs to the scene
    // being left, so it is not used after this.
    game_.advance(0);
    EXPECT_GT(GameManager::getInstance().getCurrentScore(), 0);
    EXPECT_NE(GameHarness::runningScreen<ResultScene>(), nullptr);
}

// A hint that takes no touch (while an answer is confirmed, and once used)
// looks it: its colours fade to grey, and come back with the choice.
TEST_F(PlaySceneTest, TheHintLooksDisabledWhileItTakesNoTouch) {
    showSecondQuestion();
    game_.advance(0.4);
    const engine::Node* hint = game_.findNode("btn_hint");
    ASSERT_NE(hint, nullptr);
    // The mean colourfulness (brightest minus darkest channel) over the button.
    const auto colourfulness = [&](const char* shot) {
        keepFrame(std::string("play_hint_") + shot);
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        const engine::Size size = hint->getContentSize();
        // The button's own rectangle is carried into world space, which is where the captured
        // pixels are looked up.
        const engine::Rect box =
            hint->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
        double sum = 0;
        int count = 0;
        // Stays 20 px inside the box, so the button's edges and the background behind them do not
        // count in the mean.
        for (int y = static_cast<int>(box.getMinY()) + 20; y < static_cast<int>(box.getMaxY()) - 20; ++y) {
            for (int x = static_cast<int>(box.getMinX()) + 20; x < static_cast<int>(box.getMaxX()) - 20;
                 ++x) {
                // World y goes up and image rows go down, so y = 0 reads the last row, getHeight()
                // - 1.
                const auto pixel = frame.getPixel(x, frame.getHeight() - 1 - y);
                // A grey pixel such as (120, 120, 120) adds 0, a strong yellow such as (250, 200,
                // 20) adds 230.
                sum += std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
                ++count;
            }
        }
        // An empty box gives -1 instead of a division by zero, and the check against 60 below then
        // fails.
        return count > 0 ? sum / count : -1.0;
    };
    const double choosing = colourfulness("choosing");
    EXPECT_GT(choosing, 60) << "the hint's own yellow";
    choose(1);
    EXPECT_LT(colourfulness("confirming"), choosing / 3);
    ASSERT_TRUE(game_.tapNode("confirm/btn_rethink"));
    // Covers the 0.4 s way back to choosing and leaves time for the colours to return.
    game_.advance(0.5);
    EXPECT_NEAR(colourfulness("rethought"), choosing, 1.0);
    // Must come last: the hint can be used once, and from then on the button stays grey.
    useHint();
    game_.advance(0.5);
    EXPECT_LT(colourfulness("used"), choosing / 3);
}

TEST_F(PlaySceneTest, HintKeepsTheGoodAnswersAndMovesTwoSurvivorsToTheMiddle) {
    struct Case {
        const char* grades;
        // How many answers the hint takes away. With two good ones or fewer, two go; with three
        // good ones just the single other answer can go, since grade 2 is kept.
        int removed;
    };
    const Case cases[] = {{"0, 2, 1, 0", 2}, {"2, 2, 0, 1", 2}, {"2, 2, 2, 0", 1}};
    for (const Case& c : cases) {
        std::set<int> survivorsSeen;
        for (int run = 0; run < 12; ++run) {
            SCOPED_TRACE(std::string(c.grades) + " run " + std::to_string(run));
            // The order matters: the file is written, StageManager is reset so that it reads the
            // new grades, the volume and stage are chosen, and then the screen is created.
            game_.writeStageFile(playStageFile(c.grades));
            StageManager::getInstance().reset();
            GameManager::getInstance().setGameType(StageManager::kDate1);
            GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
            game_.runScene(PlayScene::createScene());
            game_.advance(6.3);
            PlayScene* screen = play();
            ASSERT_EQ(screen->getState(), PlayScene::kStateChoosing);
            // Recorded before the hint, because two survivors are moved away from these places.
            std::vector<engine::Vec2> places;
            for (int i = 1; i <= 4; ++i)
                places.push_back(game_.findNode("items/item_" + std::to_string(i))->getPosition());
            // The middle between items 1 and 3, at the x of item 1; p2 does the same for items 2
            // and 4.
            const engine::Vec2 p1(places[0].x, (places[0].y + places[2].y) / 2);
            const engine::Vec2 p2(places[1].x, (places[1].y + places[3].y) / 2);
            useHint();
            EXPECT_EQ(screen->getState(), PlayScene::kStateHint);
            // The removal and the move are over after 0.4 s, and choosing goes on.
            game_.advance(0.4);
            EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);

            std::vector<int> survivors;
            const StageManager::SectionData section = GameManager::getInstance().getCurrentSectionData();
            for (int i = 1; i <= 4; ++i) {
                engine::Node* item = game_.findNode("items/item_" + std::to_string(i));
                if (item->isVisible()) {
                    survivors.push_back(i);
                } else {
                    // Items count from 1 and scores from 0, so item 2 has scores[1]. A hidden item
                    // must not be a good answer.
                    EXPECT_NE(section.scores[static_cast<size_t>(i - 1)], StageManager::kScoreGood);
                }
            }
            EXPECT_EQ(static_cast<int>(survivors.size()), 4 - c.removed);
            if (survivors.size() == 2) {
                const engine::Vec2 a =
                    game_.findNode("items/item_" + std::to_string(survivors[0]))->getPosition();
                const engine::Vec2 b =
                    game_.findNode("items/item_" + std::to_string(survivors[1]))->getPosition();
                // Either survivor may take either place, but the two must not share one.
                EXPECT_TRUE((a == p1 && b == p2) || (a == p2 && b == p1));
                // Packs the pair into one number: items 2 and 3 give 23, so different pairs stay
                // apart in the set.
                survivorsSeen.insert(survivors[0] * 10 + survivors[1]);
            } else {
                for (int i : survivors)
                    EXPECT_EQ(game_.findNode("items/item_" + std::to_string(i))->getPosition(),
                              places[static_cast<size_t>(i - 1)]);
            }
            // Used once: the button does nothing now.
            const int before = taps();
            ASSERT_TRUE(game_.tapNode("btn_hint"));
            EXPECT_EQ(taps(), before);
        }
        // Item 2 is the one good answer here, so its partner can be 1, 3 or 4. With "2, 2, 0, 1"
        // the pair is 1 and 2 in every run, so there is nothing random to see.
        if (std::string(c.grades) == "0, 2, 1, 0") {
            EXPECT_GT(survivorsSeen.size(), 1u) << "the survivor is random";
        }
    }
}

// The answers the hint takes away are drawn from the engine's shared engine
// (every platform has it; a browser's library has no named random device):
// seeded alike, a hint takes the same ones away.
TEST_F(PlaySceneTest, TheHintDrawsFromTheSharedRandomEngine) {
    const auto survivorsAfterHint = [this](uint32_t seed) {
        game_.writeStageFile(playStageFile("0, 2, 1, 0"));
        StageManager::getInstance().reset();
        GameManager::getInstance().setGameType(StageManager::kDate1);
        GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
        game_.runScene(PlayScene::createScene());
        game_.advance(6.3);
        // Seeded as late as possible, right before the hint, so that random draws made while the
        // question was opening cannot shift the sequence.
        engine::Random::getInstance().seed(seed);
        useHint();
        game_.advance(0.4);
        std::string survivors;
        for (int i = 1; i <= 4; ++i) {
            if (game_.findNode("items/item_" + std::to_string(i))->isVisible())
                survivors += std::to_string(i);
        }
        return survivors;
    };
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string first = survivorsAfterHint(seed);
        EXPECT_EQ(first.size(), 2u);
        // Replays the whole way to the hint with the same seed, and must end with the same two
        // items.
        EXPECT_EQ(survivorsAfterHint(seed), first);
        seen.insert(first);
    }
    EXPECT_GT(seen.size(), 1u) << "the seed decides which";
}

TEST_F(PlaySceneTest, RetireAndProfileActWhileChoosingOrConfirmingOnly) {
    PlayScene* screen = showSecondQuestion();
    const int before = taps();
    ASSERT_TRUE(game_.tapNode("btn_retire"));
    ASSERT_TRUE(game_.tapNode("btn_profile"));
    EXPECT_EQ(taps(), before) << "state 0";
    game_.advance(0.2);

    ASSERT_TRUE(game_.tapNode("items/item_1"));
    // Item 1 is chosen but its panel is still on the way; in that state the profile button does
    // nothing.
    ASSERT_TRUE(game_.tapNode("btn_profile"));
    EXPECT_EQ(game_.findNode("btn_ok"), nullptr) << "state 3";
    game_.advance(0.4);
    ASSERT_TRUE(game_.tapNode("btn_hint"));
    EXPECT_EQ(game_.findNode("contents"), nullptr) << "no hint while confirming";

    ASSERT_TRUE(game_.tapNode("btn_profile"));
    ASSERT_NE(game_.findNode("btn_ok"), nullptr);
    EXPECT_EQ(textAt("ProfileLayer/frame/label_name"), "名前1（24歳）\n仕事");
    EXPECT_EQ(textAt("ProfileLayer/frame/label_personality"), "明るい");
    // The decision button lies under the profile card. The tap is aimed at it, yet the card takes
    // the touch and the state stays as it was.
    ASSERT_TRUE(game_.tapNode("confirm/btn_decision"));
    EXPECT_EQ(screen->getState(), PlayScene::kStateConfirming) << "the card swallows the touch";
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    // The second OK arrives while the card is closing and must not disturb it; the answer is still
    // waiting to be confirmed afterwards.
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    game_.advance(0.2);
    EXPECT_EQ(game_.findNode("btn_ok"), nullptr);
    EXPECT_EQ(screen->getState(), PlayScene::kStateConfirming);

    ASSERT_TRUE(game_.tapNode("btn_retire"));
    EXPECT_EQ(textAt("contents/frame/label"), "あきらめると最初からになります\nよろしいですか？");
    game_.advance(0.1);
    // 0.1 s after opening, too early for the dialog. The next tap comes 0.25 s later, at 0.35 s,
    // and closes it.
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.25);
    EXPECT_NE(game_.findNode("contents"), nullptr) << "a cancel in the first 0.2 s is dropped";
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.2);
    EXPECT_EQ(game_.findNode("contents"), nullptr);
}

TEST_F(PlaySceneTest, RetireReturnsToTheStageSelectAndALateRewardDoesNothing) {
    // playFromTheStageSelect() asserts inside a helper, which by itself would not stop this test.
    // The wrapper does, so no tap is sent to a screen that was not reached.
    ASSERT_NO_FATAL_FAILURE(playFromTheStageSelect());
    ASSERT_TRUE(game_.tapNode("btn_hint"));
    game_.advance(0.3);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    game_.advance(0.3);
    ASSERT_TRUE(game_.tapNode("btn_retire"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    game_.advance(0.25);
    // The movie was started before the retire, and its reward is reported after the retire was
    // confirmed. The report must neither crash nor hold up the return to the stage select.
    endMovie(true);
    game_.advance(1.0);
    EXPECT_NE(GameHarness::runningScreen<StageSelectScene>(), nullptr);
}

// Presses that come two in one frame (a busy phone queues them): one
// question at a time, and its OK counts once. A second retire would pop the
// stage select screen too and end the program; a second hint, run two movies.
TEST_F(PlaySceneTest, TwoPressesInOneFrameAskOnceAndAnswerOnce) {
    ASSERT_NO_FATAL_FAILURE(playFromTheStageSelect());
    // Counts the dialogs that are direct children of the play screen. It gives -1 when another
    // screen is running, so that case cannot pass for "no dialog".
    const auto dialogs = [] {
        int count = 0;
        const PlayScene* screen = play();
        if (!screen) return -1;
        for (const engine::Node* child : screen->getChildren())
            count += dynamic_cast<const DialogLayer*>(child) != nullptr;
        return count;
    };
    // The hint goes first, because the retire leaves the play screen.
    for (const char* button : {"btn_hint", "btn_retire"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(game_.tapNode(button));
        ASSERT_TRUE(game_.tapNode(button));
        EXPECT_EQ(dialogs(), 1);
        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("contents/btn_right"));
        ASSERT_TRUE(game_.tapNode("contents/btn_right"));
        game_.advance(0.3);
        if (std::string(button) == "btn_hint") {
            EXPECT_EQ(game_.host().log().entriesOf("showMovieReward").size(), 1u);
            // Closing the movie early brings the screen back without a hint, ready for the retire
            // pass.
            endMovie(false);
            game_.advance(0.3);
            EXPECT_EQ(dialogs(), 0);
        }
    }
    game_.advance(1.0);
    EXPECT_NE(GameHarness::runningScreen<StageSelectScene>(), nullptr);
    // Stage select alone is left: 2 scenes less the one pop.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
}

// The hint's movie starts once, from the OK pressed twice in one frame to the
// host's report, even when the hint is pressed again meanwhile (a host whose
// movie leaves the screen live); closed early, the hint asks again, and a
// movie watched to its end gives it.
TEST_F(PlaySceneTest, TheHintsMovieStartsOnceUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(playFromTheStageSelect());
    const auto movies = [this] { return game_.host().log().entriesOf("showMovieReward").size(); };
    // The movie closed early must come first; once one is watched to its end the hint is used up
    // and would not ask again.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        const size_t before = movies();
        ASSERT_TRUE(game_.tapNode("btn_hint"));
        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("contents/btn_right"));
        ASSERT_TRUE(game_.tapNode("contents/btn_right"));
        game_.advance(0.3);
        EXPECT_EQ(movies(), before + 1);
        ASSERT_TRUE(game_.tapNode("btn_hint"));
        game_.advance(0.3);
        EXPECT_EQ(game_.findNode("contents"), nullptr) << "no second question while the movie is on its way";
        // The dialog should be missing and the tap fail. Should one open after all, its OK is
        // pressed so that a second movie would show in the count below.
        if (game_.tapNode("contents/btn_right")) game_.advance(0.3);
        EXPECT_EQ(movies(), before + 1);
        endMovie(watched);
        game_.advance(0.5);
    }
    EXPECT_TRUE(play()->isHintUsed());
    // Adds up the visible items: 4 answers less the 2 taken away.
    int shown = 0;
    for (int item = 1; item <= 4; ++item)
        shown += game_.findNode("items/item_" + std::to_string(item))->isVisible();
    EXPECT_EQ(shown, 2) << "the hint removed two answers";
}

TEST_F(PlaySceneTest, MusicSwitchesBothWays) {
    showSecondQuestion();
    ASSERT_TRUE(GameManager::getInstance().isSoundEnable());
    const int before = taps();
    // The tap sound plays while sound is still on, so switching off counts one tap and switching
    // on again counts none.
    ASSERT_TRUE(game_.tapNode("btn_music"));
    EXPECT_EQ(taps(), before + 1);
    EXPECT_FALSE(GameManager::getInstance().isSoundEnable());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    ASSERT_TRUE(game_.tapNode("btn_music"));
    EXPECT_EQ(taps(), before + 1) << "silent while sound is off";
    EXPECT_TRUE(GameManager::getInstance().isSoundEnable());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(PlaySceneTest, ABackgroundNameThatLeavesTheBackgroundsIsRefused) {
    std::string file = playStageFile();
    for (const char* bad : {"../../../etc/passwd", "/etc/passwd"}) {
        std::string text = file;
        // Starts again from the front after each replacement and ends because the new name does
        // not contain "cafe.png"; 8 is the length of that name.
        for (size_t at = text.find("cafe.png"); at != std::string::npos; at = text.find("cafe.png"))
            text.replace(at, 8, bad);
        game_.writeStageFile(text);
        // Without the reset the stage data of the earlier pass could still be in use.
        StageManager::getInstance().reset();
        GameManager::getInstance().setGameType(StageManager::kDate1);
        showSecondQuestion();
        // The background node stays in the tree but is hidden, and the question screen opens all
        // the same.
        EXPECT_FALSE(game_.findNode("bg")->isVisible()) << bad;
    }
}

TEST_F(PlaySceneTest, FromTheTopScreenToAConfirmedAnswer) {
    game_.runScene(TopScene::createScene());
    ASSERT_TRUE(game_.tapNode("list/btn_1"));
    game_.advance(0.6);
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    game_.advance(0.5);
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    game_.advance(0.6);
    game_.tap({320, 568}); // the start card goes at a touch
    // After the touch the question is still not shown at 1.0 s and takes a choice at 1.25 s,
    // against about 6.25 s when the card is left alone.
    game_.advance(1.0);
    EXPECT_EQ(play()->getState(), PlayScene::kStateNotShown);
    game_.advance(0.25);
    choose(2);
    ASSERT_TRUE(game_.tapNode("confirm/btn_decision"));
    game_.advance(0);
    // One good answer of two questions: 100 / 2 = 50.
    EXPECT_EQ(GameManager::getInstance().getCurrentScore(), 50);
    EXPECT_NE(GameHarness::runningScreen<ResultScene>(), nullptr);
    // One check for each of the four screens entered on the way, so a screen opened twice would
    // show here.
    EXPECT_EQ(game_.host().log().entriesOf("checkNetwork").size(), 4u) << "top, stage select, play, result";
}

} // namespace
