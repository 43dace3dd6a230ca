/*
 * Exercises the stage store, a process-wide singleton, against a data.json that each test writes
 * into its own temporary directory. Two paths are covered: getAllStageCount answers from the
 * document as it stands now, while changeGameType loads one volume's records, which getStageData
 * then looks up by stage id. Records therefore change on a load, not when the file does. Later
 * tests add the other sources a document can come from: a replacement text, a bundled file to fall
 * back on, and a played document that stands before both.
 */
#include "engine/platform/FileUtils.h"
#include "game/data/StageManager.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"
#include "tests/game/fixtures/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using SM = StageManager;

// The singleton outlives every test, so it is reset on both sides: before, in case another suite
// left records or a played document in it, and after, so that nothing read from this directory
// reaches the next test.
class StageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SM::getInstance().reset(); }
    void TearDown() override { SM::getInstance().reset(); }

    // A failed ASSERT_TRUE returns from this helper alone. The calling test runs on, marked as
    // failed, with whatever file was there before.
    void writeStageFile(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(text, dir.path() + "data.json"));
    }
    void useFixture() { writeStageFile(readFixture("stages.json")); }

    SM& stages = SM::getInstance();
    TempWritableDir dir;
};

// Uses plain TEST because the name look-ups are static and need neither a stage file nor the
// singleton.
TEST(StageManagerNames, EveryVolumeHasItsDataNameAndDirectoryAndEverySituationItsTitle) {
    const struct {
        // Held as int so that the table can also list -1 and 6, the values just outside the
        // volumes 0 to 5. Both must give empty names.
        int type;
        const char* dataName;
        const char* dir;
    } cases[] = {
        {0, "data_date_1", "Date1"},
        {1, "data_date_2", "Date2"},
        {2, "data_date_3", "Date3"},
        {3, "data_friend_1", "Friend1"},
        {4, "data_friend_2", "Friend2"},
        {5, "data_friend_3", "Friend3"},
        {-1, "", ""},
        {6, "", ""},
    };
    for (const auto& c : cases) {
        const auto type = static_cast<SM::kGameType>(c.type);
        EXPECT_EQ(SM::getDataName(type), c.dataName) << c.type;
        EXPECT_EQ(SM::getResourceDirName(type), c.dir) << c.type;
    }
    // The title is compared with EXPECT_STREQ because it is a C string: EXPECT_EQ would compare
    // the two pointers, not the characters.
    EXPECT_STREQ(SM::getSituationTitle(SM::kSituationLine), "スマホでやりとり編");
    // Only the line situation has a title of its own. Any other value tried, including 0 and 7,
    // which are no situation of a question, falls to the conversation title.
    for (const int other : {2, 0, 7}) {
        EXPECT_STREQ(SM::getSituationTitle(static_cast<SM::kSituationType>(other)), "会話でやりとり編")
            << other;
    }
}

// Separates two kinds of bad file. Text that is missing or not exactly one JSON value is logged as
// a parse error; well-formed JSON of the wrong shape gives no stages silently.
TEST_F(StageManagerTest, UnreadableStageFilesGiveNoStagesAndLogOncePerRead) {
    const struct {
        const char* name;
        const char* text; // nullptr: no file at all
        bool parseError;
    } cases[] = {
        {"missing", nullptr, true},
        {"empty", "", true},
        {"truncated", R"({"data_date_1": [{"stageId": 1})", true},
        {"trailing text", R"({"data_date_1": [{"stageId": 1}]} x)", true},
        {"two values", R"({"data_date_1": []} {})", true},
        {"root is an array", R"([{"stageId": 1}])", false},
        {"volume is not an array", R"({"data_date_1": {"stageId": 1}})", false},
        {"volume is absent", R"({"data_friend_1": [{"stageId": 1}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stages.reset();
        // Removing a file that does not exist only returns false, so this also works on the first
        // pass. Without it the "missing" case would depend on its place in the table.
        std::filesystem::remove(dir.path() + "data.json");
        if (c.text) {
            writeStageFile(c.text);
        }
        // Made inside the loop, after the file is written, so that each case counts its own
        // messages from zero.
        LogCapture log;
        EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 0);
        stages.changeGameType(SM::kDate1);
        EXPECT_EQ(stages.getStageData(1).stageId, -1);
        // The two messages come from the two reads above, one by getAllStageCount and one by
        // changeGameType. getStageData looks in the loaded records and adds none.
        EXPECT_EQ(log.countMessage("parse error!!"), c.parseError ? 2 : 0);
    }
}

