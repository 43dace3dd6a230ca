/*
 * Checks the course of one play in GameManager: choosing a volume and a stage, walking through its
 * questions, adding up the score and keeping the answers. Most tests write a small stage file,
 * choose the volume, which loads it, and then start a play with setCurrentStageId. That order
 * matters, since the questions of a play and the worth of an answer come from the loaded records.
 * GameManager and StageManager are shared by the whole process, so both are reset around each
 * test.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "game/data/GameManager.h"
#include "game/native/HostClassNames.h"
#include "support/TempWritableDir.h"
#include "tests/game/fixtures/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SM = StageManager;

// A volume-0 file whose stage stageId has the given number of questions in
// each situation; question i has the id 100 + i.
std::string stageFile(int stageId, int lineQuestions, int dateQuestions) {
    std::string sections;
    // The comma is written when anything stands in the list already, not when i is above 0,
    // because both calls of add fill the same list: the first date question needs a comma after
    // the last phone question, but none when there are no phone questions.
    auto add = [&](int type, int count) {
        for (int i = 0; i < count; ++i) {
            if (!sections.empty()) {
                sections += ",";
            }
            sections +=
                R"({"sectionId": )" + std::to_string(100 + i) + R"(, "type": )" + std::to_string(type) +
                R"(, "text_question": "q)" + std::to_string(i) +
                R"(", "text_answer_1": "a", "text_answer_2": "b", "text_answer_3": "c", "text_answer_4": "d",
                        "score1": 2, "score2": 1, "score3": 0, "score4": 0})";
        }
    };
    // Type 1 is the phone chat and type 2 the date. The ids start at 100 in both, so an id alone
    // does not tell which situation a question came from.
    add(1, lineQuestions);
    add(2, dateQuestions);
    return R"({"data_date_1": [{"stageId": )" + std::to_string(stageId) + R"(, "charaId": 3, "section": [)" +
           sections + "]}]}";
}

class GameManagerTest : public ::testing::Test {
protected:
    // Both singletons are reset here as well as in TearDown, so a test depends neither on what ran
    // before it nor leaves records or a running play behind.
    void SetUp() override {
        SM::getInstance().reset();
        game.reset();
    }
    void TearDown() override {
        SM::getInstance().reset();
        game.reset();
    }

    // The file has to be in place before setGameType, which loads the volume. A failed ASSERT_TRUE
    // leaves only this helper, not the test that called it.
    void load(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(text, dir.path() + "data.json"));
        game.setGameType(SM::kDate1);
    }

    TempWritableDir dir;
    GameManager& game = GameManager::getInstance();
};

TEST_F(GameManagerTest, AnswersScoreShareOfOneHundredRoundedUp) {
    // A good answer is worth 100 divided by the number of questions, a normal one half of that, a
    // bad one nothing, each rounded up. With three questions good gives 34 (33.3) and normal 17
    // (16.7), so the totals run 34, 51, 51. Rounding up can pass 100, so the total is capped:
    // seven times 15 would be 105, and 96 plus 6 would be 102. Without questions to divide by, a
    // good and a normal answer give 1 point each.
    const struct {
        const char* name;
        int questions;
        std::vector<int> grades;
        std::vector<int> totals;
    } cases[] = {
        {"good, normal, bad of three", 3, {2, 1, 0}, {34, 51, 51}},
        {"four normal", 4, {1, 1, 1, 1}, {13, 26, 39, 52}},
        {"seven good stop at 100", 7, {2, 2, 2, 2, 2, 2, 2}, {15, 30, 45, 60, 75, 90, 100}},
        {"nine: eight good and a normal",
         9,
         {2, 2, 2, 2, 2, 2, 2, 2, 1},
         {12, 24, 36, 48, 60, 72, 84, 96, 100}},
        {"one question", 1, {1}, {50}},
        {"five", 5, {2, 1}, {20, 30}},
        {"six", 6, {2, 1}, {17, 26}},
        {"ten", 10, {1, 2}, {5, 15}},
        {"a grade of 3 counts as normal", 4, {3, 0}, {13, 13}},
        {"a negative grade counts as normal", 4, {-1}, {13}},
        {"no question in the situation", 0, {2, 1}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The records of the previous case go first, so that the file written next is the one that
        // counts. The score needs no such step, as setCurrentStageId sets it back to 0.
        SM::getInstance().reset();
        load(stageFile(1, c.questions, 2));
        game.setCurrentStageId(1, SM::kSituationLine);
        std::vector<int> totals;
        for (const int grade : c.grades) {
            game.addCurrentScore(static_cast<SM::kScore>(grade));
            totals.push_back(game.getCurrentScore());
        }
        EXPECT_EQ(totals, c.totals);
    }
}

TEST_F(GameManagerTest, ScoringCountsOnlyTheQuestionsOfThePlayedSituation) {
    load(stageFile(2, 2, 5));
    game.setCurrentStageId(2, SM::kSituationDate);
    game.addCurrentScore(SM::kScoreGood);
    // Five date questions make a good answer worth 20. Counting the two phone questions instead
    // would give 50, and counting all seven would give 15.
    EXPECT_EQ(game.getCurrentScore(), 20);
}

TEST_F(GameManagerTest, StartingAPlayResetsIndexAndScore) {
    load(stageFile(5, 1, 0));
    game.setCurrentStageId(5, SM::kSituationLine);
    game.addCurrentScore(SM::kScoreGood);
    game.incrementCurrentSectionIndex();
    // With a single question one good answer is already the full 100, so the zero expected below
    // can only come from the second start.
    ASSERT_EQ(game.getCurrentScore(), 100);

    game.setCurrentStageId(5, SM::kSituationLine);
    EXPECT_EQ(game.getCurrentStageId(), 5);
    EXPECT_EQ(game.getCurrentSituation(), SM::kSituationLine);
    EXPECT_EQ(game.getCurrentSectionIndex(), 0);
    EXPECT_EQ(game.getCurrentScore(), 0);
}

// The choices of a play stay with it, one per question in order, until the
// next play starts (and are not there for the next run); a question passed
// by without one reads -1.
TEST_F(GameManagerTest, ThePlaysAnswersAreKeptInQuestionOrderUntilTheNextPlay) {
    load(stageFile(5, 4, 0));
    // Without a play there is no question the answer could belong to, so it is dropped rather than
    // kept for the next play.
    game.setCurrentAnswer(2);
    EXPECT_TRUE(game.getCurrentAnswers().empty()) << "no play yet";
    game.setCurrentStageId(5, SM::kSituationLine);
    game.setCurrentAnswer(3);
    game.setCurrentAnswer(1); // thought again
    game.incrementCurrentSectionIndex();
    // The index moves twice with no answer in between. The question passed by is filled with -1
    // once the third is answered, which keeps the position in the list equal to the question's
    // index.
    game.incrementCurrentSectionIndex();
    game.setCurrentAnswer(0);
    EXPECT_EQ(game.getCurrentAnswers(), (std::vector<int32_t>{1, -1, 0}));
    game.setCurrentStageId(5, SM::kSituationLine);
    EXPECT_TRUE(game.getCurrentAnswers().empty());

    game.setCurrentAnswer(2);
    game.reset(); // as a new run finds it
    EXPECT_TRUE(game.getCurrentAnswers().empty());
}

// The index and the ids read -1 before a play because 0 is a valid index, while score and counters
// start at 0. The current question and stage are still records that can be read, marked by an id
// of -1.
TEST_F(GameManagerTest, BeforeAnyPlayNothingIsCurrent) {
    EXPECT_EQ(game.getCurrentGameType(), SM::kDate1);
    EXPECT_EQ(game.getCurrentStageId(), -1);
    EXPECT_EQ(game.getCurrentSectionIndex(), -1);
    EXPECT_EQ(game.getCurrentSituation(), 0);
    EXPECT_EQ(game.getCurrentScore(), 0);
    EXPECT_EQ(game.trapCounter, 0);
    EXPECT_EQ(game.getUnclaimeCount(), 0);
    EXPECT_EQ(game.getCurrentSectionData().sectionId, -1);
    EXPECT_EQ(game.getCurrentStageData().stageId, -1);
}

TEST_F(GameManagerTest, TheCurrentQuestionFollowsTheIndex) {
    load(stageFile(1, 3, 1));
    game.setCurrentStageId(1, SM::kSituationLine);
    EXPECT_EQ(game.getCurrentStageData().charaId, 3);
    for (int i = 0; i < 3; ++i) {
        const SM::SectionData section = game.getCurrentSectionData();
        EXPECT_EQ(section.sectionId, 100 + i);
        EXPECT_EQ(section.question, "q" + std::to_string(i));
        // The picture's path is not in the stage file: the 3 in it is the charaId that stageFile
        // gives the stage.
        EXPECT_EQ(section.imagePath, "Common/images/chara/3/phone.png");
        game.incrementCurrentSectionIndex();
    }
    // Past the last question: a fresh record.
    const SM::SectionData past = game.getCurrentSectionData();
    EXPECT_EQ(past.sectionId, -1);
    EXPECT_TRUE(past.answers.empty());
    EXPECT_TRUE(past.scores.empty());

    // A stage that is not loaded has no questions.
    game.setCurrentStageId(9, SM::kSituationLine);
    EXPECT_EQ(game.getCurrentSectionData().sectionId, -1);
}

TEST_F(GameManagerTest, ChoosingAVolumeLoadsIt) {
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(readFixture("stages.json"),
                                                                   dir.path() + "data.json"));
    // Nothing but setGameType is called between writing the file and using the stage, so choosing
    // the volume must be what reads it.
    game.setGameType(SM::kFriend3);
    game.setCurrentStageId(1, SM::kSituationLine);
    EXPECT_EQ(game.getCurrentGameType(), SM::kFriend3);
    EXPECT_EQ(game.getCurrentStageData().name, "friend-one");
}

TEST_F(GameManagerTest, ResourcePathsGoIntoTheChosenVolumesDirectory) {
    // The volume's number selects the directory. A number outside the volumes, such as 8, has no
    // directory name, and the path then begins with the slash.
    const struct {
        int type;
        const char* expected;
    } cases[] = {
        {0, "Date1/scenes/PlayScene.csb"},
        {4, "Friend2/scenes/PlayScene.csb"},
        {5, "Friend3/scenes/PlayScene.csb"},
        {8, "/scenes/PlayScene.csb"},
    };
    for (const auto& c : cases) {
        game.setGameType(static_cast<SM::kGameType>(c.type));
        EXPECT_EQ(game.getResourcePathWithGameType("scenes/PlayScene.csb"), c.expected) << c.type;
    }
}

TEST_F(GameManagerTest, TheUnclaimedCountIsTheHostsAnswer) {
    auto& bridge = engine::JavaBridge::getInstance();
    // The bridge is shared too. It is cleared first so that the query is surely unanswered, and
    // again at the end so that the answer of 4 does not reach later tests.
    bridge.clear();
    game.updateUnclaimeCount();
    // The -1 tells a host that does not answer from a count of 0, which is also the value before
    // the first update.
    EXPECT_EQ(game.getUnclaimeCount(), -1); // the host offers no such query

    bridge.registerStaticMethod(HostClassNames::kActivity, "checkUnclaimeCount", "()I",
                                [](const std::vector<engine::JavaValue>&) { return engine::JavaValue(4); });
    game.updateUnclaimeCount();
    EXPECT_EQ(game.getUnclaimeCount(), 4);
    bridge.clear();
}

} // namespace
