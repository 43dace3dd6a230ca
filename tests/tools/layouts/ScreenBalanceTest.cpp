// Where the eye expects things, measured on the drawn frame: a dialog's
// message in the middle of the panel's space above its buttons, the finish
// screen's score (with its unit) on its balloon's centre line, and the result
// screen's objection button clear of the balloon.
#include "DrawnBox.h"
#include "engine/app/FrameCapture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/ReviewLayer.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/ResultScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The drawn frame, kept to look at when QUILLMERE_SCREENSHOT_DIR is set.
engine::Image capture(const std::string& name) {
    const engine::Image frame = engine::FrameCapture::captureRunningScene();
    if (const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR"))
        frame.savePng(std::string(dir) + "/" + name + ".png");
    return frame;
}

// The box (world units, the frame at design size) of the pixels inside area
// within a small distance of colour: the ink of a text.
DrawnBox inkBox(const engine::Image& frame, const DrawnBox& area, engine::Color3B colour) {
    // Starts inside out, so the first matching pixel sets all four sides and a search that finds
    // nothing leaves a box that counts as empty.
    DrawnBox ink{1e9f, 1e9f, -1e9f, -1e9f};
    const int height = frame.getHeight();
    for (int y = std::max(0, static_cast<int>(area.minY)); y < std::min(height, static_cast<int>(area.maxY));
         ++y) {
        for (int x = std::max(0, static_cast<int>(area.minX));
             x < std::min(frame.getWidth(), static_cast<int>(area.maxX)); ++x) {
            // The picture's rows run down while y runs up: in a frame 100 high, y 0 reads row 99.
            const auto pixel = frame.getPixel(x, height - 1 - y);
            // The three channel differences are added up. Against (90, 70, 82), a pixel of (100,
            // 80, 92) differs by exactly 30 and still counts; (101, 80, 92) does not. This takes
            // in slightly blended edge pixels but not strongly blended ones.
            if (std::abs(pixel.r - colour.r) + std::abs(pixel.g - colour.g) + std::abs(pixel.b - colour.b) >
                30)
                continue;
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            // A pixel covers one whole unit, hence the + 1: a single match at (5, 7) gives the box
            // from (5, 7) to (6, 8), which is not empty.
            ink = {std::min(ink.minX, fx), std::min(ink.minY, fy), std::max(ink.maxX, fx + 1),
                   std::max(ink.maxY, fy + 1)};
        }
    }
    return ink;
}

// The colour by which the dialog test finds the message's ink.
const engine::Color3B kText(90, 70, 82);

// Finds the free space between the highest button and the panel's top edge, or the stars where
// there are some, then compares its middle with the middle of the message's pixels. Measuring
// pixels rather than the label's box leaves out any empty margin the label has.
TEST(ScreenBalance, ADialogsMessageStandsInTheMiddleOfTheSpaceAboveItsButtons) {
    GameHarness game;
    const struct {
        const char* name;
        std::function<engine::Node*()> create;
        const char* panel;
        bool starsOnTop; // the space ends under the panel's stars
    } cases[] = {
        {"one_line",
         [] {
             return DialogLayer::create("☆ご意見誠にありがとうございます☆", DialogLayer::kBtnTypeOk,
                                        DialogLayer::kBtnTypeNone);
         },
         "contents/frame", false},
        {"two_lines",
         [] {
             return DialogLayer::create("あきらめると最初からになります\nよろしいですか？",
                                        DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk);
         },
         "contents/frame", false},
        {"four_lines",
         [] {
             return DialogLayer::create(
                 "☆ロックされています☆\n\nまだ会話のやりとりをしていない女性と\n会話すると解除されますよ！",
                 DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone);
         },
         "contents/frame", false},
        {"review", [] { return ReviewLayer::create(); }, "contents/panel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = engine::Scene::create();
        game.runScene(scene);
        scene->addChild(c.create());
        game.advance(0.5);
        const engine::Image frame = capture(std::string("dialog_") + c.name);
        const DrawnBox panel = DrawnBox::ofPicture(game.findNode(c.panel));
        // Starting from the panel's bottom edge, only a button that reaches higher raises the
        // lower limit of the space.
        float buttonsTop = panel.minY;
        // Only direct children of contents are looked at, so a button nested deeper would not
        // count.
        for (const engine::Node* node : game.findNode("contents")->getChildren()) {
            if (dynamic_cast<const engine::ui::Button*>(node))
                buttonsTop = std::max(buttonsTop, DrawnBox::ofPicture(node).maxY);
        }
        DrawnBox space{panel.minX, buttonsTop, panel.maxX, panel.maxY};
        // The lowest pixel in the stars' colour becomes the top of the space. The search starts
        // above the buttons, so nothing in that colour further down can be taken for a star.
        if (c.starsOnTop) space.maxY = inkBox(frame, space, engine::Color3B(0xff, 0xd5, 0x4a)).minY;
        // Inside the panel's rim and shadow, where only the message is drawn.
        const DrawnBox ink =
            inkBox(frame, {space.minX + 30, space.minY, space.maxX - 30, space.maxY - 30}, kText);
        ASSERT_FALSE(ink.empty());
        // With buttons up to 300 and the panel's top at 700, the middle is 500, and the ink's
        // middle may lie from 494 to 506.
        EXPECT_NEAR(ink.midY(), space.midY(), 6) << "ink from " << ink.minY << " to " << ink.maxY
                                                 << ", space from " << space.minY << " to " << space.maxY;
        EXPECT_NEAR(ink.midX(), panel.midX(), 6);
    }
}

// The stage data the result and finish screens read.
void startPlay(GameHarness& game) {
    // Both questions are of type 1, the situation chosen below, so a play there has two questions
    // to score.
    game.writeStageFile(R"({"data_date_1": [{"stageId": 1, "charaId": 1, "first_open": 1, "gender": 2,
      "section": [{"sectionId": 1, "type": 1, "score1": 2}, {"sectionId": 2, "type": 1, "score1": 2}]}]})");
    // The reset comes after the file is written and before the volume and stage are chosen, so
    // that the choice is made on the new data.
    StageManager::getInstance().reset();
    GameManager::getInstance().setGameType(StageManager::kDate1);
    GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
}

