/*
 * Drives the result screen through its reactions, reply balloon, trap layer, rectangles,
 * interstitials and stored reading times. The fixture starts a chat and puts its own clock into
 * the screen, so reading time passes only when a test changes clockSeconds_, while game_.advance
 * moves animations and delays. A test typically shows a screen, shifts the clock, taps a button
 * and then checks the node tree, the calls recorded by the host or the key-value store. The trap
 * and interstitial counts live in GameManager and carry over from screen to screen, so the order
 * of visits decides which one is a trap turn.
 */
#include "FinishFixture.h"
#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/TrapAd.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/ResultScene.h"
#include "support/TempWritableDir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Holds whole seconds separated by commas, oldest first: readings of 4, 6 and 2 s are stored as
// "4,6,2".
const char* const kReadings = "arr_time_measurement";

class ResultSceneTest : public FinishFixture {
protected:
    explicit ResultSceneTest(const std::string& hostSettings = "movie_warmup=0;interstitial_warmup=0")
        : FinishFixture(hostSettings) {
        startPlay(kThreeQuestions, 1, StageManager::kSituationLine);
        // Splits the fixture's clock into whole seconds and milliseconds: 1700000002.9 becomes
        // second 1700000002 and millSecond 900.
        ResultScene::setClock([this] {
            UtilDate::TimeWithMillSecond at;
            at.second = static_cast<time_t>(std::floor(clockSeconds_));
            at.millSecond =
                static_cast<int32_t>(std::lround((clockSeconds_ - std::floor(clockSeconds_)) * 1000.0));
            return at;
        });
    }
    // The clock set in the constructor captures this fixture. It has to be taken out here, or a
    // later result screen would call into a destroyed object.
    ~ResultSceneTest() override { ResultScene::setClock({}); }

    void show(StageManager::kScore score = StageManager::kScoreGood) {
        game_.runScene(ResultScene::createScene(score));
    }
    // The result layer is the first child of the running scene. The result is null when the scene
    // is empty or another screen is running, so it also tells whether the result screen is still
    // up.
    ResultScene* screen() const {
        auto* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<ResultScene*>(scene->getChildren()[0])
                                                      : nullptr;
    }
    // One result screen read for seconds of the wall clock, then OK.
    void visitAndOk(double seconds) {
        show();
        // The clock moves between entering and OK because the reading is the difference between
        // the two; moved before show() it would measure nothing.
        clockSeconds_ += seconds;
        ASSERT_TRUE(game_.tapNode("btn_ok"));
        // A frame of zero length lets the following screen take over without running any delay.
        game_.advance(0.0);
    }
    static std::string stored() {
        // The fallback tells a key that was never written from one that holds an empty string.
        return engine::KeyValueStore::getInstance().getStringForKey(kReadings, "<none>");
    }
    static void store(const std::string& readings) {
        engine::KeyValueStore::getInstance().setStringForKey(kReadings, readings);
    }
    // Counts over the host's whole record of calls, including rectangles hidden since. A test that
    // wants the share of one screen has to subtract an earlier count.
    size_t rectanglesAt(const char* place) {
        size_t count = 0;
        for (const auto& shown : hostField("showRectangle", "place")) count += shown == place;
        return count;
    }
    int trapCounter() const { return GameManager::getInstance().trapCounter; }
    // Searches the whole tree below the node; the node itself is not counted.
    static int countDialogs(const engine::Node* node) {
        int count = 0;
        for (const engine::Node* child : node->getChildren()) {
            count += dynamic_cast<const DialogLayer*>(child) != nullptr ? 1 : 0;
            count += countDialogs(child);
        }
        return count;
    }

    // Tests shift this by the seconds they want to measure, so only differences matter, not the
    // starting value.
    double clockSeconds_ = 1700000000.0;
};

