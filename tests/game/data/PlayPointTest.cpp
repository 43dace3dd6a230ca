// The text of a warp's point, and what a volume's records say is missing.
#include "game/data/PlayPoint.h"

#include <gtest/gtest.h>

namespace {

using SM = StageManager;

// A successful parse gives a point, a refused one gives none and leaves the reason in error. The
// parts stand in the order volume, stage, situation, question, and toString writes all four, also
// when the question was left out.
TEST(PlayPointTest, ReadsVolumeStageSituationAndQuestion) {
    std::string error;
    const auto full = PlayPoint::parse("5:12:2:7", error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->volume, SM::kFriend3);
    EXPECT_EQ(full->stageId, 12);
    EXPECT_EQ(full->situation, SM::kSituationDate);
    EXPECT_EQ(full->question, 7);
    const auto first = PlayPoint::parse("0:1:1", error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->question, 1) << "the first question unless one is named";
    EXPECT_EQ(first->toString(), "0:1:1:1");
}

TEST(PlayPointTest, RefusesTextOfAnotherShapeWithItsReason) {
    // The number of parts is judged before their content, and an empty part still counts as one:
    // "0::1" has the right shape and fails at the stage. A part must be a number to its last
    // character, so "2x" is refused, and 99999999999 is refused because it does not fit the 32
    // bits of a stage id.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0:1", "\"0:1\" is not VOLUME:STAGE:SITUATION[:QUESTION]"},
        {"0:1:1:1:1", "\"0:1:1:1:1\" is not VOLUME:STAGE:SITUATION[:QUESTION]"},
        {"6:1:1", "the volume is a number from 0 to 5"},
        {"-1:1:1", "the volume is a number from 0 to 5"},
        {"x:1:1", "the volume is a number from 0 to 5"},
        {"0::1", "the stage is a stage id, a whole number"},
        {"0:99999999999:1", "the stage is a stage id, a whole number"},
        {"0:1:3", "the situation is 1 (phone chat) or 2 (date)"},
        {"0:1:0", "the situation is 1 (phone chat) or 2 (date)"},
        {"0:1:1:0", "the question is a number from 1"},
        {"0:1:1:2x", "the question is a number from 1"},
    };
    for (const auto& each : cases) {
        std::string error;
        EXPECT_FALSE(PlayPoint::parse(each.text, error)) << each.text;
        EXPECT_EQ(error, each.error) << each.text;
    }
}

SM::StageData stage(int32_t id, int chatQuestions) {
    SM::StageData record;
    record.stageId = id;
    // Only the number of questions matters to these tests, so the records stay at their defaults.
    // The date of such a stage has no questions.
    record.sections[SM::kSituationLine].resize(static_cast<size_t>(chatQuestions));
    return record;
}

TEST(PlayPointTest, NamesTheStageIdsOrTheQuestionCountThatThereAre) {
    // The ids are out of order and 2 comes twice, yet the message has to list them sorted, once
    // each and with neighbours joined: 1, 2, 3, 5, 9, 2 becomes "1-3, 5, 9". Stage 3 is listed
    // although it has no questions.
    const std::vector<SM::StageData> volume = {stage(1, 3), stage(2, 1), stage(3, 0),
                                               stage(5, 2), stage(9, 1), stage(2, 4)};
    EXPECT_EQ(describeMissing({SM::kDate3, 4, SM::kSituationLine, 1}, volume),
              "volume 2 (data_date_3) has no stage 4; its stage ids are 1-3, 5, 9");
    EXPECT_EQ(describeMissing({SM::kDate3, 1, SM::kSituationLine, 3}, volume), "");
    EXPECT_EQ(
        describeMissing({SM::kDate3, 1, SM::kSituationLine, 4}, volume),
        "the phone chat (1) of stage 1 of volume 2 (data_date_3) has 3 questions; there is no question 4");
    EXPECT_EQ(describeMissing({SM::kDate3, 1, SM::kSituationDate, 1}, volume),
              "the date (2) of stage 1 of volume 2 (data_date_3) has no questions");
    // Of an id given twice the later record counts, as in the game.
    EXPECT_EQ(describeMissing({SM::kDate3, 2, SM::kSituationLine, 4}, volume), "");
    // The result points into the vector itself, here at the later record of stage 2, and is valid
    // only as long as the vector is left unchanged.
    EXPECT_EQ(findStage(volume, 2), &volume[5]);
}

} // namespace
