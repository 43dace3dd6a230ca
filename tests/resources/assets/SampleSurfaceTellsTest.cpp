// The sample must be played by reading: no surface of its answers (marks,
// lengths, endings, ...) finds the good one beyond what luck does, in any
// volume or over the whole document, and no answer is graded one way for
// one character and another way for the next within a volume.
#include "ResourceTree.h"
#include "contentcheck/SurfaceTells.h"

#include <gtest/gtest.h>

#include <string>

using namespace resource_tree;

namespace {

// Over the whole document, near the 25 % a blind pick finds.
constexpr double kMostGoodPicks = 0.32;
// The share of situations a player who never reads ends with a heart.
constexpr double kMostHeartsWithoutReading = 0.15;

std::string describe(const TellScope& scope) {
    return scope.name + ": best rule " + std::to_string(scope.bestRule.share) + " (" + scope.bestRuleName +
           "), model " + std::to_string(scope.model.share) + ", hearts " +
           std::to_string(scope.ruleHearts.share) + " / " + std::to_string(scope.modelHearts.share);
}

TEST(SampleSurfaceTells, NoVolumeGivesItsGoodAnswersAway) {
    std::string text;
    rapidjson::Document doc;
    ASSERT_TRUE(loadSampleDocument(text, doc));
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->volumes.size(), 6u);
    for (const TellScope& scope : report->volumes) {
        SCOPED_TRACE(describe(scope));
        EXPECT_TRUE(scope.bestRule.measured && scope.model.measured);
        EXPECT_FALSE(scope.bestRule.beyondChance());
        EXPECT_FALSE(scope.model.beyondChance());
        EXPECT_FALSE(scope.ruleHearts.beyondChance());
        EXPECT_FALSE(scope.modelHearts.beyondChance());
    }
    const TellScope& whole = report->document;
    SCOPED_TRACE(describe(whole));
    EXPECT_LE(whole.bestRule.share, kMostGoodPicks);
    EXPECT_LE(whole.model.share, kMostGoodPicks);
    EXPECT_LE(whole.ruleHearts.share, kMostHeartsWithoutReading);
    EXPECT_LE(whole.modelHearts.share, kMostHeartsWithoutReading);
    EXPECT_TRUE(SurfaceTells::findings(*report).empty()) << SurfaceTells::findings(*report).front().message;
}

TEST(SampleSurfaceTells, AnswersAreGradedAlikeWithinAVolume) {
    std::string text;
    rapidjson::Document doc;
    ASSERT_TRUE(loadSampleDocument(text, doc));
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text);
    ASSERT_TRUE(report);
    for (const GradeClash& clash : report->clashes) {
        EXPECT_FALSE(clash.withinVolume)
            << "a clash within a volume, first at answer text \"" << clash.places.front().text << "\"";
    }
}

} // namespace