TEST_F(ResultSceneTest, EachGradeShowsItsReaction) {
    struct Case {
        StageManager::kScore score;
        const char* sound;
        const char* image;
        size_t particles;
        // Height of the background right after the screen is shown, before any frame has moved it.
        float bgStartY;
    };
    const Case cases[] = {
        {StageManager::kScoreGood, "good.mp3", "good", 1, 568},
        {StageManager::kScoreNormal, "normal.mp3", "normal", 1, 568},
        {StageManager::kScoreBad, "bad.mp3", "bad", 0, 728},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // Without this the count would include sounds played before this case.
        engine::AudioEngine::getInstance().clearPlayHistory();
        show(c.score);
        EXPECT_EQ(effectsPlayed(c.sound), 1);
        EXPECT_TRUE(showsImage("bg", std::string("Date1/images/result/bg_") + c.image + ".png"));
        EXPECT_TRUE(showsImage("fukidashi/icon", std::string("Date1/images/result/") + c.image + ".png"));
        EXPECT_TRUE(showsImage("chara", "Common/images/chara/2/phone.png"));
        ASSERT_NE(game_.findNode("container_particle"), nullptr);
        EXPECT_EQ(game_.findNode("container_particle")->getChildrenCount(), c.particles);
        EXPECT_FLOAT_EQ(game_.findNode("bg")->getPositionY(), c.bgStartY);
        // Half a second has to be enough for the bad grade's background to come down the 160 px
        // from 728 to 568. The other two grades start at 568 and must still be there.
        game_.advance(0.5);
        EXPECT_FLOAT_EQ(game_.findNode("bg")->getPositionY(), 568.0f);
        game_.advance(0.5);
        keepFrame(std::string("result_") + c.image);
        // Place 2 is the result screen's own rectangle; the trap uses place 1.
        EXPECT_EQ(lastField("showRectangle", "place"), "2");
    }
}

// The character's reply to the chosen answer stands in the balloon under the
// grade's picture, set as the play screen sets its bubbles; an answer without
// one shows the picture alone, as it always has.
TEST_F(ResultSceneTest, TheBalloonHoldsTheReplyToTheChosenAnswer) {
    // The second answer has no text_reaction_2 and so stands for an answer without a reply. The
    // fourth has a reply but no score4, which does not matter here because the grade is handed to
    // show() directly.
    startPlay(R"({"data_date_1": [{"stageId": 1, "charaId": 2, "gender": 1, "section": [
        {"sectionId": 1, "type": 1, "score1": 2, "score2": 0, "score3": 1,
         "text_reaction_1": "うれしい！", "text_reaction_3": "ありがとう、すごくうれしいよ！",
         "text_reaction_4": "そっか……それならしかたないね。でも、つぎはいっしょに行こうね。約束だよ！"}]}]})",
              1, StageManager::kSituationLine);
    const struct {
        // Counted from 0, while the keys in the stage file count from 1: choice 2 shows
        // text_reaction_3.
        int32_t choice;
        StageManager::kScore grade;
        const char* reaction; // "" for none
        int lines;
    } cases[] = {
        {0, StageManager::kScoreGood, "うれしい！", 1},
        {2, StageManager::kScoreNormal, "ありがとう、すごくうれしいよ！", 2},
        {3, StageManager::kScoreBad,
         "そっか……それならしかたないね。でも、つぎはいっしょに行こうね。約束だよ！", 4},
        {1, StageManager::kScoreBad, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // The choice must be set before the screen is built, since the balloon takes its reply
        // from the current answer.
        GameManager::getInstance().setCurrentAnswer(c.choice);
        show(c.grade);
        keepFrame("result_reaction_" + std::to_string(c.choice + 1));
        engine::Node* balloon = game_.findNode("fukidashi");
        ASSERT_NE(balloon, nullptr);
        engine::Node* icon = balloon->getChildByName("icon");
        ASSERT_NE(icon, nullptr);
        const auto* label = dynamic_cast<engine::Label*>(balloon->getChildByName("label_reaction"));
        // Without a reply there must be no label node at all, and the picture and hearts keep
        // their plain places. The checks after this branch need a label, so the case ends here.
        if (!*c.reaction) {
            EXPECT_EQ(label, nullptr);
            EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
            EXPECT_EQ(icon->getPosition(), engine::Vec2(150, 140));
            EXPECT_EQ(game_.findNode("container_particle")->getPosition(), engine::Vec2(452, 880));
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.reaction);
        EXPECT_EQ(label->getLineCount(), c.lines);
        // A reply of one line is centred; one that wraps to two or more lines is not.
        EXPECT_EQ(label->getHorizontalAlignment() == engine::TextHAlignment::Center, c.lines == 1);
        // Inside the balloon's rim and above its tail, under the picture.
        const engine::Size size = balloon->getContentSize();
        // Label and picture are both direct children of the balloon, so their boxes can be
        // compared with each other and with its size.
        const engine::Rect text = label->getBoundingBox();
        const engine::Rect picture = icon->getBoundingBox();
        EXPECT_LE(text.size.width, size.width - 40);
        // The margin is 20 px a side, and each edge may pass it by 5 px: the left edge may stand
        // at 15 but not at 14. The width check above has no such allowance.
        EXPECT_GE(text.getMinX(), 20 - 5);
        EXPECT_LE(text.getMaxX(), size.width - 20 + 5);
        EXPECT_GE(text.getMinY(), 32);
        EXPECT_LE(text.getMaxY(), picture.getMinY());
        EXPECT_LE(picture.getMaxY(), size.height - 16);
        EXPECT_GE(picture.getMinX(), 0);
        // The hearts rise from the picture, above the text.
        const engine::Node* hearts = game_.findNode("container_particle");
        ASSERT_NE(hearts, nullptr);
        // World coordinates put the hearts' origin and the top edge of the text on one scale,
        // whatever their parents are.
        EXPECT_GE(hearts->convertToWorldSpace(engine::Vec2(0, 0)).y,
                  balloon->convertToWorldSpace(engine::Vec2(0, text.getMaxY())).y);
    }
}

