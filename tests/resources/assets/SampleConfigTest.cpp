/*
 * Checks the sample configuration document from the outside in: its settings, its stages, the
 * questions in each stage, the pictures they name and the script that builds it. The fixture loads
 * the document afresh for each test, as raw text and as a parsed tree; most checks walk the tree,
 * while the rebuild check compares the raw text. Members are tested for presence and type with
 * ASSERT where later lines read them, because a wrong type must stop the test before the value is
 * used.
 */
#include "ResourceTree.h"
#include "support/FileText.h"
#include "support/SourceDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace resource_tree;
namespace fs = std::filesystem;

namespace {

// Top-level members of the document, each an array of stages; the stage, question and picture
// tests walk them in this order.
const char* const kVolumes[] = {"data_date_1",   "data_date_2",   "data_date_3",
                                "data_friend_1", "data_friend_2", "data_friend_3"};

class SampleConfig : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can take doc to be
    // an object.
    void SetUp() override { ASSERT_TRUE(loadSampleDocument(text, doc)); }

    std::string text;
    rapidjson::Document doc;
};

bool isInt(const rapidjson::Value& object, const char* key) {
    // HasMember must come first, because RapidJSON's operator[] asserts on a missing member. IsInt
    // refuses fractions and numbers beyond 32 signed bits.
    return object.HasMember(key) && object[key].IsInt();
}

bool isText(const rapidjson::Value& object, const char* key) {
    return object.HasMember(key) && object[key].IsString() && object[key].GetStringLength() > 0;
}

} // namespace

TEST_F(SampleConfig, SettingsHaveTheTypesTheGameReads) {
    ASSERT_TRUE(doc.HasMember("status_a") && doc["status_a"].IsObject());
    const rapidjson::Value& status = doc["status_a"];
    EXPECT_TRUE(isText(status, "share_link"));
    for (const char* key : {"trap_count", "review_count", "interstitial_count", "cpe_stage_id", "trap_on",
                            "use_other_rectangle_id", "use_rakuten", "admob_ratio", "five_ratio", "adg_ratio",
                            "trap_admob_ratio", "trap_five_ratio", "trap_adg_ratio"}) {
        ASSERT_TRUE(isInt(status, key)) << key;
        EXPECT_GE(status[key].GetInt(), 0) << key;
    }
    // One ratio may be zero but not all three: 0, 0, 1 passes and 0, 0, 0 fails. The trap ratios
    // below follow the same rule.
    EXPECT_GT(status["admob_ratio"].GetInt() + status["five_ratio"].GetInt() + status["adg_ratio"].GetInt(),
              0);
    EXPECT_GT(status["trap_admob_ratio"].GetInt() + status["trap_five_ratio"].GetInt() +
                  status["trap_adg_ratio"].GetInt(),
              0);

    ASSERT_TRUE(doc.HasMember("trap_a") && doc["trap_a"].IsArray());
    ASSERT_GT(doc["trap_a"].Size(), 0u);
    for (const rapidjson::Value& timing : doc["trap_a"].GetArray()) {
        ASSERT_TRUE(timing.IsObject());
        // IsNumber takes whole numbers and fractions alike, and GetDouble converts either, so an
        // "appear" of 1 is as good as 0.5.
        ASSERT_TRUE(timing.HasMember("avarage") && timing["avarage"].IsNumber());
        ASSERT_TRUE(timing.HasMember("appear") && timing["appear"].IsNumber());
        EXPECT_GT(timing["appear"].GetDouble(), 0.0);
    }
}

TEST_F(SampleConfig, StagesHaveTheMembersAndTypesOfTheStageFile) {
    // Declared outside the volume loop, so a charaId may not come back in another volume either.
    std::set<int> charaIds;
    for (const char* volume : kVolumes) {
        SCOPED_TRACE(volume);
        ASSERT_TRUE(doc.HasMember(volume) && doc[volume].IsArray());
        const rapidjson::Value& stages = doc[volume];
        ASSERT_GE(stages.Size(), 2u);
        // Starts empty for each volume and remembers the genders met so far. Inserting a gender
        // succeeds just the first time, so genders 1, 1, 2, 2 call for first_open values 1, 0, 1,
        // 0.
        std::set<int> firstOfGender;
        for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
            const rapidjson::Value& stage = stages[i];
            SCOPED_TRACE("stage " + std::to_string(i + 1));
            ASSERT_TRUE(stage.IsObject());
            for (const char* key : {"stageId", "charaId", "first_open", "gender", "age"}) {
                ASSERT_TRUE(isInt(stage, key)) << key;
            }
            for (const char* key : {"name", "profile", "job", "personality"})
                EXPECT_TRUE(isText(stage, key)) << key;
            ASSERT_TRUE(stage.HasMember("section") && stage["section"].IsArray());
            // Ids are tied to position: the record at index 0 must have stageId 1, so removing or
            // moving a stage means renumbering those after it.
            EXPECT_EQ(stage["stageId"].GetInt(), int(i) + 1) << "stage ids run 1, 2, ... in file order";
            EXPECT_TRUE(charaIds.insert(stage["charaId"].GetInt()).second) << "each character appears once";
            const int gender = stage["gender"].GetInt();
            EXPECT_TRUE(gender == 1 || gender == 2);
            // The first stage of each gender is open from the start; the others open by playing.
            EXPECT_EQ(stage["first_open"].GetInt(), firstOfGender.insert(gender).second ? 1 : 0);
        }
        EXPECT_EQ(firstOfGender.size(), 2u) << "both genders in every volume";
    }
}

