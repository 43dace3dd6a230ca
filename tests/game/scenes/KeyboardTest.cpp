/*
 * Plays the game through key presses and checks what the focus ring visits, what digits, Enter,
 * Space, Escape and M do, and which layer receives them. A key goes to the topmost layer that
 * takes keys, so the tests open a layer, press keys and then look at the screen below for changes
 * that must not happen. Presses take no time of their own: advance() lets panels, dialogs and
 * fades finish, and leaving it out tests the guards that hold during them. The ring is followed by
 * the names of the focused nodes, so the expected lists depend on the node names of the screens.
 */
#include "PlayTestSupport.h"
#include "engine/app/FrameCapture.h"
#include "engine/base/Autoreleased.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "game/app/AppInfo.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/OverlayLayer.h"
#include "game/layers/ProfileLayer.h"
#include "game/layers/ReviewLayer.h"
#include "game/layers/StartLayer.h"
#include "game/layers/TrapAd.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;
using engine::ui::FocusScope;
using Names = std::vector<std::string>;

// An overlay that says nothing of keys: it still takes them all.
class BareOverlay : public OverlayLayer {
public:
    // The lambda stands inside the class because init() is protected.
    static BareOverlay* create() {
        return engine::autoreleased(new BareOverlay(), [](BareOverlay& made) { return made.init(); });
    }

protected:
    bool init() override {
        if (!initVeil(engine::Color4B(0, 0, 0, 200), engine::Director::getInstance()->getWinSize()))
            return false;
        // Taking touches is all this overlay asks for; it adds no button, focus scope or key
        // handler of its own.
        swallowTouches();
        return true;
    }
};

// Every focus scope below node, deepest first.
void collectScopes(engine::Node* node, std::vector<FocusScope*>& out) {
    // Children go in before their parent, so a search from the front meets the inner scopes first.
    // The pointers are borrowed and last as long as the tree is unchanged.
    for (engine::Node* child : node->getChildren()) collectScopes(child, out);
    if (auto* scope = dynamic_cast<FocusScope*>(node)) out.push_back(scope);
}

// Adds to the play tests the means to press keys, read the focus ring and ask which screen or
// layer is up.
class KeyboardTest : public PlayTest {
protected:
    KeyboardTest() {
        // The player has pressed a key before: the ring shows from the start.
        keys({KeyCode::Space});
    }

    // Presses the keys in order with no advance() between them, so a later key meets the state the
    // earlier one left, before any animation has moved.
    void keys(std::initializer_list<KeyCode> pressed) {
        for (const KeyCode key : pressed) game_.pressKey(key);
    }
    // The scope whose ring shows: the one the keys reach.
    static FocusScope* shownScope() {
        // Gives null when no scene runs or no scope shows its ring; focused() turns that into "(no
        // ring)".
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        std::vector<FocusScope*> scopes;
        if (scene) collectScopes(scene, scopes);
        for (FocusScope* scope : scopes) {
            if (scope->isRingShown()) return scope;
        }
        return nullptr;
    }
    static std::string focused() {
        // A scope that shows its ring without a focused node reads as "(no ring)" as well.
        const FocusScope* scope = shownScope();
        return scope && scope->getFocused() ? scope->getFocused()->getName() : "(no ring)";
    }
    // The names the ring visits, Tab after Tab, until it comes round; told
    // from first, where the round is cut.
    Names tabRound(const std::string& first) {
        // A ring that is not shown yet gets one Tab to appear. If it still does not, the round
        // below is the single entry "(no ring)", as the start card expects.
        if (focused() == "(no ring)") game_.pressKey(KeyCode::Tab);
        Names round;
        // The limit ends the walk if the ring never returns to the name it began with.
        for (int step = 0; step < 30; ++step) {
            const std::string name = focused();
            if (!round.empty() && name == round.front()) break;
            round.push_back(name);
            game_.pressKey(KeyCode::Tab);
        }
        // The ring may start anywhere: a round of btn_ok, btn_report told from btn_report becomes
        // btn_report, btn_ok. If first is not in the round it stays as walked, and the comparison
        // shows what was really visited.
        const auto start = std::find(round.begin(), round.end(), first);
        if (start != round.end()) std::rotate(round.begin(), start, round.end());
        return round;
    }
    PlayScene* showQuestion(int index = 1) {
        // Restarts the situation and moves its section index on by the number given. The tests of
        // the start card leave that step out; with the default of 1 the screen shows the question
        // with no card to put away.
        GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
        for (int i = 0; i < index; ++i) GameManager::getInstance().incrementCurrentSectionIndex();
        game_.runScene(PlayScene::createScene());
        game_.advance(0.3);
        return GameHarness::runningScreen<PlayScene>();
    }
    // Null while another screen is running, so it can be polled before the finish screen is up.
    static bool finishReady() {
        const FinishScene* finish = GameHarness::runningScreen<FinishScene>();
        return finish && finish->isButtonsReady();
    }
    // True when the running scene's screen is of this type; a layer on top of it does not change
    // the answer.
    template <class Screen>
    static bool showing() {
        return GameHarness::runningScreen<Screen>() != nullptr;
    }
    // Looks for the type among the nodes the running scene draws, at any depth, so it finds layers
    // wherever they were added.
    template <class Layer>
    bool layerUp() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        std::vector<engine::Node*> nodes;
        if (scene) scene->collectDrawOrder(nodes);
        for (engine::Node* node : nodes) {
            if (dynamic_cast<Layer*>(node)) return true;
        }
        return false;
    }
    // The frame as the player sees it, kept when QUILLMERE_SCREENSHOT_DIR names a directory.
    static engine::Image look(const std::string& name) {
        engine::Image frame = engine::FrameCapture::captureRunningScene();
        // An empty value counts as not set.
        if (const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            frame.savePng(std::string(dir) + "/ring_" + name + ".png");
        }
        return frame;
    }
};

