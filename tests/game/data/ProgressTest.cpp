/*
 * Checks the progress that outlives a run: scores, opened stages, the review flag, the sound
 * setting and the counters, which StageManager and GameManager write to the key-value store. Some
 * tests look at the result through the managers' own getters, others read the store by key, so
 * that the names on disk are fixed as well. The status of a stage and its hearts are not stored
 * but worked out from the open flags and scores. Each test has a writable directory of its own and
 * so starts like a fresh installation.
 */
#include "engine/platform/KeyValueStore.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sys/wait.h>

namespace {

using SM = StageManager;

class ProgressTest : public ::testing::Test {
protected:
    // Declared first, so that the directory is there before the singletons below are reached, and
    // is removed after the test is done with them.
    TempWritableDir dir;
    SM& stages = SM::getInstance();
    GameManager& game = GameManager::getInstance();
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
};

TEST_F(ProgressTest, AFreshInstallationHasNoProgress) {
    for (int type = 0; type < SM::kGameTypeCount; ++type) {
        const auto volume = static_cast<SM::kGameType>(type);
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_FALSE(stages.isOpenStage(volume, stage));
            for (const auto situation : {SM::kSituationLine, SM::kSituationDate}) {
                // A score of -1 means that none is stored, since 0 is a score a player can really
                // get.
                EXPECT_EQ(stages.getStageScore(volume, stage, situation), -1);
                EXPECT_EQ(stages.getStageStatus(volume, stage, situation), SM::kStageLocked);
            }
        }
    }
    EXPECT_TRUE(game.isSoundEnable());
    EXPECT_FALSE(game.isAlreadyReview());
    EXPECT_EQ(game.getReviewCheckCount(), 0);
    EXPECT_EQ(game.getCountTimingInterstitial(), 0);
}

TEST_F(ProgressTest, ProgressLivesUnderItsStoreKeys) {
    stages.setStageScore(SM::kDate1, 3, SM::kSituationLine, 55);
    stages.openStage(SM::kFriend2, 12);
    // The key holds volume, stage and situation in this order: volume 0, stage 3, situation 1. A
    // changed spelling would lose the progress of existing installations. The fallback of -7 is no
    // possible score, so a missing key cannot pass for a stored one.
    EXPECT_EQ(store.getIntegerForKey("stage_score_0_3_1", -7), 55);
    EXPECT_TRUE(store.getBoolForKey("stage_open_4_12", false));
    // Storing a score does not open the stage; that takes a call of openStage.
    EXPECT_FALSE(store.hasKey("stage_open_0_3"));

    game.setAlreadyReview();
    game.incrementReviewCheckCount();
    GameManager::setSoundEnable(false);
    EXPECT_TRUE(store.getBoolForKey("already_review", false));
    EXPECT_EQ(store.getIntegerForKey("review_check_count", 0), 1);
    // The fallback is the opposite of the expected value, so the check holds only if false was
    // really stored.
    EXPECT_FALSE(store.getBoolForKey("SoundEnable", true));
    EXPECT_FALSE(game.isSoundEnable());
}

TEST_F(ProgressTest, OnlyABetterScoreIsStored) {
    // A new score is compared with what getStageScore gives, which is -1 while nothing is stored.
    // So 0 is stored as the first score, while -5 is not and leaves the reading at -1. Each case
    // uses a stage of its own, as a better score from an earlier case would otherwise hide the
    // later one.
    const struct {
        const char* name;
        std::vector<int> scores;
        int stored;
    } cases[] = {
        {"zero beats nothing", {0}, 0},
        {"a lower score is ignored", {80, 40}, 80},
        {"a higher score replaces", {40, 80}, 80},
        {"equal scores keep the first", {60, 60}, 60},
        {"a negative score is never stored", {-5}, -1},
    };
    int stage = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int score : c.scores) {
            stages.setStageScore(SM::kDate2, stage, SM::kSituationDate, score);
        }
        EXPECT_EQ(stages.getStageScore(SM::kDate2, stage, SM::kSituationDate), c.stored);
        // The phone chat of the same stage keeps a score of its own and must be untouched.
        EXPECT_EQ(stages.getStageScore(SM::kDate2, stage, SM::kSituationLine), -1);
        ++stage;
    }
}

