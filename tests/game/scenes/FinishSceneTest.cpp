/*
 * Drives the finish screen from its capture to its end: score and closing line, the picture kept
 * for sharing, the share text, and the review request on the way out. The fixture keeps a plain
 * scene at the bottom of the stack and pushes finish screens onto it, so a finished screen is
 * recognised by that scene running again. Buttons answer after the capture is done, which is why
 * the tests wait for isButtonsReady() before they tap. Score, review count and settings live in
 * singletons, and the tests set them before the step that reads them.
 */
#include "FinishFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/layers/ReviewLayer.h"
#include "game/scenes/FinishScene.h"

#include <cstdint>
#include <fstream>

namespace {

// Width and height from a PNG file's header; zeros when it is not one.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    // The first 24 bytes suffice: the PNG signature takes 8, the length and type of the first
    // chunk 8 more, then come width and height with 4 bytes each. A missing or shorter file leaves
    // the stream failed and gives zeros.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    if (!file || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG numbers are big-endian: 00 00 02 80 gives 2 * 256 + 128 = 640. The bytes are widened
    // before the shift because a byte of 128 or more shifted by 24 would not fit a signed int.
    const auto word = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               header[at + 3];
    };
    return {word(16), word(20)};
}

// Starts stage 1's smartphone situation with three questions and no grade yet, over an empty
// running scene. A test adds its grades before push().
class FinishSceneTest : public FinishFixture {
protected:
    FinishSceneTest() {
        startPlay(kThreeQuestions, 1, StageManager::kSituationLine);
        AppInfo::getInstance().shareLink = "https://quillmere.example/app";
        game_.runScene(below_.get());
    }

    // Puts a new finish screen on the stack and returns it. The frame of no time makes the pushed
    // scene the running one without moving its animations or the capture on. The stack owns the
    // screen, so the pointer must not be used once the screen has finished.
    FinishScene* push() {
        engine::Scene* scene = FinishScene::createScene();
        auto* screen = dynamic_cast<FinishScene*>(scene->getChildren().at(0));
        engine::Director::getInstance()->pushScene(scene);
        game_.advance(0.0);
        return screen;
    }
    // One finish; whether the review request came. Answers it with the button given.
    bool finishOnce(const char* answer = "btn_no") {
        FinishScene* screen = push();
        // A tap before the capture is done would do nothing, and the finish would not count.
        EXPECT_TRUE(waitFor([screen] { return screen->isButtonsReady(); }));
        EXPECT_TRUE(game_.tapNode("btn_finish"));
        // The request is known by its yes button; without a request the finish goes straight back
        // to the scene below.
        const bool asked = game_.findNode("btn_yes") != nullptr;
        if (asked) {
            // Gives the request time to come in before its button is tapped.
            game_.advance(0.3);
            EXPECT_TRUE(game_.tapNode(answer));
        }
        game_.advance(0.6);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below_.get());
        return asked;
    }

    // The reference held here keeps the scene alive for the pointer comparison in finishOnce(). As
    // a member with an initializer it exists before the constructor's body runs it.
    engine::RefPtr<engine::Scene> below_ = engine::Scene::create();
};

TEST_F(FinishSceneTest, CapturesTheUpperPartThenShowsTheScoreAndActs) {
    // One good answer out of three questions shows as 34 points, the number the share text must
    // repeat further down.
    GameManager::getInstance().addCurrentScore(StageManager::kScoreGood);
    FinishScene* screen = push();
    EXPECT_EQ(textAt("container_capture/fukidashi/label_score"), "34");
    ASSERT_TRUE(game_.tapNode("btn_share"));
    EXPECT_EQ(hostCalls("shareTwitter"), 0u) << "buttons wait for the screenshot";

    ASSERT_TRUE(waitFor([screen] { return screen->isButtonsReady(); }));
    const std::string file = game_.writableDir().file("screenshot.png");
    EXPECT_EQ(screen->getScreenshotPath(), file);
    // The picture is the full 640 wide and holds what lies above y 650 of the 1136 high screen:
    // 1136 - 650 = 486 rows.
    EXPECT_EQ(pngSize(file), (std::pair<uint32_t, uint32_t>(640, 486)));
    // The container is back at its place once the capture is over.
    EXPECT_FLOAT_EQ(game_.findNode("container_capture")->getPositionY(), 0.0f);
    EXPECT_EQ(effectsPlayed("result.mp3"), 1);
    EXPECT_EQ(lastField("showRectangle", "place"), "4");
    game_.advance(1.0);
    keepFrame("finish");

    ASSERT_TRUE(game_.tapNode("btn_share"));
    EXPECT_EQ(lastField("shareTwitter", "text"),
              "「quillmere」で34点をとったよ！ https://quillmere.example/app");
    EXPECT_EQ(lastField("shareTwitter", "image"), file);
    ASSERT_TRUE(game_.tapNode("btn_review"));
    EXPECT_EQ(lastField("openURL", "url"), "https://quillmere.example/app");
    // The review button opens the page but does not count as accepting the request; the yes button
    // of the request does.
    EXPECT_FALSE(GameManager::getInstance().isAlreadyReview());
}