// The ring visits the buttons a touch could press now, row by row from the
// top, on every screen and layer; the buttons of a layer's screen below and
// the ones that take no touch (hidden, collapsed, disabled) are left out.
TEST_F(KeyboardTest, TheRingVisitsTheButtonsOfTheTopmostLayerInReadingOrder) {
    // The cases run in this order on one game state. "End of the situation" does not restart the
    // situation as "next question" does, so it goes on from what that case left and cannot be
    // moved on its own.
    const struct {
        const char* name;
        std::function<void()> show;
        Names order;
    } cases[] = {
        {"top",
         [&] { game_.runScene(TopScene::createScene()); },
         {"btn_info", "btn_music", "btn_1", "btn_4", "btn_2", "btn_5", "btn_3", "btn_6", "btn_review"}},
        {"stage select",
         [&] { game_.runScene(StageSelectScene::createScene()); },
         {"btn_title", "1", "2", "3"}},
        {"stage select with a character",
         [&] {
             game_.runScene(StageSelectScene::createScene());
             game_.tapNode("thumbnails/1");
             game_.advance(0.5);
         },
         {"btn_title", "1", "2", "3", "btn_line"}}, // the date opens after the chat
        {"locked character",
         [&] {
             game_.runScene(StageSelectScene::createScene());
             game_.tapNode("thumbnails/2");
             game_.advance(0.3);
         },
         {"btn_left"}},
        {"start card",
         [&] {
             GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
             game_.runScene(PlayScene::createScene());
         },
         {"(no ring)"}},
        {"question", [&] { showQuestion(); }, {"btn_music", "btn_hint", "btn_profile", "btn_retire"}},
        {"confirm",
         [&] {
             // Once an answer is chosen the rethink and decision buttons take the place of the
             // hint in the round; 0.4 seconds bring their panel up.
             showQuestion();
             keys({KeyCode::Digit2});
             game_.advance(0.4);
         },
         {"btn_music", "btn_rethink", "btn_decision", "btn_profile", "btn_retire"}},
        {"retire dialog",
         [&] {
             showQuestion();
             keys({KeyCode::Escape});
             game_.advance(0.3);
         },
         {"btn_left", "btn_right"}},
        {"profile",
         [&] {
             showQuestion();
             game_.tapNode("btn_profile");
             game_.advance(0.3);
         },
         {"btn_ok"}},
        {"result",
         [&] { game_.runScene(ResultScene::createScene(StageManager::kScoreGood)); },
         {"btn_report", "btn_ok"}},
        {"next question",
         [&] {
             GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
             game_.runScene(NextScene::createScene());
         },
         {"btn_next"}},
        {"end of the situation", [&] { game_.runScene(NextScene::createScene()); }, {"btn_finish"}},
        {"finish",
         [&] {
             game_.runScene(FinishScene::createScene());
             // A failed ASSERT leaves this lambda and not the test: the loop goes on and compares
             // the ring all the same.
             ASSERT_TRUE(game_.runUntil(finishReady));
             game_.advance(1.0);
         },
         {"btn_share", "btn_review", "btn_answers", "btn_finish"}},
        {"answer review",
         [&] {
             game_.runScene(FinishScene::createScene());
             ASSERT_TRUE(game_.runUntil(finishReady));
             game_.tapNode("btn_answers");
             game_.advance(0.6);
         },
         {"btn_close"}},
    };
    GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // The first expected name is where the round is cut, so no list may be empty.
        EXPECT_EQ(tabRound(c.order.front()), c.order);
        look(c.name);
    }
}

