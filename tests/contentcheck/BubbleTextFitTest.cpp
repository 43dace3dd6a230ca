/*
 * Holds the checker's text measuring against the label the game itself lays out. The fixture makes
 * one TextMeasure per test at the bubbles' font and size; BubbleTextFit breaks a text with it, and
 * screenLines breaks the same text through the game's own label factory. The two lists of lines
 * must be equal, so a change to either side's line breaking shows up here. The widow test at the
 * end works on ready lines and needs neither font nor label.
 */
#include "contentcheck/BubbleLayout.h"
#include "contentcheck/BubbleTextFit.h"
#include "contentcheck/ReviewLayout.h"
#include "contentcheck/TextMeasure.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/text/Label.h"
#include "game/util/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class BubbleTextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        measure = TextMeasure::create(BubbleLayout::kFont, BubbleLayout::kFontSize);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use
        // *measure without a check of their own.
        ASSERT_NE(measure, nullptr) << "no Japanese font installed";
    }
    // screenLines takes labels from the factory and releases none itself; the pool is drained
    // after each test so that they don't pile up.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    // The lines of the label the play screen puts in a bubble of that size.
    static std::vector<std::string> screenLines(const std::string& text, const engine::Size& bubble) {
        // Only the width counts, less 40 for the margins; the height is ignored, which the review
        // test below relies on when it passes 0.
        engine::Label* label =
            Utility::createFukidashiLabel(text, 22, bubble.width - 40, engine::Color4B(0, 0, 0, 255));
        // Without a label the list is empty, so the comparison fails instead of the test crashing.
        return label ? label->getLines() : std::vector<std::string>{};
    }

    std::unique_ptr<TextMeasure> measure;
};

std::string repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += piece;
    return all;
}

// Working byte by byte is enough: in UTF-8 the newline byte never occurs inside a longer
// character.
std::string withoutBreaks(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != '\n') out += c;
    }
    return out;
}

} // namespace

// The checker's lines are the screen's lines, and a text fits while they
// leave the bubble's tail and rim free.
TEST_F(BubbleTextFitTest, MeasuresAsThePlayScreenSetsTheText) {
    struct Case {
        const char* what;
        std::string text;
        const BubbleLayout::Bubble& bubble;
        size_t lines; // 0: not fixed
        bool fits;
    };
    const Case cases[] = {
        {"one line", "うん、いいよ", BubbleLayout::kAnswer, 1, true},
        {"two lines", repeated("あいうえお、", 6), BubbleLayout::kAnswer, 2, true},
        {"written break kept", "えっ\nほんとに？", BubbleLayout::kAnswer, 2, true},
        {"more lines than an answer holds", repeated("たのしかったね。", 10), BubbleLayout::kAnswer, 0,
         false},
        {"a chat question of three lines", repeated("きのうはありがとう、", 6), BubbleLayout::kChatQuestion,
         3, true},
        {"four lines in the narrow balloon", repeated("きのうはありがとう、", 4), BubbleLayout::kDateQuestion,
         4, true},
        {"too long for the balloon", repeated("ずっと話したかったことがあるんだ。", 5),
         BubbleLayout::kDateQuestion, 0, false},
    };
    const float lineHeight = measure->lineHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BubbleTextFit::Result result = BubbleTextFit::fit(*measure, c.text, c.bubble.size);
        EXPECT_EQ(result.lines, screenLines(c.text, c.bubble.size));
        EXPECT_EQ(result.fits, c.fits);
        if (c.lines) {
            EXPECT_EQ(result.lines.size(), c.lines);
        }
        // The room is what the height less 48 holds in whole lines, at most 5. With a line height
        // of 30, a bubble 150 high would give 102 / 30, so 3 lines.
        EXPECT_EQ(result.room, std::min(5, static_cast<int>((c.bubble.size.height - 48) / lineHeight)));
        std::string rejoined;
        for (const std::string& line : result.lines) {
            rejoined += line;
            EXPECT_LE(measure->width(line), c.bubble.size.width - 40) << line;
        }
        // Breaking may neither drop nor add a character. Written breaks are gone from the lines:
        // "えっ" and "ほんとに？" rejoin as "えっほんとに？".
        EXPECT_EQ(rejoined, withoutBreaks(c.text));
    }
    // The balloon beside the face is narrow: a text takes more lines there.
    const std::string text = repeated("きのうはありがとう、", 4);
    EXPECT_GT(BubbleTextFit::fit(*measure, text, BubbleLayout::kDateQuestion.size).lines.size(),
              BubbleTextFit::fit(*measure, text, BubbleLayout::kChatQuestion.size).lines.size());
}

// The answer review's cards measure a text in a label of their own width
// against the lines they give it, as the screen's label lays it out.
TEST_F(BubbleTextFitTest, MeasuresTheAnswerReviewsCardsAtTheirWidth) {
    const struct {
        std::string text;
        const ReviewLayout::Slot& slot;
        bool fits;
    } cases[] = {
        {repeated("たのしかったね。", 6), ReviewLayout::kAnswer, true},
        {repeated("たのしかったね。", 14), ReviewLayout::kAnswer, false},
        {repeated("きのうはありがとう、", 10), ReviewLayout::kQuestion, true},
        {repeated("きのうはありがとう、", 14), ReviewLayout::kQuestion, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const BubbleTextFit::Result result =
            BubbleTextFit::fitLines(*measure, c.text, c.slot.width, c.slot.maxLines);
        // A slot's width is already that of the label, so 40 is added here for screenLines to take
        // off again.
        EXPECT_EQ(result.lines, screenLines(c.text, engine::Size(c.slot.width + 40, 0)));
        EXPECT_EQ(result.room, c.slot.maxLines);
        EXPECT_EQ(result.fits, c.fits);
    }
}

TEST(BubbleTextFitWidow, ALastLineOfOneOrTwoCharactersIsAWidow) {
    struct Case {
        std::vector<std::string> lines;
        bool widow;
    };
    // Length counts in characters, not bytes: "わ" and "cde" are both three bytes long, but only
    // "わ" is a widow. A single line and an empty last line are none either.
    const Case cases[] = {
        {{"おかげでなんとか書けそう！お礼にラーメンおごる", "わ"}, true},
        {{"あと一コマだけがんばろう。終わったらラーメン行", "こ。"}, true},
        {{"あと一コマだけがんばろう。", "終わったらラーメン行こ"}, false},
        {{"どう？", "父さんの"}, false},
        {{"ねえ"}, false},
        {{"一行目", ""}, false},
        {{"ab", "cde"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        EXPECT_EQ(BubbleTextFit::hasWidow(c.lines), c.widow);
    }
}