// The character's closing line for the score's band stands in the balloon
// under the score, and so in the picture kept for sharing; a band without a
// line shows the balloon as it always was.
TEST_F(FinishSceneTest, TheClosingLineOfTheScoresBandStandsUnderTheScoreAndIsCaptured) {
    // The keys carry the situation and the band. Situation 1 has three questions, so one, two or
    // three graded answers reach different bands; situation 2 has the single question of type 2,
    // so one good answer is already its full score.
    const std::string stages = R"({"data_date_1": [{"stageId": 1, "charaId": 2, "gender": 1,
        "text_closing_1_high": "今日はありがとう！すごく楽しかったよ。また話そうね",
        "text_closing_1_low": "うーん、今日はちょっとすれちがっちゃったかな",
        "text_closing_2_high": "また会おうね",
        "section": [{"sectionId": 1, "type": 1}, {"sectionId": 2, "type": 1}, {"sectionId": 3, "type": 1},
                    {"sectionId": 4, "type": 2}]}]})";
    const struct {
        int situation;
        std::vector<StageManager::kScore> grades;
        const char* closing; // "" for none
    } cases[] = {
        {1,
         {StageManager::kScoreGood, StageManager::kScoreGood, StageManager::kScoreGood},
         "今日はありがとう！すごく楽しかったよ。また話そうね"},
        {1, {StageManager::kScoreGood, StageManager::kScoreNormal}, ""}, // 51: the middle band has none
        {1, {StageManager::kScoreGood}, "うーん、今日はちょっとすれちがっちゃったかな"},
        {2, {StageManager::kScoreGood}, "また会おうね"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closing);
        // Starts the case's situation anew, so that the grades of the case before do not add to
        // this one.
        startPlay(stages, 1, c.situation);
        for (const auto grade : c.grades) GameManager::getInstance().addCurrentScore(grade);
        FinishScene* screen = push();
        ASSERT_TRUE(waitFor([screen] { return screen->isButtonsReady(); }));
        game_.advance(1.0);
        keepFrame(std::string("finish_closing_") + std::to_string(c.situation) + "_" +
                  textAt("container_capture/fukidashi/label_score"));
        engine::Node* balloon = game_.findNode("container_capture/fukidashi");
        ASSERT_NE(balloon, nullptr);
        // dynamic_cast of a null pointer gives null, so a balloon without the label ends up as
        // null here too.
        const auto* label = dynamic_cast<engine::Label*>(balloon->getChildByName("label_closing"));
        engine::Node* score = balloon->getChildByName("label_score");
        engine::Node* caption = balloon->getChildByName("label_caption");
        ASSERT_NE(score, nullptr);
        ASSERT_NE(caption, nullptr);
        // Where the line stands (or would stand) in the shared picture.
        const float captureBottom = 650;
        // The box is 400 wide around the balloon's x and runs from 7 above the balloon's y (-140 +
        // 147) to 53 above it. It is worked out without the label, so the case with no line
        // examines the same spot.
        const engine::Rect lineBox(balloon->getPositionX() - 200, balloon->getPositionY() - 140 + 147, 400,
                                   46);
        const engine::Image shot = engine::Image::loadFromFile(screen->getScreenshotPath());
        ASSERT_FALSE(shot.isEmpty());
        int ink = 0;
        for (int y = static_cast<int>(lineBox.getMinY()); y < static_cast<int>(lineBox.getMaxY()); ++y) {
            for (int x = static_cast<int>(lineBox.getMinX()); x < static_cast<int>(lineBox.getMaxX()); ++x) {
                // Screen y grows upwards while image rows count down from the top. With 486 rows,
                // y 650 is the last row, 485, and y 700 is row 435.
                const auto pixel =
                    shot.getPixel(x, shot.getHeight() - 1 - (y - static_cast<int>(captureBottom)));
                // Counts dark pixels: white sums to 765, and anything under 200 is taken for the
                // strokes of the text.
                ink += pixel.r + pixel.g + pixel.b < 200 ? 1 : 0;
            }
        }
        // With no line for the band the label is not made, and score and caption keep their usual
        // size and place.
        if (!*c.closing) {
            EXPECT_EQ(label, nullptr);
            EXPECT_FLOAT_EQ(score->getScale(), 1.0f);
            EXPECT_FLOAT_EQ(caption->getPositionY(), 200.0f);
            EXPECT_EQ(ink, 0);
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.closing);
        EXPECT_LE(label->getLineCount(), 2);
        EXPECT_GT(ink, 100) << "the line is in the picture for sharing";
        // Across the balloon's middle, where its sides run straight (the
        // round corners take 100 px at the top and at the bottom of its
        // body, rows 32 to 272), between the caption above and the score below.
        const engine::Rect text = label->getBoundingBox();
        EXPECT_GE(text.getMinX(), 15);
        EXPECT_LE(text.getMaxX(), balloon->getContentSize().width - 15);
        EXPECT_GE(text.getMinY(), 132 - 10);
        EXPECT_LE(text.getMaxY(), 172 + 30);
        // In the balloon's coordinates, from the bottom up: score, closing line, caption, with
        // none overlapping the next.
        EXPECT_LE(score->getBoundingBox().getMaxY(), text.getMinY());
        EXPECT_GE(score->getBoundingBox().getMinY(), 40);
        EXPECT_LE(text.getMaxY(), caption->getBoundingBox().getMinY());
        EXPECT_LE(caption->getBoundingBox().getMaxY(), balloon->getContentSize().height - 8);
    }
}