// The counterpart of the "trailing text" case above: blanks, tabs and line ends after the root
// value are no error, while any other character there refuses the whole file.
TEST_F(StageManagerTest, TrailingBlanksAreAllowed) {
    writeStageFile("{\"data_date_1\": [{\"stageId\": 1}]}\n \t\r\n");
    LogCapture log;
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 1);
    EXPECT_EQ(log.countMessage("parse error!!"), 0);
}

TEST_F(StageManagerTest, CountsEveryElementOfTheVolumeArray) {
    useFixture();
    // The count is of array elements, not of usable records: the 8 include the two records sharing
    // id 4 and those whose stageId is refused, so fewer than 8 stages can be found by id.
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 8);
    EXPECT_EQ(stages.getAllStageCount(SM::kDate2), 0);
    EXPECT_EQ(stages.getAllStageCount(SM::kFriend3), 2);
    // A value outside the volumes has no list to count and gives 0.
    EXPECT_EQ(stages.getAllStageCount(static_cast<SM::kGameType>(9)), 0);
}

// Each member is taken only if its JSON type fits; otherwise that member keeps its default and the
// rest of the record is still read.
TEST_F(StageManagerTest, StageMembersAreTakenOnlyWithTheirTypes) {
    useFixture();
    stages.changeGameType(SM::kDate1);

    const SM::StageData full = stages.getStageData(1);
    EXPECT_EQ(full.stageId, 1);
    EXPECT_EQ(full.charaId, 11);
    EXPECT_TRUE(full.firstOpen);
    EXPECT_EQ(full.name, "美咲");
    EXPECT_EQ(full.profile, "よく笑う");
    EXPECT_EQ(full.gender, 2);
    EXPECT_EQ(full.age, 24);
    EXPECT_EQ(full.job, "看護師");
    EXPECT_EQ(full.personality, "明るい");

    // Boolean first_open, null name, non-integer gender and age, numeric job.
    const SM::StageData odd = stages.getStageData(2);
    EXPECT_FALSE(odd.firstOpen);
    EXPECT_EQ(odd.charaId, -1);
    EXPECT_EQ(odd.name, "");
    // The default gender is 1, not -1 as for the ids, so a refused gender cannot be told from a
    // stated 1.
    EXPECT_EQ(odd.gender, 1);
    EXPECT_EQ(odd.job, "");

    // "stageId": "3" and 2^32 leave -1, so neither is found as 3 (or any id).
    EXPECT_EQ(stages.getStageData(3).stageId, -1);
    EXPECT_EQ(stages.getStageData(3).name, "");

    // Of two records with one id, the later in file order wins.
    EXPECT_EQ(stages.getStageData(4).name, "second-four");
    EXPECT_EQ(stages.getStageData(4).charaId, 42);

    // An id that no stage has gives the default record.
    const SM::StageData none = stages.getStageData(77);
    EXPECT_EQ(none.stageId, -1);
    EXPECT_EQ(none.gender, 1);
    EXPECT_FALSE(none.firstOpen);
    EXPECT_TRUE(none.sections.empty());
}