// A question played with keys alone: a digit chooses, Enter confirms; the
// decision waits for its panel as it does for a touch.
TEST_F(KeyboardTest, ADigitChoosesAnAnswerAndEnterConfirmsIt) {
    PlayScene* screen = showQuestion(); // grades 2, 2, 0, 1
    const int before = taps();
    keys({KeyCode::Digit3});
    EXPECT_EQ(screen->getState(), PlayScene::kStateChosen);
    EXPECT_EQ(screen->getSelectedIndex(), 3);
    EXPECT_EQ(taps(), before + 1);
    // Both keys come while the panel is still on its way: the digit must not replace answer 3, and
    // Enter has no decision button to press yet.
    keys({KeyCode::Digit1, KeyCode::Enter});
    EXPECT_EQ(screen->getState(), PlayScene::kStateChosen)
        << "no second choice, no decision before the panel is up";
    game_.advance(0.4);
    EXPECT_EQ(focused(), "btn_decision");
    keys({KeyCode::Left, KeyCode::Enter}); // the rethink button
    EXPECT_EQ(screen->getState(), PlayScene::kStateRethinking);
    // The panel has to leave and the bubbles have to return before a digit can choose again.
    game_.advance(0.4);
    keys({KeyCode::Digit2});
    game_.advance(0.4);
    // Space presses the focused button as Enter does.
    keys({KeyCode::Space});
    // A frame of no time makes the result screen the running one.
    game_.advance(0);
    const ResultScene* result = GameHarness::runningScreen<ResultScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getScore(), StageManager::kScoreGood) << "answer 2 is good";
}

// After the hint the digits count the two bubbles that are left, from the top.
TEST_F(KeyboardTest, AfterTheHintTheDigitsCountTheBubblesThatShow) {
    PlayScene* screen = showQuestion();
    // The ring starts on the music button, and one Tab takes it to the hint.
    keys({KeyCode::Tab, KeyCode::Enter}); // the hint
    game_.advance(0.3);
    // In the dialog the ring starts on the left button, so Tab reaches the right one.
    keys({KeyCode::Tab, KeyCode::Enter}); // watch the movie
    endMovie(true);
    game_.advance(0.5);
    ASSERT_TRUE(screen->isHintUsed());
    // Collects the numbers of the bubbles still visible; the test does not assume which two the
    // hint takes away.
    std::vector<int> shown;
    for (int k = 1; k <= 4; ++k) {
        if (game_.findNode("items/item_" + std::to_string(k))->isVisible()) shown.push_back(k);
    }
    ASSERT_EQ(shown.size(), 2u);
    const auto y = [&](int k) { return game_.findNode("items/item_" + std::to_string(k))->getPositionY(); };
    // y grows upwards, so the larger y is the upper bubble.
    const int upper = y(shown[0]) > y(shown[1]) ? shown[0] : shown[1];
    keys({KeyCode::Digit3, KeyCode::Digit4});
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing) << "only two bubbles are left";
    // The digit counts places, while the selected index keeps the bubble's own number: if 2 and 4
    // were left with 4 on top, Digit1 would select 4.
    keys({KeyCode::Digit1});
    EXPECT_EQ(screen->getSelectedIndex(), upper);
}