// A reply takes longer to read: the time until OK is measured and stored as on
// any result screen, and the trap's delay follows the longer readings.
TEST_F(ResultSceneTest, AScreenWithAReplyMeasuresItsReadingTimeAsAnyOther) {
    startPlay(R"({"data_date_1": [{"stageId": 1, "charaId": 2, "gender": 1, "section": [
        {"sectionId": 1, "type": 1, "score1": 2, "text_reaction_1": "ほんと？うれしいな。また話そうね"}]}]})",
              1, StageManager::kSituationLine);
    auto& config = AppInfo::getInstance();
    config.trapCount = 3;
    config.trapOn = true;
    // Each pair is the least mean reading in seconds and the delay it gives. A mean of 7 reaches
    // the 5 s entry and waits 1.5 s; a mean of 3 would fall to the last entry and wait 0.6 s.
    config.trapTimings = {{5.0f, 1.5f}, {0.0f, 0.6f}};
    // The same question each time (the next screen moves the play on).
    const auto again = [] {
        GameManager::getInstance().startPlayAt(1, StageManager::kSituationLine, 0);
        GameManager::getInstance().setCurrentAnswer(0);
    };
    // The two visits bring the trap count to 2, so the screen shown after the loop is the third
    // and, with trapCount 3, the trap turn.
    for (const char* readings : {"7", "7,7"}) {
        again();
        show();
        ASSERT_NE(game_.findNode("fukidashi/label_reaction"), nullptr)
            << "the screen read is the one with the reply";
        clockSeconds_ += 7.0;
        ASSERT_TRUE(game_.tapNode("btn_ok"));
        game_.advance(0.0);
        EXPECT_EQ(stored(), readings);
    }
    again();
    show(); // the trap turn: a mean reading of 7 s gives the trap 1.5 s
    // 1.4 s and then 1.6 s in all lie on either side of the expected 1.5 s; the other entry's 0.6
    // s would already fail the first check.
    game_.advance(1.4);
    EXPECT_EQ(game_.findNode("TrapAd"), nullptr);
    game_.advance(0.2);
    EXPECT_NE(game_.findNode("TrapAd"), nullptr);
}