// Sections are grouped by situation, and each group is a vector in file order. A question's index
// is thus its place in the file, not its sectionId.
TEST_F(StageManagerTest, SectionsKeepFileOrderAndGetTheirPicture) {
    useFixture();
    stages.changeGameType(SM::kDate1);
    const SM::StageData stage = stages.getStageData(1);

    // Sizes are asserted before indexing, since operator[] on a vector past its end is undefined,
    // and a fatal failure here ends the test first.
    ASSERT_EQ(stage.sections.size(), 2u);
    const auto& line = stage.sections.at(SM::kSituationLine);
    ASSERT_EQ(line.size(), 3u);
    // The ids run 3, 2, 1 because the fixture lists them so; sorting by sectionId would turn them
    // round.
    EXPECT_EQ(line[0].sectionId, 3);
    EXPECT_EQ(line[1].sectionId, 2);
    EXPECT_EQ(line[2].sectionId, 1);
    // The picture path is built on loading from the stage's charaId, here 11, and the situation:
    // phone.png for the line situation, chara.png for the date below.
    EXPECT_EQ(line[0].imagePath, "Common/images/chara/11/phone.png");
    EXPECT_EQ(line[0].bg, "cafe.png");
    EXPECT_EQ(line[0].question, "q-line-3");
    EXPECT_EQ(line[0].answers, (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
    EXPECT_EQ(line[0].scores,
              (std::vector<SM::kScore>{SM::kScoreGood, SM::kScoreNormal, SM::kScoreBad, SM::kScoreNormal}));

    // A fifth answer and grade are never read.
    EXPECT_EQ(line[1].answers.size(), 4u);
    EXPECT_EQ(line[1].scores.size(), 4u);
    EXPECT_EQ(line[1].answers.back(), "b4");

    // Missing strings read empty; missing or non-integer grades read 0; 3 stays 3.
    EXPECT_EQ(line[2].bg, "");
    EXPECT_EQ(line[2].answers, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(line[2].scores, (std::vector<SM::kScore>{SM::kScoreBad, SM::kScoreBad,
                                                       static_cast<SM::kScore>(3), SM::kScoreBad}));

    const auto& date = stage.sections.at(SM::kSituationDate);
    ASSERT_EQ(date.size(), 1u);
    EXPECT_EQ(date[0].imagePath, "Common/images/chara/11/chara.png");
    EXPECT_EQ(date[0].type, SM::kSituationDate);
}

// The character's replies and closing lines are optional texts: a document
// without them reads as before, and a value that is not a string is said
// once in the log and read as absent.
TEST_F(StageManagerTest, RepliesAndClosingLinesAreOptionalTexts) {
    writeStageFile(R"({"data_date_1": [
      {"stageId": 1, "text_closing_1_high": "またね！", "text_closing_2_low": 7, "text_closing_2_middle": "ふつう",
       "section": [{"type": 1, "text_answer_1": "a", "text_reaction_1": "うれしい", "text_reaction_3": ["x"],
                    "text_reaction_4": "ふーん"},
                   {"type": 2}]},
      {"stageId": 2, "section": [{"type": 1, "text_answer_1": "a"}]}]})");
    // Starts before the load because values of the wrong type are reported while a volume is
    // loaded, not when a record is looked up.
    LogCapture log;
    stages.changeGameType(SM::kDate1);

    const SM::StageData with = stages.getStageData(1);
    const SM::SectionData& chat = with.sections.at(SM::kSituationLine)[0];
    // There are four slots, and a text keeps the slot of its number: text_reaction_4 lands at
    // index 3 although text_reaction_2 is absent and text_reaction_3 is an array. Closing the gaps
    // would pair replies with the wrong answers.
    EXPECT_EQ(chat.reactions, (std::vector<std::string>{"うれしい", "", "", "ふーん"}));
    EXPECT_EQ(SM::reactionTo(chat, 0), "うれしい");
    EXPECT_EQ(SM::reactionTo(chat, 2), "");
    EXPECT_EQ(SM::reactionTo(chat, 3), "ふーん");
    // The answer index runs from 0 to 3. The values on either side give an empty text instead of
    // reading outside the vector.
    for (const int32_t outside : {-1, 4}) EXPECT_EQ(SM::reactionTo(chat, outside), "");
    EXPECT_EQ(with.sections.at(SM::kSituationDate)[0].reactions, (std::vector<std::string>(4)));
    // A section that was never loaded may be asked too and gives an empty reply.
    EXPECT_EQ(SM::reactionTo(SM::SectionData(), 0), "");

    // The score bands: 70 and more, 40 to 69, under 40.
    const struct {
        SM::kSituationType situation;
        int32_t score;
        const char* line;
    } closings[] = {
        {SM::kSituationLine, 100, "またね！"}, {SM::kSituationLine, 70, "またね！"},
        {SM::kSituationLine, 69, ""},          {SM::kSituationDate, 69, "ふつう"},
        {SM::kSituationDate, 40, "ふつう"},    {SM::kSituationDate, 39, ""},
        {SM::kSituationDate, 0, ""},           {static_cast<SM::kSituationType>(0), 100, ""},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(std::to_string(c.situation) + ":" + std::to_string(c.score));
        EXPECT_EQ(SM::closingFor(with, c.situation, c.score), c.line);
    }

    // A stage without any reads as before: empty replies, no closing lines.
    const SM::StageData without = stages.getStageData(2);
    EXPECT_EQ(without.sections.at(SM::kSituationLine)[0].reactions, (std::vector<std::string>(4)));
    EXPECT_EQ(without.closings, SM::StageData().closings);

    EXPECT_EQ(log.countContaining("\"text_closing_2_low\" is not a string: read as absent"), 1);
    EXPECT_EQ(log.countContaining("data_date_1, stage #1, section #1: \"text_reaction_3\" is not a string"),
              1);
    // The total shows that just the two wrong values were reported; a text that is merely absent
    // is not logged.
    EXPECT_EQ(log.countContaining("is not a string"), 2);
}

// A section lacking a type is not dropped: it is kept under the key 0, so code that walks the
// sections map can meet a key that is neither of the two situations.
TEST_F(StageManagerTest, SectionsWithoutTypeAreFiledUnderNoSituation) {
    useFixture();
    stages.changeGameType(SM::kDate1);
    const SM::StageData stage = stages.getStageData(2);
    const auto& none = stage.sections.at(static_cast<SM::kSituationType>(0));
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].question, "no-type");
    // No charaId: -1 stands in the picture path; no type gives the date picture.
    EXPECT_EQ(none[0].imagePath, "Common/images/chara/-1/chara.png");
    EXPECT_EQ(none[1].imagePath, "Common/images/chara/-1/chara.png");
    // "section" that is not an array gives no questions.
    EXPECT_TRUE(stages.getStageData(5).sections.empty());
}