TEST_F(SampleConfig, EveryQuestionHasFourGradedAnswersAndAGoodOne) {
    for (const char* volume : kVolumes) {
        for (const rapidjson::Value& stage : doc[volume].GetArray()) {
            // Indexed directly by type, which is 1 or 2, so slot 0 stays zero. The ASSERT on type
            // comes before the increment and keeps the index within the array. Counts start again
            // for each stage.
            int perSituation[3] = {0, 0, 0};
            for (const rapidjson::Value& section : stage["section"].GetArray()) {
                SCOPED_TRACE(std::string(volume) + " chara " + std::to_string(stage["charaId"].GetInt()) +
                             " section " + std::to_string(section["sectionId"].GetInt()));
                ASSERT_TRUE(isInt(section, "sectionId") && isInt(section, "type"));
                const int type = section["type"].GetInt();
                ASSERT_TRUE(type == 1 || type == 2);
                ++perSituation[type];
                EXPECT_TRUE(isText(section, "bg"));
                EXPECT_TRUE(isText(section, "text_question"));
                // Counts the answers graded 2. Grades 2, 1, 1, 0 give 1, which passes; 1, 1, 0, 0
                // give 0, which fails. More than one good answer is allowed here.
                int good = 0;
                for (int n = 1; n <= 4; ++n) {
                    const std::string answer = "text_answer_" + std::to_string(n);
                    const std::string score = "score" + std::to_string(n);
                    EXPECT_TRUE(isText(section, answer.c_str())) << answer;
                    ASSERT_TRUE(isInt(section, score.c_str())) << score;
                    const int grade = section[score.c_str()].GetInt();
                    EXPECT_TRUE(grade >= 0 && grade <= 2) << score;
                    good += grade == 2;
                }
                EXPECT_GE(good, 1);
                EXPECT_FALSE(section.HasMember("text_answer_5") || section.HasMember("score5"));
            }
            // Both types need 5 to 8 questions in each stage, so a type with none fails too.
            for (int type : {1, 2}) {
                EXPECT_GE(perSituation[type], 5) << "situation " << type;
                EXPECT_LE(perSituation[type], 8) << "situation " << type;
            }
        }
    }
}

TEST_F(SampleConfig, EveryNamedPictureIsGenerated) {
    for (const char* volume : kVolumes) {
        for (const rapidjson::Value& stage : doc[volume].GetArray()) {
            // Pictures are filed by charaId, not stageId: character 12 needs its three files in
            // Common/images/chara/12/.
            const std::string chara =
                "Common/images/chara/" + std::to_string(stage["charaId"].GetInt()) + "/";
            for (const char* picture : {"icon.png", "chara.png", "phone.png"}) {
                EXPECT_TRUE(exists(generatedPath(chara + picture))) << chara + picture;
            }
            for (const rapidjson::Value& section : stage["section"].GetArray()) {
                const std::string bg = section["bg"].GetString();
                // The name is appended to one fixed folder, so a separator in it would lead the
                // lookup below into another folder.
                EXPECT_EQ(bg.find('/'), std::string::npos) << "a background is a file name: " << bg;
                EXPECT_TRUE(exists(generatedPath("Common/images/bg/" + bg))) << bg;
            }
        }
    }
}

// The document is made from its compact source: what is committed is what the
// source builds, byte for byte, so an edit to one alone cannot slip in.
TEST_F(SampleConfig, IsWhatItsSourceBuilds) {
    // The process id keeps test processes running at the same time from writing to the same file.
    const fs::path built = fs::temp_directory_path() / ("sample-built-" + std::to_string(getpid()) + ".json");
    // The single quotes let the shell take paths with spaces as one argument each.
    const std::string command =
        "python3 '" + sourcePath("tools/content/build_sample.py") + "' '" + built.string() + "'";
    // A failed build stops the test here, before its output is read.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string rebuilt = readFileText(built.string());
    fs::remove(built);
    // Comparing inside EXPECT_TRUE keeps the contents of both documents out of the failure
    // message.
    EXPECT_TRUE(rebuilt == text) << "run python3 tools/content/build_sample.py and commit both files";
}