TEST_F(ResultSceneTest, EveryThirdScreenOpensTheTrapAfterTheReadingDelay) {
    auto& config = AppInfo::getInstance();
    config.trapCount = 3;
    config.trapOn = true;
    // A mean equal to the limit belongs to that entry: (4 + 6) / 2 = 5 selects 1.5 s.
    config.trapTimings = {{5.0f, 1.5f}, {0.0f, 0.6f}};

    visitAndOk(4.0);
    visitAndOk(6.0);
    EXPECT_EQ(stored(), "4,6");
    EXPECT_EQ(trapCounter(), 2);

    show(); // mean reading 5 s: the trap opens 1.5 s after entering
    game_.advance(1.4);
    EXPECT_EQ(game_.findNode("TrapAd"), nullptr);
    game_.advance(0.2);
    ASSERT_NE(dynamic_cast<TrapAd*>(game_.findNode("TrapAd")), nullptr);
    // The count goes back to 0 when the trap opens, not when its screen is entered.
    EXPECT_EQ(trapCounter(), 0);
    EXPECT_EQ(lastField("showRectangle", "place"), "1");

    // The trap takes the OK press; its close button gives the screen back.
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    EXPECT_NE(game_.findNode("TrapAd"), nullptr);
    // These seconds pass on the trap turn and must not turn up in the stored readings checked
    // below.
    clockSeconds_ += 9.0;
    auto* trap = game_.findNode("TrapAd");
    ASSERT_NE(trap, nullptr);
    ASSERT_FALSE(trap->getChildren().empty());
    game_.tap(game_.worldCenter(trap->getChildren()[0]));
    EXPECT_EQ(game_.findNode("TrapAd"), nullptr);
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    game_.advance(0.0);
    EXPECT_EQ(stored(), "4,6") << "a trap turn measures nothing";

    // After a trap turn counting starts at 1 and measuring resumes, with the new reading placed
    // behind the two old ones.
    visitAndOk(2.0);
    EXPECT_EQ(trapCounter(), 1);
    EXPECT_EQ(stored(), "4,6,2");
}

