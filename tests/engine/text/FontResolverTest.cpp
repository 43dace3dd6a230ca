/*
 * Checks how a font name becomes a file path: a name found in the resource roots is used directly,
 * any other gets an installed fallback font. FileUtils and FontResolver are process-wide, so the
 * fixture resets both before and after each test. The tests need at least one suitable font on the
 * machine.
 */
#include "engine/platform/FileUtils.h"
#include "engine/text/FontResolver.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::FileUtils;
using engine::FontResolver;

class FontResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().reset();
        // Set after the reset, so that the fixture folder is the only root.
        FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        FontResolver::getInstance().clear();
    }
    void TearDown() override {
        FileUtils::getInstance().reset();
        FontResolver::getInstance().clear();
    }
};

TEST_F(FontResolverTest, MissingNameFallsBackToAnInstalledRoundedJapaneseFontAndLogsOnce) {
    LogCapture log;
    const std::string first = FontResolver::getInstance().resolve("Common/fonts/TsukushiAMaruGothic.ttc");
    const std::string again = FontResolver::getInstance().resolve("Common/fonts/TsukushiAMaruGothic.ttc");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_TRUE(std::filesystem::exists(first));
    // Two lookups, one log entry: the second must not report the missing name again.
    EXPECT_EQ(log.countContaining("TsukushiAMaruGothic.ttc"), 1);
    // The machines carry Motoya L Maruberi; the rounded face wins over M+ when both are there.
    if (std::filesystem::exists("/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf")) {
        EXPECT_NE(first.find("motoya"), std::string::npos) << first;
    }
}

TEST_F(FontResolverTest, NameFoundThroughTheSearchPathsIsUsedAsItIs) {
    const std::filesystem::path font = FontResolver::getInstance().fallbackFont();
    ASSERT_FALSE(font.empty());
    // The folder of a font known to be installed becomes the root, so its bare file name can be
    // found there.
    FileUtils::getInstance().setResourceRoots({font.parent_path().string() + "/"});
    LogCapture log;
    EXPECT_EQ(FontResolver::getInstance().resolve(font.filename().string()), font.string());
    EXPECT_TRUE(log.lines().empty());
}

// Looking ahead gives the answer a plain lookup gives.
TEST_F(FontResolverTest, LookingAheadForAMissingNameGivesTheSameFallback) {
    const std::string plain = FontResolver::getInstance().fallbackFont();
    ASSERT_FALSE(plain.empty());
    // Forgets the answer just obtained, so that looking ahead has to find the fallback by itself.
    FontResolver::getInstance().clear();
    FontResolver::getInstance().lookAhead({"Common/fonts/TsukushiAMaruGothic.ttc"});
    EXPECT_EQ(FontResolver::getInstance().resolve("Common/fonts/TsukushiAMaruGothic.ttc"), plain);
    // Forgetting while a look is under way waits for it.
    FontResolver::getInstance().clear();
    FontResolver::getInstance().lookAhead({"Common/fonts/TsukushiAMaruGothic.ttc"});
    FontResolver::getInstance().clear();
    EXPECT_EQ(FontResolver::getInstance().fallbackFont(), plain);
}