TEST_F(FinishSceneTest, ARefusedCaptureGoesOnWithoutAScreenshot) {
    FinishScene* screen = push();
    auto& files = engine::FileUtils::getInstance();
    const std::string writable = files.getWritablePath();
    // A directory that cannot exist: its parent is a plain file.
    std::ofstream(game_.writableDir().file("plain")) << "x";
    // The path is swapped after the screen is up and before its capture is due, and put back right
    // after, so that the capture alone meets the bad directory.
    files.setWritablePath(game_.writableDir().file("plain/missing/"));
    game_.advance(0.12);
    files.setWritablePath(writable);
    // No waitFor() here: the refusal must free the buttons within the 0.12 seconds just advanced.
    EXPECT_TRUE(screen->isButtonsReady());
    EXPECT_EQ(screen->getScreenshotPath(), "");
    EXPECT_FLOAT_EQ(game_.findNode("container_capture")->getPositionY(), 0.0f);
    ASSERT_TRUE(game_.tapNode("btn_share"));
    EXPECT_EQ(lastField("shareTwitter", "image"), "");
}

TEST_F(FinishSceneTest, ShareTextsOfAnotherShapeAreNotUsedAsFormats) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // A format is used when it holds one integer (%d or %i) followed by one %s, with %% standing
    // for a percent sign. Any other shape, such as a swapped order, an extra %d, %n or a lone % at
    // the end, is kept letter for letter with score and link appended, so "plain" becomes "plain
    // 80 L".
    const Case cases[] = {
        {"%d点 %s", "80点 L"},         {"100%% %i! %s%%", "100% 80! L%"}, {"%s %d", "%s %d 80 L"},
        {"%d %d %s", "%d %d %s 80 L"}, {"%n%d%s", "%n%d%s 80 L"},         {"plain", "plain 80 L"},
        {"%d %s %", "%d %s % 80 L"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinishScene::formatShareText(c.format, 80, "L"), c.expected) << c.format;
}

TEST_F(FinishSceneTest, ReviewRequestEveryThirdFinishUntilAccepted) {
    AppInfo::getInstance().reviewCount = 3;
    // With a period of 3 the finishes counted 1 and 2 pass silently and 3 asks; after the no, 4
    // and 5 pass and 6 asks again.
    EXPECT_FALSE(finishOnce());
    EXPECT_FALSE(finishOnce());
    EXPECT_TRUE(finishOnce("btn_no"));
    EXPECT_FALSE(GameManager::getInstance().isAlreadyReview());
    EXPECT_FALSE(finishOnce());
    EXPECT_FALSE(finishOnce());
    EXPECT_TRUE(finishOnce("btn_yes"));
    EXPECT_TRUE(GameManager::getInstance().isAlreadyReview());
    EXPECT_EQ(hostCalls("openURL"), 1u);
    for (int finish = 0; finish < 3; ++finish) EXPECT_FALSE(finishOnce());
    // The three finishes after the yes are no longer counted, so the count stays at 6.
    EXPECT_EQ(GameManager::getInstance().getReviewCheckCount(), 6);
    EXPECT_EQ(lastField("hideRectangle", "place"), "4");
}

TEST_F(FinishSceneTest, AReviewPeriodOfZeroNeverAsksButStillCounts) {
    // Four finishes with no request still bring the count to 4.
    for (int finish = 0; finish < 4; ++finish) EXPECT_FALSE(finishOnce());
    EXPECT_EQ(GameManager::getInstance().getReviewCheckCount(), 4);
}

} // namespace