// The trap is an opaque black layer over the whole screen: the reaction's
// floating hearts (a container the layout puts over the screen's other
// nodes) stay under it, and so they do under the report's dialog.
TEST_F(ResultSceneTest, TheTrapAndTheReportDialogCoverTheParticles) {
    auto& config = AppInfo::getInstance();
    // With a count of 1 every screen is a trap turn. No readings are stored yet, so the delay is
    // 0.3 s and the trap is open after the 0.4 s below.
    config.trapCount = 1;
    config.trapOn = true;
    show(StageManager::kScoreGood);
    game_.advance(0.4);
    engine::Node* trap = game_.findNode("TrapAd");
    ASSERT_NE(trap, nullptr);
    game_.advance(0.8); // hearts on their way up
    keepFrame("result_trap");
    const engine::Image frame = engine::FrameCapture::captureRunningScene();
    ASSERT_FALSE(frame.isEmpty());
    const engine::Node* close = trap->getChildren().at(0);
    const engine::Size closeSize = close->getContentSize();
    // The button's box is taken to world coordinates because the pixels are tested there; its own
    // white or coloured pixels must not count as lit.
    const engine::Rect closeBox =
        close->getNodeToWorldTransform().apply(engine::Rect(0, 0, closeSize.width, closeSize.height));
    int lit = 0;
    // Looking at every second pixel both ways covers the frame with a quarter of the work.
    for (int y = 0; y < frame.getHeight(); y += 2) {
        for (int x = 0; x < frame.getWidth(); x += 2) {
            // Image rows count down from the top while world y counts up from the bottom: row 0 is
            // y 1136 and row 1000 is y 136. This relies on the frame having one pixel per world
            // unit.
            if (closeBox.containsPoint(engine::Vec2(static_cast<float>(x), static_cast<float>(1136 - y))))
                continue;
            const auto pixel = frame.getPixel(x, y);
            // Leaves room for a nearly black pixel: 8 + 8 + 8 = 24 still counts as dark, 9 + 8 + 8
            // = 25 as lit.
            lit += pixel.r + pixel.g + pixel.b > 24 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels of the screen show through the trap";

    // The report's thanks lie over the hearts too.
    config.trapCount = 100;
    // The raised count keeps this screen from being a trap turn, so no trap can take the tap on
    // the report button.
    show(StageManager::kScoreGood);
    ASSERT_TRUE(game_.tapNode("btn_report"));
    std::vector<engine::Node*> order;
    // The list runs in drawing order, so a node with a higher index lies over those before it.
    engine::Director::getInstance()->getRunningScene()->collectDrawOrder(order);
    const auto at = [&order](const engine::Node* node) {
        // A node that is not in the list gets the index past its end, so hearts that were not
        // drawn would fail the comparison below and not pass by accident.
        return std::find(order.begin(), order.end(), node) - order.begin();
    };
    engine::Node* hearts = game_.findNode("container_particle");
    ASSERT_NE(hearts, nullptr);
    ASSERT_FALSE(hearts->getChildren().empty());
    const engine::Node* dialog = nullptr;
    for (const engine::Node* node : order) {
        // The loop runs on after a match and so keeps the dialog drawn last.
        if (dynamic_cast<const DialogLayer*>(node)) dialog = node;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(at(hearts->getChildren()[0]), at(dialog));
}

// Left up, the screen's rectangle would lie over the next screens' buttons
// and over the trap layer's close button.
TEST_F(ResultSceneTest, TheScreensRectangleGoesWhenItLeavesAndWhenTheTrapOpens) {
    auto& config = AppInfo::getInstance();
    config.trapCount = 2;
    config.trapOn = true;
    // Keeps interstitials out of the test, so that a rectangle which goes on OK goes because the
    // screen is left.
    config.interstitialCount = 100;
    // Follows the rectangles now on the screen, by place, whereas rectanglesAt counts past calls.
    // The same reference is read again after each step.
    const auto& rectangles = game_.host().rectangles();
    show();
    EXPECT_EQ(rectangles.count(2), 1u);
    game_.advance(0.2);
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    EXPECT_EQ(rectangles.count(2), 0u) << "no interstitial was due";

    show(); // the second screen is a trap turn: the trap opens after 0.3 s
    game_.advance(0.4);
    ASSERT_NE(game_.findNode("TrapAd"), nullptr);
    // The screen's rectangle has to be gone by the time the trap's own is up.
    EXPECT_EQ(rectangles.count(2), 0u);
    EXPECT_EQ(rectangles.count(1), 1u);
}

// A finger put down on a button just before the trap opens and lifted under
// it: nothing happens below the trap (a report dialog over the trap would lie
// under the trap's rectangle, with the trap's close button under the dialog).
TEST_F(ResultSceneTest, APressThatEndsUnderTheTrapActsOnNothing) {
    auto& config = AppInfo::getInstance();
    // Both buttons need a trap turn of their own: the first trap sets the count to 0, and the
    // second screen brings it back to 1.
    config.trapCount = 1;
    config.trapOn = true;
    for (const char* button : {"btn_report", "btn_ok"}) {
        SCOPED_TRACE(button);
        show(); // a trap turn: the trap opens after 0.3 s
        ResultScene* shown = screen();
        ASSERT_NE(shown, nullptr);
        const engine::Vec2 point = game_.worldCenter(game_.findNode(button));
        // Press and release are sent separately at the same point, so without the trap in between
        // they would make a complete tap.
        game_.press(point);
        game_.advance(0.4);
        ASSERT_NE(game_.findNode("TrapAd"), nullptr);
        game_.release(point);
        game_.advance(0.5);
        EXPECT_EQ(countDialogs(shown), 0) << "no dialog over the trap";
        // Comparing the pointers shows that this very screen is still running, not merely another
        // result screen.
        EXPECT_EQ(screen(), shown) << "the screen stays under its trap";
        EXPECT_NE(game_.findNode("TrapAd"), nullptr);
    }
}

TEST_F(ResultSceneTest, OkBeforeTheDelayCancelsTheTrapAndTheNextScreenIsATrapTurnAgain) {
    auto& config = AppInfo::getInstance();
    config.trapCount = 3;
    config.trapOn = true;
    // Makes the next screen the third one without visiting two others, which would store readings
    // and change the delay.
    GameManager::getInstance().trapCounter = 2;
    show(); // nothing stored: 0.3 s
    game_.advance(0.2);
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    // Well past the 0.3 s, so a delay that outlived its screen would show itself here.
    game_.advance(1.0);
    EXPECT_EQ(game_.findNode("TrapAd"), nullptr);
    // No trap opened, so the count stays at 3 instead of returning to 0. The next screen is still
    // a trap turn, and the count is cleared once its trap is up.
    EXPECT_EQ(trapCounter(), 3);
    EXPECT_EQ(rectanglesAt("1"), 0u);

    show();
    game_.advance(0.3);
    EXPECT_NE(game_.findNode("TrapAd"), nullptr);
    EXPECT_EQ(trapCounter(), 0);
}

TEST_F(ResultSceneTest, TrapTurnWithTrapOffStartsTheCountAgainWithoutMeasuring) {
    AppInfo::getInstance().trapCount = 3;
    visitAndOk(3.0);
    visitAndOk(5.0);
    visitAndOk(7.0);
    // The third visit reaches trapCount and clears the count even though no trap opens. Its 7 s
    // are not stored, as on any trap turn.
    EXPECT_EQ(trapCounter(), 0);
    EXPECT_EQ(stored(), "3,5");
    game_.advance(2.0);
    EXPECT_EQ(rectanglesAt("1"), 0u);
    // One for each of the three screens; being a trap turn does not keep the third from showing
    // its own.
    EXPECT_EQ(rectanglesAt("2"), 3u);
}

TEST_F(ResultSceneTest, ReadingsKeepTheLastThreeWholeNonNegativeSeconds) {
    struct Case {
        const char* stored;
        double seconds;
        const char* expected;
    };
    // The new reading goes to the end, and entries drop off the front until three are left:
    // "1,2,3,4" with 5 loses both 1 and 2. Fractions are cut, so 2.9 gives 2, and a negative time
    // counts by its size, so -3.5 gives 3. Old entries are kept as text, even "abc".
    const Case cases[] = {
        {"3,5,10", 8.0, "5,10,8"}, {"", 2.9, "2"}, {"4", -3.5, "4,3"}, {"7,abc", 1.0, "7,abc,1"},
        {"1,2,3,4", 5.0, "3,4,5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultScene::appendReading(c.stored, c.seconds), c.expected)
            << c.stored << " + " << c.seconds;
    }

    // Three visits follow; a count of 5 keeps them all off the trap turn, where nothing would be
    // measured.
    AppInfo::getInstance().trapCount = 5;
    store("3,5,10");
    visitAndOk(8.0);
    EXPECT_EQ(stored(), "5,10,8");
    visitAndOk(2.9);
    EXPECT_EQ(stored(), "10,8,2");
    // A wall clock set back while reading.
    show();
    clockSeconds_ -= 3.5;
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    // No frame runs between the tap and this check, so the reading is stored while the press is
    // being handled.
    EXPECT_EQ(stored(), "8,2,3");
}

TEST_F(ResultSceneTest, TrapDelayComesFromTheMeanOfTheStoredReadings) {
    // The limits run from high to low, and the entry with the highest limit that the mean reaches
    // gives the delay.
    AppInfo::getInstance().trapTimings = {
        {100.0f, 1.0f}, {10.0f, 2.0f}, {7.6f, 3.0f}, {4.0f, 4.0f}, {0.0f, 5.0f}};
    struct Case {
        const char* stored;
        float delay;
    };
    // The mean keeps its fraction: 23 / 3 is about 7.67 and reaches 7.6, where a whole 7 would
    // give 4 s. In "abc,,9" the empty entry is left out, so the mean is 9 / 2 and not 9 / 3, which
    // would give 5 s. With nothing stored the table is not used and the delay is 0.3 s.
    const Case cases[] = {
        {"5,10,8", 3.0f}, // about 7.67
        {"3,5,10", 4.0f}, // 6
        {"abc,,9", 4.0f}, // not a number counts as 0: 4.5
        {"x", 5.0f},      {"", 0.3f},
    };
    show(StageManager::kScoreBad);
    for (const auto& c : cases) {
        // One screen serves all cases because getTimingShowAd reads the store anew on each call.
        store(c.stored);
        EXPECT_FLOAT_EQ(screen()->getTimingShowAd(), c.delay) << c.stored;
    }
}

// The one-button dialog's nodes, served after the game's own resources
// (which take precedence once they hold the dialog's layout).
void provideDialogLayout(const TempWritableDir& dir) {
    std::filesystem::create_directories(dir.file("layouts/Common/layers"));
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the new root is set.
    std::ofstream(dir.file("layouts/Common/layers/DialogLayer.csb"))
        << R"({"root": {"type": "node", "children": [
      {"type": "container", "name": "contents", "position": [320, 568], "size": [400, 300], "anchor": [0.5, 0.5],
       "children": [{"type": "button", "name": "btn_left", "position": [200, 60], "size": [200, 80]},
                    {"type": "node", "name": "frame", "children": [{"type": "text", "name": "label"}]}]}]}})";
    auto& files = engine::FileUtils::getInstance();
    auto roots = files.getResourceRoots();
    roots.push_back(dir.path());
    files.setResourceRoots(roots);
}

