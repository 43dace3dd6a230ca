// The sample volumes are written to one shape: eight characters, four of each gender; six to eight
// questions in every situation; and answers whose length says nothing about their grade, so that a
// player who always takes the longest answer does no better than one who reads.
#include "ResourceTree.h"
#include "contentcheck/VolumeSummary.h"
#include "game/data/StageFileReader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

using namespace resource_tree;

namespace {

constexpr int kCharacters = 8;
constexpr int kCharactersOfEachGender = 4;
constexpr int kFewestQuestions = 6;
constexpr int kMostQuestions = 8;
// Shares of a volume's questions, in percent: with one good and one bad
// answer of four, either is the longest in about a quarter of them, and the
// length tells nothing either way.
constexpr int kMostGoodIsLongest = 35;
constexpr int kFewestLongestIsBad = 15;
constexpr int kMostLongestIsBad = 35;

struct Volume {
    StageManager::kGameType type;
    const char* testName;

    std::string member() const { return StageManager::getDataName(type); }
};

// The volumes written to this shape, one row each.
const Volume kVolumes[] = {
    {StageManager::kDate1, "Date1"},     {StageManager::kDate2, "Date2"},
    {StageManager::kDate3, "Date3"},     {StageManager::kFriend1, "Friend1"},
    {StageManager::kFriend2, "Friend2"}, {StageManager::kFriend3, "Friend3"},
};

// Names the row in test listings.
void PrintTo(const Volume& volume, std::ostream* out) { *out << volume.member(); }

// Whether every answer of the greatest length (characters as the bubble
// shows them) is graded bad. The good answer being the longest is the
// content checker's count (VolumeSummary::goodLongest).
bool longestIsBad(const StageManager::SectionData& question) {
    int most = 0;
    for (const std::string& answer : question.answers) most = std::max(most, visibleLength(answer));
    bool bad = !question.answers.empty();
    for (std::size_t i = 0; i < question.answers.size(); ++i) {
        if (visibleLength(question.answers[i]) != most) continue;
        bad = bad && i < question.scores.size() && question.scores[i] == StageManager::kScoreBad;
    }
    return bad;
}

// Every question of the stages, chat and date.
std::vector<StageManager::SectionData> questionsOf(const std::vector<StageManager::StageData>& stages) {
    std::vector<StageManager::SectionData> out;
    for (const auto& stage : stages) {
        for (const auto& [situation, questions] : stage.sections)
            out.insert(out.end(), questions.begin(), questions.end());
    }
    return out;
}

class SampleVolume : public ::testing::TestWithParam<Volume> {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadSampleDocument(text, doc));
        const std::string member = GetParam().member();
        ASSERT_TRUE(doc.HasMember(member.c_str()) && doc[member.c_str()].IsArray()) << member;
        std::string readInPlace = text;
        const StageFileReading reading = StageFileReader::read(readInPlace);
        ASSERT_TRUE(reading.parsed);
        read = reading.volumes[static_cast<std::size_t>(GetParam().type)];
    }

    // The volume as written, and as the game reads it.
    const rapidjson::Value& stages() const { return doc[GetParam().member().c_str()]; }
    VolumeSummary summary() const { return summarizeVolume(GetParam().member(), read); }

    static std::string stageName(const StageManager::StageData& stage) {
        return "stage " + std::to_string(stage.stageId) + " (" + stage.name + ")";
    }

    std::string text;
    rapidjson::Document doc;
    std::vector<StageManager::StageData> read;
};

} // namespace

