/*
 * Checks how text is broken and shrunk to fit a speech bubble, with a real label doing the
 * measuring. The label made for each fixture test is lent to fit(), and the helpers then change
 * its font, width and text to measure the returned lines on their own. A result must therefore not
 * depend on the state a previous case left in the label. The widow test needs no label, as it
 * looks at the lines alone.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/text/Label.h"
#include "game/scenes/BubbleTextFit.h"
#include "game/util/Utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const engine::Size kAnswerBubble(580, 118);
const engine::Size kBalloon(300, 280);

class BubbleTextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        label_ = engine::Label::createWithTTF("", Utility::kFukidashiFont, BubbleTextFit::kFontSize);
        ASSERT_NE(label_, nullptr) << "no Japanese font installed";
        // The fixture's own reference keeps the label alive until TearDown gives it back.
        label_->retain();
    }
    void TearDown() override {
        // SetUp stops before the retain when no font is found, and TearDown still runs, so the
        // pointer may be null here.
        if (label_) label_->release();
        engine::AutoreleasePool::getInstance().drain();
    }
    static std::string withoutBreaks(const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c != '\n') out += c;
        }
        return out;
    }
    // The width of one line at a size, as a label lays it out.
    float widthAt(const std::string& line, float size) {
        label_->setFont(label_->getFontFile(), size);
        // A width of 0 lifts the wrap, so the line is measured whole. With an earlier width kept,
        // an overlong line could wrap and seem to fit.
        label_->setDimensions(0, 0);
        label_->setString(line);
        return label_->getContentSize().width;
    }
    float lineHeightAt(float size) {
        label_->setFont(label_->getFontFile(), size);
        return label_->getLineHeight();
    }

    engine::Label* label_ = nullptr;
};

std::string repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += piece;
    return all;
}

}  // namespace

TEST_F(BubbleTextFitTest, WrapsThenShrinksAndNeverLosesACharacter) {
    struct Case {
        const char* what;
        std::string text;
        engine::Size bubble;
        size_t lines;         // 0: not fixed
        bool fullSize;        // stays at the bubble font's size
        bool fits;
    };
    const Case cases[] = {
        {"one line", "うん、いいよ", kAnswerBubble, 1, true, true},
        {"two lines", repeated("あいうえお、", 6), kAnswerBubble, 2, true, true},
        {"written break kept", "えっ\nほんとに？", kAnswerBubble, 2, true, true},
        {"too long for the bubble at full size", repeated("たのしかったね。", 10), kAnswerBubble, 0, false, true},
        {"too long at any size", repeated("とても長い話なんだけど、", 12), kAnswerBubble, 0, false, false},
        {"a narrow balloon takes more lines", repeated("あいうえお、", 4), kBalloon, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BubbleTextFit::Result result = BubbleTextFit::fit(*label_, c.text, c.bubble);
        EXPECT_EQ(result.fits, c.fits);
        if (c.lines) {
            EXPECT_EQ(result.lines.size(), c.lines);
        }
        // Text that needs no shrinking must come back with the constant itself, as the floats are
        // compared exactly.
        EXPECT_EQ(result.fontSize == BubbleTextFit::kFontSize, c.fullSize) << result.fontSize;
        EXPECT_GE(result.fontSize, BubbleTextFit::kMinFontSize);
        // Breaks are dropped on both sides, because wrapping adds its own and one case has a
        // written one.
        EXPECT_EQ(withoutBreaks(BubbleTextFit::joined(result.lines)), withoutBreaks(c.text));
        // Every line leaves the label's render margin free, whatever the size.
        for (const std::string& line : result.lines) {
            EXPECT_LE(widthAt(line, result.fontSize), BubbleTextFit::wrapWidth(c.bubble)) << line;
        }
        // Text too long at any size still gets lines within the width and with all its characters,
        // but their height is not held to the bubble's room.
        if (c.fits) {
            EXPECT_LE(lineHeightAt(result.fontSize) * static_cast<float>(result.lines.size()),
                      BubbleTextFit::textRoom(c.bubble));
        }
    }
}

TEST_F(BubbleTextFitTest, ALabelGivenTheJoinedLinesDrawsExactlyThoseLines) {
    const std::string text = repeated("たのしかったね。", 5);
    const BubbleTextFit::Result result = BubbleTextFit::fit(*label_, text, kAnswerBubble);
    label_->setFont(label_->getFontFile(), result.fontSize);
    label_->setDimensions(BubbleTextFit::labelWidth(kAnswerBubble), 0);
    label_->setString(BubbleTextFit::joined(result.lines));
    // The label wraps at its own width here. It must add no break beyond the joined ones, or the
    // drawn text would differ from what fit() returned.
    EXPECT_EQ(label_->getLines(), result.lines);
}

// The limit lies between two and three characters: "こ。" is a widow, "cde" is not. Bytes would
// mislead, since "わ" takes three in UTF-8, as many as "cde". A sole line and an empty last line do
// not count.
TEST(BubbleTextFitWidow, ALastLineOfOneOrTwoCharactersIsAWidow) {
    struct Case {
        std::vector<std::string> lines;
        bool widow;
    };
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