// All volumes share one set of records keyed by stage id alone. Id 1 exists in both volumes and so
// changes with each load; ids 4 and 6 exist in one of them and stay. Whoever wants a volume's own
// records must load it last.
TEST_F(StageManagerTest, TheVolumeLoadedLastWinsForEachIdItHolds) {
    useFixture();
    stages.changeGameType(SM::kDate1);
    stages.changeGameType(SM::kFriend3);
    EXPECT_EQ(stages.getStageData(1).name, "friend-one");
    EXPECT_EQ(stages.getStageData(4).name, "second-four");
    EXPECT_EQ(stages.getStageData(6).name, "friend-six");

    // Loading the same volume a second time writes its records again, which brings id 1 back
    // without touching id 6.
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(1).name, "美咲");
    EXPECT_EQ(stages.getStageData(6).name, "friend-six");
}

// A load replaces records and does not clear them: an id that the new file lacks keeps its old
// record until reset.
TEST_F(StageManagerTest, RecordsOfAnEarlierFileStayUntilALoadReplacesThem) {
    useFixture();
    stages.changeGameType(SM::kDate1);
    writeStageFile(R"({"data_date_1": [{"stageId": 1, "name": "renamed"}]})");
    // The file has already changed here, but no load has happened since, so the old record still
    // answers.
    EXPECT_EQ(stages.getStageData(4).name, "second-four");
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(1).name, "renamed");
    EXPECT_EQ(stages.getStageData(4).name, "second-four");
}

// The steps run in order on one file and without a reset between them, so a result held over from
// the step before would show as a wrong count.
TEST_F(StageManagerTest, EveryReadSeesTheFileAsItIsNow) {
    const struct {
        const char* name;
        const char* text; // nullptr: the file is removed
        int count;
    } steps[] = {
        {"first file", R"({"data_date_1": [{"stageId": 1}]})", 1},
        {"replaced with more stages", R"({"data_date_1": [{"stageId": 1}, {"stageId": 2}]})", 2},
        {"replaced with the same size", R"({"data_date_1": [{"stageId": 1}, {"stageId": 3}]})", 2},
        {"replaced with invalid text", R"({"data_date_1": [)", 0},
        {"removed", nullptr, 0},
        {"written again", R"({"data_date_1": [{"stageId": 7}]})", 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.text) {
            writeStageFile(step.text);
        } else {
            std::filesystem::remove(dir.path() + "data.json");
        }
        EXPECT_EQ(stages.getAllStageCount(SM::kDate1), step.count);
    }
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(7).stageId, 7);
}

