/*
 * Measures and wraps Japanese text with a real font and checks properties of the result, not fixed
 * line contents. The fixture builds a measurer for the bubble font before each test, and the tests
 * scale their wrap widths from the measured width of "あ", so they do not depend on which font was
 * found.
 */
#include "contentcheck/BubbleLayout.h"
#include "contentcheck/TextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextMeasureTest : public ::testing::Test {
protected:
    void SetUp() override {
        measure = TextMeasure::create(BubbleLayout::kFont, BubbleLayout::kFontSize);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without a null check.
        ASSERT_NE(measure, nullptr) << "no Japanese font installed";
    }
    std::unique_ptr<TextMeasure> measure;
};

bool startsWithAny(const std::string& line, const std::vector<std::string>& marks) {
    for (const std::string& mark : marks) {
        if (line.rfind(mark, 0) == 0) return true;
    }
    return false;
}

} // namespace

TEST_F(TextMeasureTest, FindsAJapaneseFontThatDrawsKana) {
    EXPECT_FALSE(measure->fontFile().empty());
    EXPECT_GT(measure->lineHeight(), 0.0f);
    // Full-width kana are about as wide as the font size, and two are twice one.
    const float one = measure->width("あ");
    EXPECT_GT(one, BubbleLayout::kFontSize * 0.7f);
    EXPECT_NEAR(measure->width("ああ"), 2 * one, 1.0f);
}

TEST_F(TextMeasureTest, WrapsWithinTheWidthAndKeepsEveryCharacter) {
    struct Case {
        const char* text;
        float width;
        std::size_t lines; // 0: more than one, exact count not fixed
    };
    const float kana = measure->width("あ");
    const Case cases[] = {
        {"ありがとう", 1000.0f, 1},
        {"", 100.0f, 1},
        {"一行目\n二行目", 1000.0f, 2},
        {"そうなんだ。楽しみにしてるね。また連絡するよ！ほんとうにありがとう。", kana * 6.5f, 0},
        {"supercalifragilisticexpialidocious", kana * 4.0f, 0}, // no allowed break: cut between letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = measure->wrap(c.text, c.width);
        if (c.lines) {
            EXPECT_EQ(lines.size(), c.lines);
        } else {
            EXPECT_GT(lines.size(), 1u);
        }
        std::string rejoined;
        for (const std::string& line : lines) {
            EXPECT_LE(measure->width(line), c.width) << line;
            rejoined += line;
        }
        // A line break in the source is used up by the split and stands in no line; everything
        // else must survive in order.
        std::string expected = c.text;
        std::erase(expected, '\n');
        EXPECT_EQ(rejoined, expected);
    }
}

TEST_F(TextMeasureTest, NoLineStartsWithClosingPunctuationOrSmallKana) {
    const std::string text =
        "えっ、ほんと？うれしい！ちょっと待ってて。すぐ行くね」っていうか、もう着いちゃった。";
    const float kana = measure->width("あ");
    for (float columns = 3.0f; columns <= 9.0f; columns += 1.0f) {
        SCOPED_TRACE(columns);
        // The extra unit leaves room for rounding, so that the intended number of kana still fits.
        const std::vector<std::string> lines = measure->wrap(text, kana * columns + 1.0f);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_FALSE(startsWithAny(lines[i], {"、", "。", "？", "！", "」", "っ", "ょ"})) << lines[i];
        }
    }
}