TEST_F(ProgressTest, ScoresOpenStagesAndTheReviewFlagAreOnDiskAtOnce) {
    // A child process changes progress and dies without closing the store.
    // The parent lets go of it first; the child's first access reopens the
    // default file, which lies in the same writable directory.
    store.close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        stages.setStageScore(SM::kFriend1, 2, SM::kSituationLine, 90);
        stages.openStage(SM::kFriend1, 2);
        stages.openStages({{SM::kDate1, 4}, {SM::kFriend3, 5}});
        game.setAlreadyReview();
        // _exit ends the process without running destructors or exit handlers. What the parent
        // finds afterwards must therefore have been written by the calls themselves, and the child
        // does not go on with the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal would not count as exited, and the checks below would then say
    // nothing about the store.
    ASSERT_TRUE(WIFEXITED(status));
    store.open(dir.path() + "settings.sqlite");
    EXPECT_EQ(stages.getStageScore(SM::kFriend1, 2, SM::kSituationLine), 90);
    EXPECT_TRUE(stages.isOpenStage(SM::kFriend1, 2));
    EXPECT_TRUE(stages.isOpenStage(SM::kDate1, 4));
    EXPECT_TRUE(stages.isOpenStage(SM::kFriend3, 5));
    // The list given to openStages holds pairs: stage 5 was opened in another volume and must not
    // be open in this one.
    EXPECT_FALSE(stages.isOpenStage(SM::kDate1, 5));
    EXPECT_TRUE(game.isAlreadyReview());
}

TEST_F(ProgressTest, StatusFollowsTheOpenFlagAndThePhoneExchange) {
    // The open flag comes first: without it both situations are locked, whatever their scores. In
    // an open stage the phone chat is open until it has a score, and the date stays locked until
    // then, even if it has a score itself. A phone score of 0 is enough to unlock the date.
    const struct {
        const char* name;
        bool open;
        int lineScore; // -1: none stored
        int dateScore;
        SM::kStageStatus line;
        SM::kStageStatus date;
    } cases[] = {
        {"locked stage with scores", false, 80, 80, SM::kStageLocked, SM::kStageLocked},
        {"open, nothing played", true, -1, -1, SM::kStageOpen, SM::kStageLocked},
        {"open, date score without phone score", true, -1, 50, SM::kStageOpen, SM::kStageLocked},
        {"phone finished with 0", true, 0, -1, SM::kStageCleared, SM::kStageOpen},
        {"both finished", true, 100, 10, SM::kStageCleared, SM::kStageCleared},
    };
    int stage = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.open) {
            stages.openStage(SM::kDate3, stage);
        }
        // The -1 in the table is passed on as it is: a negative score is never stored, so the
        // situation stays without one.
        stages.setStageScore(SM::kDate3, stage, SM::kSituationLine, c.lineScore);
        stages.setStageScore(SM::kDate3, stage, SM::kSituationDate, c.dateScore);
        EXPECT_EQ(stages.getStageStatus(SM::kDate3, stage, SM::kSituationLine), c.line);
        EXPECT_EQ(stages.getStageStatus(SM::kDate3, stage, SM::kSituationDate), c.date);
        ++stage;
    }
}

TEST(HeartRule, SeventyOrMoreEarnsAHeart) {
    EXPECT_FALSE(SM::hasHeart(-1));
    EXPECT_FALSE(SM::hasHeart(69));
    EXPECT_TRUE(SM::hasHeart(70));
    EXPECT_TRUE(SM::hasHeart(100));
}

TEST_F(ProgressTest, HeartsCountTheVolumesSituationsThatScoredSeventyOrMore) {
    // The stages to be counted come from the file written next, so records loaded by an earlier
    // test have to go first. The reset at the end does the same for later tests.
    stages.reset();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before countHearts needs it.
    std::ofstream(dir.file("data.json"))
        << R"({"data_date_1": [{"stageId": 1}, {"stageId": 2}, {"stageId": 3}]})";
    stages.setStageScore(SM::kDate1, 1, SM::kSituationLine, 70);
    stages.setStageScore(SM::kDate1, 1, SM::kSituationDate, 69);
    stages.setStageScore(SM::kDate1, 2, SM::kSituationDate, 100);
    stages.setStageScore(SM::kDate1, 4, SM::kSituationLine, 100); // beyond the volume's stages
    stages.setStageScore(SM::kDate2, 1, SM::kSituationLine, 100); // another volume

    const SM::HeartCount hearts = stages.countHearts(SM::kDate1);
    EXPECT_EQ(hearts.earned, 2);
    // Three stages in the file with two situations each make 6 possible hearts. Of the five
    // scores, the 70 and the 100 of the first two stages earn one; 69 is too low, stage 4 is not
    // in the file, and the last belongs to another volume.
    EXPECT_EQ(hearts.possible, 6);
    const SM::HeartCount none = stages.countHearts(SM::kDate2);
    EXPECT_EQ(none.earned, 0) << "a volume without stages in the file earns none";
    EXPECT_EQ(none.possible, 0);
    stages.reset();
}

TEST_F(ProgressTest, TheInterstitialCounterCountsFromItsReset) {
    game.incrementCountTimingInterstitial();
    game.incrementCountTimingInterstitial();
    game.incrementCountTimingInterstitial();
    EXPECT_EQ(game.getCountTimingInterstitial(), 3);
    game.resetCountTimingInterstitial();
    game.incrementCountTimingInterstitial();
    game.incrementCountTimingInterstitial();
    // Read from the store with a fallback of -1, so the 2 must have been written and is not just
    // held in memory.
    EXPECT_EQ(store.getIntegerForKey("interstitial_timing_count", -1), 2);
}

} // namespace