// Writing through a truncating stream keeps the same file on disk, and "aa" and "bb" are equally
// long, so neither a new file nor a new size gives the change away. The second load must still see
// it.
TEST_F(StageManagerTest, AFileRewrittenInPlaceIsReadAgain) {
    const std::string path = dir.path() + "data.json";
    writeStageFile(R"({"data_date_1": [{"stageId": 1, "name": "aa"}]})");
    stages.changeGameType(SM::kDate1);
    {
        std::ofstream out(path, std::ios::trunc);
        out << R"({"data_date_1": [{"stageId": 1, "name": "bb"}]})";
    }
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(1).name, "bb");
}

TEST_F(StageManagerTest, AReplacedFileServesFromItsReadingUntilItChangesOnDisk) {
    writeStageFile(R"({"data_date_1": [{"stageId": 1, "name": "aa"}]})");
    const std::string text =
        R"({"status_a": {"trap_on": 1}, "data_date_1": [{"stageId": 1, "name": "aa"}, {"stageId": 2, "name": "bb"}]})";
    // The second argument names root members to hand back. The results come in the order of the
    // names, one for each.
    const auto replaced = stages.replaceStageFile(text, {"status_a", "absent"});
    ASSERT_TRUE(replaced.parsed);
    ASSERT_TRUE(replaced.written);
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dir.path() + "data.json"), text);
    ASSERT_EQ(replaced.kept.size(), 2u);
    EXPECT_EQ((*replaced.kept[0])["trap_on"].GetInt(), 1);
    // A name that the document lacks gives a JSON null value behind a valid pointer, so the
    // results can be dereferenced without a check.
    EXPECT_TRUE(replaced.kept[1]->IsNull());
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 2);
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(2).name, "bb");

    writeStageFile(R"({"data_date_1": [{"stageId": 3}]})");
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 1) << "a file replaced since is read afresh";
}

// A replacement is all or nothing: whatever the reason for refusing it, the stored bytes and the
// stage count stay as they were.
TEST_F(StageManagerTest, InvalidTextOrAFileThatCannotBeReplacedLeavesWhatIsOnDisk) {
    const std::string stored = R"({"data_date_1": [{"stageId": 1}]})";
    writeStageFile(stored);
    // The first text lacks its closing brace; the second is a whole object followed by more text.
    // Both fail as a document, though the first holds two readable stages, which would raise the
    // count to 2.
    for (const char* invalid : {R"({"data_date_1": [{"stageId": 1}, {"stageId": 2}])", "{} trailing"}) {
        const auto replaced = stages.replaceStageFile(invalid);
        EXPECT_FALSE(replaced.parsed) << invalid;
        EXPECT_FALSE(replaced.written) << invalid;
        EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dir.path() + "data.json"), stored)
            << invalid;
        EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 1) << invalid;
    }
    // JSON objects, but none of the six stage lists: not stage files.
    for (const char* other : {R"({"error":"maintenance"})", "{}", R"({"data_date_1": {}})"}) {
        const auto replaced = stages.replaceStageFile(other);
        EXPECT_TRUE(replaced.parsed && replaced.rootIsObject) << other;
        EXPECT_FALSE(replaced.hasStageList) << other;
        EXPECT_FALSE(replaced.written) << other;
        EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dir.path() + "data.json"), stored)
            << other;
        EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 1) << other;
    }
    // Looks for temporary files in the directory, as a refused replacement must not leave one
    // there.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "left behind: " << entry.path();
    }

    // A directory where the file should be: valid text cannot take its place.
    std::filesystem::remove(dir.path() + "data.json");
    std::filesystem::create_directory(dir.path() + "data.json");
    // Here the text is good and only the writing fails, so parsed and written differ. A caller
    // that looks at parsed alone would take the file for stored.
    const auto replaced = stages.replaceStageFile(R"({"data_date_1": [{"stageId": 1}]})");
    EXPECT_TRUE(replaced.parsed);
    EXPECT_FALSE(replaced.written);
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "data.json"));
}