TEST(LongestAnswer, CountsShownCharactersAndATieForLongest) {
    struct Case {
        const char* what;
        std::array<const char*, 4> texts;
        std::array<int, 4> grades;
        bool good;
        bool bad;
    };
    const Case cases[] = {
        {"the good answer alone is longest",
         {"うん、行く！楽しみ", "うん", "いいよ", "やだ"},
         {2, 1, 1, 0},
         true,
         false},
        {"a bad answer alone is longest",
         {"行く！", "いいよ", "何時？", "日曜は寝てたい"},
         {2, 1, 1, 0},
         false,
         true},
        {"a normal answer alone is longest",
         {"行く！", "いいよ、何時ごろ？", "うん", "やだ"},
         {2, 1, 1, 0},
         false,
         false},
        {"a line break is not a character",
         {"あい\nうえ", "か", "き", "さしすせそ"},
         {2, 1, 1, 0},
         false,
         true},
        {"a character is not a byte", {"abcdef", "か", "き", "さしす"}, {2, 1, 1, 0}, true, false},
        {"good tied with bad counts as good", {"あいう", "かきく", "さ", "た"}, {2, 0, 1, 1}, true, false},
        {"two bad answers tied for longest", {"あ", "い", "かきく", "さしす"}, {2, 1, 0, 0}, false, true},
        {"normal tied with bad is not bad", {"あ", "かきく", "い", "さしす"}, {2, 1, 1, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageManager::SectionData question;
        question.type = StageManager::kSituationLine;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            question.answers.emplace_back(c.texts[i]);
            question.scores.push_back(static_cast<StageManager::kScore>(c.grades[i]));
        }
        StageManager::StageData stage;
        stage.sections[StageManager::kSituationLine] = {question};
        const VolumeSummary one = summarizeVolume("case", {stage});
        ASSERT_EQ(one.oneGood, 1) << "every case has one good answer";
        EXPECT_EQ(one.goodLongest == 1, c.good);
        EXPECT_EQ(longestIsBad(question), c.bad);
    }
}

TEST_P(SampleVolume, HasEightCharactersFourOfEachGender) {
    int men = 0;
    int women = 0;
    for (const rapidjson::Value& stage : stages().GetArray()) {
        ASSERT_TRUE(stage.HasMember("gender") && stage["gender"].IsInt());
        men += stage["gender"].GetInt() == 1;
        women += stage["gender"].GetInt() == 2;
    }
    EXPECT_EQ(summary().characters, kCharacters) << "characters";
    EXPECT_EQ(men, kCharactersOfEachGender) << "men";
    EXPECT_EQ(women, kCharactersOfEachGender) << "women";
}

TEST_P(SampleVolume, EverySituationHasSixToEightQuestions) {
    ASSERT_EQ(read.size(), stages().Size()) << "every record read";
    for (rapidjson::SizeType i = 0; i < stages().Size(); ++i) {
        const StageManager::StageData& stage = read[i];
        SCOPED_TRACE(stageName(stage));
        const VolumeSummary one = summarizeVolume(GetParam().member(), {stage});
        const rapidjson::Value& written = stages()[i]["section"];
        EXPECT_EQ(one.chatQuestions + one.dateQuestions, static_cast<int>(written.Size()))
            << "every question a phone chat or date question";
        // Written out whole: the game would read a missing answer as empty and a missing grade as bad.
        for (const rapidjson::Value& section : written.GetArray()) {
            for (int n = 1; n <= 4; ++n) {
                const std::string answer = "text_answer_" + std::to_string(n);
                const std::string score = "score" + std::to_string(n);
                EXPECT_TRUE(section.HasMember(answer.c_str()) && section[answer.c_str()].IsString())
                    << "section " << section["sectionId"].GetInt() << " " << answer;
                EXPECT_TRUE(section.HasMember(score.c_str()) && section[score.c_str()].IsInt())
                    << "section " << section["sectionId"].GetInt() << " " << score;
            }
        }
        for (const int count : {one.chatQuestions, one.dateQuestions}) {
            EXPECT_GE(count, kFewestQuestions);
            EXPECT_LE(count, kMostQuestions);
        }
    }
}

TEST_P(SampleVolume, TheLongestAnswerGivesNoGradeAway) {
    const VolumeSummary counted = summary();
    ASSERT_GT(counted.oneGood, 0);
    EXPECT_LE(counted.goodLongest * 100, kMostGoodIsLongest * counted.oneGood)
        << "the good answer is the longest in " << counted.goodLongest << " of " << counted.oneGood
        << " questions with one good answer";
    const std::vector<StageManager::SectionData> questions = questionsOf(read);
    const auto longestBad = std::count_if(questions.begin(), questions.end(), longestIsBad);
    const auto all = static_cast<std::ptrdiff_t>(questions.size());
    EXPECT_GE(longestBad * 100, kFewestLongestIsBad * all)
        << "the longest answer is bad in " << longestBad << " of " << all << " questions";
    EXPECT_LE(longestBad * 100, kMostLongestIsBad * all)
        << "the longest answer is bad in " << longestBad << " of " << all << " questions";
}

INSTANTIATE_TEST_SUITE_P(Written, SampleVolume, ::testing::ValuesIn(kVolumes),
                         [](const ::testing::TestParamInfo<Volume>& row) {
                             return std::string(row.param.testName);
                         });