// Plays through three scores, since their different digit counts change the width of the centred
// line. The ink is searched in the drawn frame, so the number and the unit beside it are measured
// as one.
TEST(ScreenBalance, TheFinishScoreAndItsUnitSitOnTheBalloonsCentreLine) {
    GameHarness game;
    startPlay(game);
    for (const int score : {0, 50, 100}) {
        SCOPED_TRACE(score);
        // Chosen again for each score, because points add up: the equality check below needs every
        // round to start from zero.
        GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
        // Two questions: each good answer is worth 50.
        for (int points = 0; points < score; points += 50)
            GameManager::getInstance().addCurrentScore(StageManager::kScoreGood);
        // 0 adds no answer, 50 adds one and 100 adds two.
        ASSERT_EQ(GameManager::getInstance().getCurrentScore(), score);
        engine::Scene* scene = FinishScene::createScene();
        auto* finish = dynamic_cast<FinishScene*>(scene->getChildren().at(0));
        game.runScene(scene);
        // The finish screen is awaited by its own ready state, for at most 5 seconds, rather than
        // by a fixed delay.
        ASSERT_TRUE(game.runUntil([finish] { return finish->isButtonsReady(); }, 5.0));
        game.advance(1.0);
        engine::Node* balloon = game.findNode("container_capture/fukidashi");
        // The balloon is held still at its normal size before the capture, so that the frame and
        // the box computed from the node afterwards describe the same state.
        balloon->stopAllActions();
        balloon->setScale(1.0f);
        const engine::Image frame = capture("finish_" + std::to_string(score));
        const DrawnBox area = DrawnBox::ofPicture(balloon);
        const auto* number =
            dynamic_cast<const engine::ui::Text*>(game.findNode("container_capture/fukidashi/label_score"));
        ASSERT_NE(number, nullptr);
        // The colour is read from the label itself, so a change of the accent colour needs no
        // change here.
        const engine::Color4B accent = number->getTextColor();
        // As high as the number but as wide as the whole balloon, so a unit in the same colour is
        // included wherever it stands in the row.
        const DrawnBox numberRow{area.minX, DrawnBox::ofContent(number).minY, area.maxX,
                                 DrawnBox::ofContent(number).maxY};
        const DrawnBox ink = inkBox(frame, numberRow, engine::Color3B(accent.r, accent.g, accent.b));
        ASSERT_FALSE(ink.empty());
        EXPECT_NEAR(ink.midX(), area.midX(), 8)
            << "the score's ink runs from " << ink.minX << " to " << ink.maxX;
    }
}

// Only the volume changes between rounds; the stage data set up once serves them all. The balloon
// is measured at its largest, so a button clear of it here is clear during the whole pulse.
TEST(ScreenBalance, TheObjectionButtonStandsClearOfTheResultBalloonInEveryVolume) {
    GameHarness game;
    startPlay(game);
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        SCOPED_TRACE(volume);
        GameManager::getInstance().setGameType(static_cast<StageManager::kGameType>(volume));
        game.runScene(ResultScene::createScene(StageManager::kScoreGood));
        game.advance(0.0);
        engine::Node* balloon = game.findNode("fukidashi");
        balloon->stopAllActions();
        balloon->setScale(1.1f); // the largest of its pulse
        const DrawnBox drawn = DrawnBox::ofPicture(balloon);
        for (const char* name : {"btn_report", "btn_ok"}) {
            const DrawnBox button = DrawnBox::ofPicture(game.findNode(name));
            // A gap of 4 units on one side is enough. A button whose top is at 100 passes below a
            // balloon that starts at 104, but not one that starts at 103, unless another side is
            // clear.
            const bool clear = button.maxX + 4 <= drawn.minX || drawn.maxX + 4 <= button.minX ||
                               button.maxY + 4 <= drawn.minY || drawn.maxY + 4 <= button.minY;
            EXPECT_TRUE(clear) << name << " from (" << button.minX << ", " << button.minY << ") to ("
                               << button.maxX << ", " << button.maxY << ") meets the balloon from ("
                               << drawn.minX << ", " << drawn.minY << ") to (" << drawn.maxX << ", "
                               << drawn.maxY << ")";
        }
        // The returned image is not used; the call only leaves a screenshot when the folder is
        // set.
        if (volume == 0) capture("result_balloon");
    }
}

} // namespace