// Escape is the way back or out: the topmost layer's close or cancel, else
// the screen's own (title, retire); the layer takes every other key too.
TEST_F(KeyboardTest, EscapeClosesTheTopmostLayerOrGoesTheScreensWayBack) {
    PlayScene* screen = showQuestion();
    keys({KeyCode::Escape});
    game_.advance(0.3);
    ASSERT_TRUE(layerUp<DialogLayer>()) << "the retire question";
    const bool soundOn = GameManager::getInstance().isSoundEnable();
    // M would switch the sound and 2 would choose an answer if either key got through the dialog.
    keys({KeyCode::M, KeyCode::Digit2});
    EXPECT_EQ(GameManager::getInstance().isSoundEnable(), soundOn) << "the screen below hears nothing";
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
    keys({KeyCode::Escape});
    game_.advance(0.3);
    EXPECT_FALSE(layerUp<DialogLayer>()) << "Escape is the cancel button";
    EXPECT_TRUE(showing<PlayScene>());

    game_.tapNode("btn_profile");
    game_.advance(0.3);
    ASSERT_TRUE(layerUp<ProfileLayer>());
    keys({KeyCode::Escape});
    game_.advance(0.3);
    EXPECT_FALSE(layerUp<ProfileLayer>());

    // Retiring with keys: Escape, then OK.
    engine::Director::getInstance()->replaceScene(StageSelectScene::createScene());
    game_.advance(0);
    engine::Director::getInstance()->pushScene(PlayScene::createScene());
    game_.advance(0.3);
    keys({KeyCode::Escape});
    game_.advance(0.3);
    // Right moves the ring from cancel to the OK button.
    keys({KeyCode::Right, KeyCode::Enter});
    game_.advance(0.6);
    EXPECT_TRUE(showing<StageSelectScene>());

    // The stage select screen's way back is its title button: here a movie first.
    keys({KeyCode::Escape});
    EXPECT_EQ(game_.host().fullScreenView(), host::FullScreenView::Movie);
}

TEST_F(KeyboardTest, AnOverlayThatTakesTouchesTakesKeysToo) {
    PlayScene* screen = showQuestion();
    screen->addChild(BareOverlay::create());
    game_.advance(0);
    const bool soundOn = GameManager::getInstance().isSoundEnable();
    // Each of the three keys has a visible effect on the play screen, and the checks below look
    // for one effect per key.
    keys({KeyCode::M, KeyCode::Digit1, KeyCode::Escape});
    EXPECT_EQ(GameManager::getInstance().isSoundEnable(), soundOn);
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
    EXPECT_FALSE(layerUp<DialogLayer>()) << "no retire question under the overlay";
}

TEST_F(KeyboardTest, EscapeAnswersTheDialogsAndCards) {
    // The scene the review case returns to; the reference keeps it alive while the earlier cases
    // run other scenes.
    const engine::RefPtr<engine::Scene> below = engine::Scene::create();
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<bool()> closed;
    } cases[] = {
        {"locked character",
         [&] {
             game_.runScene(StageSelectScene::createScene());
             game_.tapNode("thumbnails/2");
         },
         [&] {
             const StageSelectScene* screen = GameHarness::runningScreen<StageSelectScene>();
             // The dialog being gone is not enough: the screen must take touches again as well.
             return !layerUp<DialogLayer>() && screen && screen->isTouchEnabled();
         }},
        {"trap",
         [&] {
             // These settings are shared and stay on for the cases that follow.
             AppInfo::getInstance().trapCount = 1;
             AppInfo::getInstance().trapOn = true;
             game_.runScene(ResultScene::createScene(StageManager::kScoreGood));
             game_.advance(0.1);
         },
         [&] { return !layerUp<TrapAd>(); }},
        {"review request",
         [&] {
             // With a period of 1 the very first finish brings up the request.
             AppInfo::getInstance().reviewCount = 1;
             game_.runScene(below.get());
             engine::Director::getInstance()->pushScene(FinishScene::createScene());
             game_.advance(0);
             ASSERT_TRUE(game_.runUntil(finishReady));
             game_.tapNode("btn_finish");
         },
         [&] { return engine::Director::getInstance()->getRunningScene() == below.get(); }},
    };
    GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        game_.advance(0.3);
        // Makes sure something is open; otherwise the check after Escape would pass without
        // proving anything.
        ASSERT_FALSE(c.closed());
        keys({KeyCode::Tab}); // the player turns to the keys: the ring shows
        look(c.name);
        keys({KeyCode::Escape});
        game_.advance(0.6);
        EXPECT_TRUE(c.closed());
    }
    EXPECT_FALSE(GameManager::getInstance().isAlreadyReview()) << "Escape is the review's no";
}