// The shipped document serves only while no stage file can be read, is
// never written, and gives way as soon as a stage file is stored (and to a
// document an author plays).
TEST_F(StageManagerTest, TheBundledDocumentServesWhileNoStageFileCanBeRead) {
    // The bundled document has its own name, so data.json stays absent and its existence can be
    // checked below.
    const std::string bundled = dir.path() + "bundled.json";
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(
        R"({"data_date_1": [{"stageId": 1, "name": "shipped"}, {"stageId": 2}]})", bundled));
    ASSERT_TRUE(stages.useBundledStages(bundled));
    EXPECT_TRUE(stages.isUsingBundledStages());
    EXPECT_FALSE(stages.hasStageFile());
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 2);
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(1).name, "shipped");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "data.json")) << "the stage file is never written";

    writeStageFile("not json");
    // The 2 is the bundled count, so text that cannot be parsed is treated like a missing file.
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 2) << "an unreadable stage file gives nothing to play";

    writeStageFile(R"({"data_date_1": [{"stageId": 1, "name": "downloaded"}]})");
    // Turns false with no load in between: a good stage file takes over as soon as it is there.
    // Records already loaded still need changeGameType, as the next lines show.
    EXPECT_FALSE(stages.isUsingBundledStages());
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 1);
    stages.changeGameType(SM::kDate1);
    EXPECT_EQ(stages.getStageData(1).name, "downloaded");

    // An author's played document stands before both.
    std::filesystem::remove(dir.path() + "data.json");
    ASSERT_TRUE(
        stages.playDocument(R"({"data_date_1": [{"stageId": 1}, {"stageId": 2}, {"stageId": 3}]})").parsed);
    EXPECT_FALSE(stages.isUsingBundledStages());
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 3);
}

TEST_F(StageManagerTest, AMissingOrBrokenBundledDocumentIsRefusedWithALogLine) {
    const std::string broken = dir.path() + "broken.json";
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(R"({"data_date_1": [)", broken));
    for (const std::string& path : {dir.path() + "missing.json", broken}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(stages.useBundledStages(path));
        EXPECT_EQ(log.countMessage("the bundled stage document \"" + path +
                                   "\" is missing or not valid JSON: no stages to fall back on"),
                  1);
        EXPECT_FALSE(stages.isUsingBundledStages());
        EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 0);
    }
    // With no stages at all, the start's load of every volume says so once,
    // not once for each volume's look-ups.
    LogCapture log;
    stages.loadAllVolumes();
    // Counts every line, not just the expected message. A single read of a missing file logs
    // "parse error!!", so one such line from any volume would fail this.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.countMessage("no stage file, download or bundled document: no stages this run"), 1);
}

// A document played in place of the stage file: its records, and the file left alone.
TEST_F(StageManagerTest, APlayedDocumentStandsInForTheStageFileWhichIsNeverReadOrWritten) {
    const std::string stored = R"({"data_date_1": [{"stageId": 1, "name": "stored"}]})";
    writeStageFile(stored);
    const std::string local =
        R"({"data_date_1": [{"stageId": 1, "name": "local"}, {"stageId": 2, "name": "two"}],
                                  "status_a": {"trap_count": 4}})";
    const auto played = stages.playDocument(local, {"status_a"});
    ASSERT_TRUE(played.parsed);
    ASSERT_EQ(played.kept.size(), 1u);
    EXPECT_TRUE((*played.kept[0])["trap_count"].IsInt());
    EXPECT_TRUE(stages.isPlayingDocument());
    // Playing a document makes it the source, and this load turns it into records; the name
    // checked next was "stored" in the file.
    stages.loadAllVolumes();
    EXPECT_EQ(stages.getStageData(1).name, "local");
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 2);

    // The file now lists no stages, so a count of 0 would show that it had been read.
    writeStageFile(R"({"data_date_1": []})");
    EXPECT_EQ(stages.getAllStageCount(SM::kDate1), 2) << "the stage file is not looked at";

    EXPECT_FALSE(stages.playDocument("{\"data_date_1\": [").parsed);
    EXPECT_EQ(stages.getVolumeStages(SM::kDate1).size(), 2u) << "a broken text changes nothing";

    ASSERT_TRUE(stages.playDocument(R"({"data_date_1": [{"stageId": 1, "name": "edited"}]})").parsed);
    // Reloading also drops the records that the new document lacks, unlike changeGameType, which
    // would have left stage 2 from the earlier text.
    stages.reloadVolumes(SM::kDate1);
    EXPECT_EQ(stages.getStageData(1).name, "edited");
    EXPECT_EQ(stages.getStageData(2).stageId, -1) << "a stage the edit removed is gone";
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dir.path() + "data.json"),
              R"({"data_date_1": []})");
}

} // namespace