TEST_F(ResultSceneTest, ReportThanksAndBringsTheRectangleBackOnlyOffATrapTurn) {
    provideDialogLayout(game_.writableDir());
    struct Case {
        int trapCount;
        size_t rectanglesShown;
    };
    // With a count of 5 the rectangle is shown on entering and again when the dialog closes, which
    // makes 2. With a count of 1 the screen is a trap turn and shows it on entering only.
    for (const Case c : {Case{5, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.trapCount);
        AppInfo::getInstance().trapCount = c.trapCount;
        // Each case starts from 0, so its one screen is a trap turn only when trapCount is 1.
        GameManager::getInstance().trapCounter = 0;
        store("");
        // The host's record runs on through both cases, so each compares with the count before its
        // own screen.
        const size_t before = rectanglesAt("2");
        show(StageManager::kScoreNormal);
        clockSeconds_ += 4.0;
        ASSERT_TRUE(game_.tapNode("btn_report"));
        EXPECT_EQ(lastField("sendScreen", "name"), "納得いかない0_男性1_LINE_1");
        EXPECT_EQ(lastField("hideRectangle", "place"), "2");
        EXPECT_EQ(textAt("frame/label"), "☆ご意見誠にありがとうございます☆");
        game_.advance(0.3);
        ASSERT_TRUE(game_.tapNode("btn_left"));
        game_.advance(0.3);
        EXPECT_EQ(game_.findNode("btn_left"), nullptr);
        EXPECT_EQ(rectanglesAt("2") - before, c.rectanglesShown);
        ASSERT_TRUE(game_.tapNode("btn_ok"));
        // Four seconds passed on the clock, so a reading taken in spite of the report would appear
        // here as "4".
        EXPECT_EQ(stored(), "") << "a reported screen gives no reading";
    }
}

TEST_F(ResultSceneTest, TwoPressesOfOkInOneFrameCountOnce) {
    AppInfo::getInstance().interstitialCount = 2;
    show();
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    game_.advance(0.0);
    // With interstitialCount 2, a second press that counted would have shown an interstitial; a
    // count of 1 proves that it was ignored.
    EXPECT_EQ(GameManager::getInstance().getCountTimingInterstitial(), 1);
    EXPECT_EQ(hostCalls("showInterstitial"), 0u);
}

class ResultInterstitialTest : public ResultSceneTest {
protected:
    // Here the host answers that no interstitial can be shown, however many visits are made.
    ResultInterstitialTest() : ResultSceneTest("interstitial_warmup=0;off=canShowInterstitial") {}
};

TEST_F(ResultSceneTest, OkShowsAnInterstitialEveryConfiguredCount) {
    AppInfo::getInstance().interstitialCount = 2;
    auto& game = GameManager::getInstance();
    visitAndOk(1.0);
    EXPECT_EQ(hostCalls("showInterstitial"), 0u);
    // The first visit only counts. The second reaches the configured 2, shows the interstitial and
    // sets the count back to 0.
    EXPECT_EQ(game.getCountTimingInterstitial(), 1);
    visitAndOk(1.0);
    EXPECT_EQ(hostCalls("showInterstitial"), 1u);
    EXPECT_EQ(lastField("hideRectangle", "place"), "2");
    EXPECT_EQ(game.getCountTimingInterstitial(), 0);
    // The interstitial does not hold up the play: the next screen is already running behind it.
    EXPECT_NE(dynamic_cast<NextScene*>(engine::Director::getInstance()->getRunningScene()->getChildren()[0]),
              nullptr);
}

TEST_F(ResultInterstitialTest, OkWithoutAnInterstitialReadyOnlyCounts) {
    AppInfo::getInstance().interstitialCount = 2;
    for (int visit = 0; visit < 3; ++visit) visitAndOk(1.0);
    EXPECT_EQ(hostCalls("showInterstitial"), 0u);
    // Only a shown interstitial clears the count, so it goes on past the configured 2.
    EXPECT_EQ(GameManager::getInstance().getCountTimingInterstitial(), 3);
}

} // namespace