// The start card has no button: the keys that answer a card put it away as a touch does.
TEST_F(KeyboardTest, TheStartCardGoesOnEnterAndTheQuestionFollows) {
    GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
    game_.runScene(PlayScene::createScene());
    PlayScene* screen = GameHarness::runningScreen<PlayScene>();
    // Neither a digit nor Tab puts the card away, and the digit must not choose an answer behind
    // it.
    keys({KeyCode::Digit1, KeyCode::Tab});
    EXPECT_TRUE(layerUp<StartLayer>());
    EXPECT_EQ(screen->getState(), PlayScene::kStateNotShown);
    keys({KeyCode::Enter});
    // Long enough for the card to leave and the question to come in.
    game_.advance(1.5);
    EXPECT_FALSE(layerUp<StartLayer>());
    EXPECT_EQ(screen->getState(), PlayScene::kStateChoosing);
}

TEST_F(KeyboardTest, MSwitchesTheMusicAsTheMusicButtonDoes) {
    for (const auto& show : std::vector<std::function<void()>>{
             [&] { game_.runScene(TopScene::createScene()); }, [&] { showQuestion(); }}) {
        show();
        const bool on = GameManager::getInstance().isSoundEnable();
        const int before = taps();
        // M is pressed twice on both screens, so the sound setting ends as it began and the next
        // screen starts from the same state.
        keys({KeyCode::M});
        EXPECT_EQ(GameManager::getInstance().isSoundEnable(), !on);
        EXPECT_EQ(taps(), before + 1);
        keys({KeyCode::M});
        EXPECT_EQ(GameManager::getInstance().isSoundEnable(), on);
    }
    game_.runScene(ResultScene::createScene(StageManager::kScoreGood));
    const bool on = GameManager::getInstance().isSoundEnable();
    keys({KeyCode::M});
    EXPECT_EQ(GameManager::getInstance().isSoundEnable(), on) << "a screen without the switch";
}

// Enter on a volume card opens the volume as a tap does; the screen's guard
// holds a second press during the fade.
TEST_F(KeyboardTest, EnterPressesTheFocusedButtonWithItsGuards) {
    game_.runScene(TopScene::createScene());
    game_.advance(0);
    ASSERT_EQ(focused(), "btn_info") << "a keyboard player finds the ring on the first button";
    // From btn_info over btn_music to btn_1, as in the reading order of the top screen.
    keys({KeyCode::Tab, KeyCode::Tab});
    ASSERT_EQ(focused(), "btn_1");
    // The second Enter falls into the fade the first one started. Without the guard it could open
    // the volume again; the scene count of 1 at the end shows that no further scene was stacked.
    keys({KeyCode::Enter, KeyCode::Enter});
    EXPECT_EQ(GameManager::getInstance().getCurrentGameType(), StageManager::kDate1);
    game_.advance(0.6);
    EXPECT_TRUE(showing<StageSelectScene>());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

// Keyboard players see the ring; it is drawn over the button and goes with
// the first touch.
TEST_F(KeyboardTest, TheRingIsDrawnForKeysAndGoesWithATouch) {
    game_.runScene(ResultScene::createScene(StageManager::kScoreGood));
    // Moves the ring from btn_report, the first in reading order, to btn_ok.
    keys({KeyCode::Tab});
    ASSERT_EQ(focused(), "btn_ok");
    engine::Node* ok = game_.findNode("btn_ok");
    // The middle of the button's upper edge in screen coordinates, where the ring runs just
    // outside the button.
    const engine::Vec2 top =
        ok->convertToWorldSpace(engine::Vec2(ok->getContentSize().width / 2, ok->getContentSize().height));
    const auto pixelAbove = [&](const engine::Image& frame) {
        // Turns the upward y into an image row of the 1136 high frame and goes 6 pixels above the
        // edge: a top at y 200 gives row 930.
        return frame.getPixel(static_cast<int>(top.x), static_cast<int>(1136 - top.y - 6));
    };
    const engine::Image::Pixel ring = pixelAbove(look("result_ok"));
    // Much red and green with little blue: the ring's yellow, told apart by ranges and not by an
    // exact colour.
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 60);
    // The touch lands at the left edge, away from btn_ok, so the ring goes because of the touch
    // and not because the button was pressed.
    game_.tap(engine::Vec2(5, 500));
    EXPECT_FALSE(pixelAbove(engine::FrameCapture::captureRunningScene()) == ring);
}

} // namespace
