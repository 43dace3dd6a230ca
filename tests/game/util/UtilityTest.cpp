/*
 * Checks that the label factories give wrapped labels in the right font, size, colour and
 * alignment. The fonts are linked into the harness's writable folder and found through the search
 * paths, so the names resolve as they do in the game. The harness has to exist before the links
 * are made, and the links before the first label.
 */
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontResolver.h"
#include "engine/text/Label.h"
#include "game/util/Utility.h"
#include "support/HeadlessHarness.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The two font names of the labels, served from the installed Japanese fonts
// through the search paths (as the game's resources serve them).
class InstalledFonts {
public:
    explicit InstalledFonts(const std::string& root) {
        // The links below need this folder to exist, or creating them throws.
        std::filesystem::create_directories(root + "Common/fonts");
        std::filesystem::create_symlink(kRounded, root + Utility::kFukidashiFont);
        std::filesystem::create_symlink(kMaru, root + Utility::kCustomFont);
        engine::FileUtils::getInstance().setSearchPaths({root});
        // Drops what was resolved earlier, so that the names are looked up again under the new
        // root.
        engine::FontResolver::getInstance().clear();
    }
    // Undoes the process-wide changes, so later tests do not search a folder that is gone.
    ~InstalledFonts() {
        engine::FileUtils::getInstance().reset();
        engine::FontResolver::getInstance().clear();
    }
    // A copy's destructor would reset the search paths while the first object still needs them.
    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;

    // Both files have to be installed at these places. A link to a missing file is created without
    // an error, so the lack would show later, when a label is made.
    static constexpr const char* kRounded = "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf";
    static constexpr const char* kMaru = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
};

const std::string kLongText = "今日は駅前の新しいカフェに行ってみない？ケーキがすごくおいしいらしいよ。";

TEST(UtilityLabels, WrapAtTheWidthInTheirFontAndColour) {
    HeadlessHarness harness;
    // Declared after the harness and so destroyed before it, while the folder with the links still
    // exists.
    const InstalledFonts fonts(harness.writableDir().path());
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
        // The reference keeps the label alive through the checks, since no parent holds it.
        const engine::RefPtr<engine::Label> label = c.create(kLongText, 28.0f, 240.0f, color);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getParent(), nullptr);
        EXPECT_EQ(label->getFontFile(), c.font);
        // A path under the writable folder shows that the named font was found there and not
        // replaced by another.
        EXPECT_EQ(engine::FontResolver::getInstance().resolve(c.font), harness.writableDir().path() + c.font);
        EXPECT_FLOAT_EQ(label->getFontSize(), 28.0f);
        EXPECT_EQ(label->getTextColor(), color);
        EXPECT_FLOAT_EQ(label->getDimensions().width, 240.0f);
        EXPECT_FLOAT_EQ(label->getDimensions().height, 0.0f);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);
        // The text wraps at the width, and the height follows the lines.
        EXPECT_GT(label->getLineCount(), 1);
        EXPECT_FLOAT_EQ(label->getContentSize().width, 240.0f);
        // One unit of slack allows for rounding in the content size.
        EXPECT_GE(label->getContentSize().height,
                  label->getLineHeight() * static_cast<float>(label->getLineCount()) - 1.0f);

        // Two characters of size 28 take about 56 of the 240 units, so there is nothing to wrap.
        const engine::RefPtr<engine::Label> shortLabel = c.create("はい", 28.0f, 240.0f, color);
        ASSERT_TRUE(shortLabel);
        EXPECT_EQ(shortLabel->getLineCount(), 1);
        EXPECT_LT(shortLabel->getContentSize().height, label->getContentSize().height);
    }
}

} // namespace
