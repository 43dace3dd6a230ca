#include "game/util/Utility.h"

#include "engine/base/Ref.h"
#include "engine/text/Label.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

const std::string kLongText = "今日は駅前の新しいカフェに行ってみない？ケーキがすごくおいしいらしいよ。";

TEST(UtilityLabels, WrapAtTheWidthInTheirFontAndColour) {
    HeadlessHarness harness;
    using Factory = engine::Label* (*)(const std::string&, float, float, const engine::Color4B&);
    const struct {
        const char* name;
        Factory create;
        const char* font;
    } cases[] = {
        {"balloon", &Utility::createFukidashiLabel, Utility::kFukidashiFont},
        {"custom", &Utility::createCustomLabel, Utility::kCustomFont},
        {"number", &Utility::createNumberLabel, Utility::kCustomFont},
    };
    const engine::Color4B color(10, 20, 30, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RefPtr<engine::Label> label = c.create(kLongText, 28.0f, 240.0f, color);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getParent(), nullptr);
        EXPECT_EQ(label->getFontFile(), c.font);
        EXPECT_FLOAT_EQ(label->getFontSize(), 28.0f);
        EXPECT_EQ(label->getTextColor(), color);
        EXPECT_FLOAT_EQ(label->getDimensions().width, 240.0f);
        EXPECT_FLOAT_EQ(label->getDimensions().height, 0.0f);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);
        // The text wraps at the width, and the height follows the lines.
        EXPECT_GT(label->getLineCount(), 1);
        EXPECT_FLOAT_EQ(label->getContentSize().width, 240.0f);
        EXPECT_GE(label->getContentSize().height, label->getLineHeight() * static_cast<float>(label->getLineCount()) - 1.0f);

        const engine::RefPtr<engine::Label> shortLabel = c.create("はい", 28.0f, 240.0f, color);
        ASSERT_TRUE(shortLabel);
        EXPECT_EQ(shortLabel->getLineCount(), 1);
        EXPECT_LT(shortLabel->getContentSize().height, label->getContentSize().height);
    }
}

} // namespace
