/*
 * Taps the two hidden shortcuts of the stage select screen against a fresh store and reads the
 * outcome back through the stage manager. Both need kTaps taps; the heart frame then scores one
 * situation per further tap, while the angel opens all the stages at once.
 */
#include "game/scenes/HiddenShortcuts.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

namespace {

using SM = StageManager;

class HiddenShortcutsTest : public ::testing::Test {
protected:
    int score(int stageId, SM::kSituationType situation) const {
        return SM::getInstance().getStageScore(SM::kFriend2, stageId, situation);
    }
    void tapHeartFrame(int times, int stageCount) {
        for (int i = 0; i < times; ++i) shortcuts.tapHeartFrame(SM::kFriend2, stageCount);
    }

    // Declared before the shortcuts, so the directory is made first and removed last.
    TempWritableDir dir;
    HiddenShortcuts shortcuts;
};

TEST_F(HiddenShortcutsTest, HeartFrameScoresSituationsInTurnAndStopsAfterTheLastStage) {
    // One tap short of the threshold leaves the score at -1, the value of a situation with no
    // result. The first tap of the loop below is the one that completes the count.
    tapHeartFrame(HiddenShortcuts::kTaps - 1, 2);
    EXPECT_EQ(score(1, SM::kSituationLine), -1);
    const struct {
        int stageId;
        SM::kSituationType situation;
    } turns[] = {
        {1, SM::kSituationLine}, {1, SM::kSituationDate}, {2, SM::kSituationLine}, {2, SM::kSituationDate}};
    // Past the threshold a single tap is enough for each further situation.
    for (const auto& turn : turns) {
        EXPECT_TRUE(shortcuts.tapHeartFrame(SM::kFriend2, 2));
        EXPECT_EQ(score(turn.stageId, turn.situation), HiddenShortcuts::kFullScore);
        EXPECT_TRUE(SM::getInstance().isOpenStage(SM::kFriend2, turn.stageId));
    }
    EXPECT_FALSE(shortcuts.tapHeartFrame(SM::kFriend2, 2)) << "no third stage";
    EXPECT_FALSE(SM::getInstance().isOpenStage(SM::kFriend2, 3));
}

TEST_F(HiddenShortcutsTest, AngelOpensEveryStageAHeartShortOncePerVisitsWorthOfTaps) {
    for (int i = 1; i < HiddenShortcuts::kTaps; ++i) EXPECT_FALSE(shortcuts.tapAngel(SM::kFriend2, 3));
    // Without this the next tap would be number kTaps and would open the stages.
    shortcuts.startVisit();
    for (int i = 1; i < HiddenShortcuts::kTaps; ++i)
        EXPECT_FALSE(shortcuts.tapAngel(SM::kFriend2, 3)) << "the count starts again with a visit";
    EXPECT_FALSE(SM::getInstance().isOpenStage(SM::kFriend2, 1));
    EXPECT_TRUE(shortcuts.tapAngel(SM::kFriend2, 3));
    for (int stageId = 1; stageId <= 3; ++stageId) {
        EXPECT_TRUE(SM::getInstance().isOpenStage(SM::kFriend2, stageId));
        EXPECT_EQ(score(stageId, SM::kSituationDate), HiddenShortcuts::kHeartShortScore);
        // The date gets the score that falls short of a heart, and the chat must not show one
        // either.
        EXPECT_FALSE(SM::hasHeart(score(stageId, SM::kSituationLine)));
    }
    EXPECT_FALSE(SM::getInstance().isOpenStage(SM::kFriend2, 4));
}

} // namespace
