// The sample volumes are written to one shape: eight characters, four of each gender; six to eight
// questions in every situation; and answers whose length says nothing about their grade, so that a
// player who always takes the longest answer does no better than one who reads.
#include "ResourceTree.h"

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

constexpr rapidjson::SizeType kCharacters = 8;
constexpr int kCharactersOfEachGender = 4;
constexpr int kFewestQuestions = 6;
constexpr int kMostQuestions = 8;
// Shares of a volume's questions, in percent.
constexpr int kMostGoodIsLongest = 35;
constexpr int kFewestLongestIsBad = 25;

struct Volume {
    const char* member;
    const char* testName;
};

// The volumes written to this shape, one row each.
const Volume kVolumes[] = {
    {"data_date_1", "Date1"},     {"data_date_2", "Date2"},     {"data_date_3", "Date3"},
    {"data_friend_1", "Friend1"}, {"data_friend_2", "Friend2"}, {"data_friend_3", "Friend3"},
};

// Names the row in test listings.
void PrintTo(const Volume& volume, std::ostream* out) { *out << volume.member; }

struct Answer {
    std::size_t length;
    int grade;
};

// Characters as the bubble shows them: code points of the UTF-8 text, line breaks not counted.
std::size_t shownLength(const std::string& text) {
    std::size_t length = 0;
    for (const char c : text) {
        const unsigned int byte = static_cast<unsigned char>(c);
        if (byte != 0x0Au && (byte & 0xC0u) != 0x80u) ++length;
    }
    return length;
}

struct Longest {
    bool good; // a good answer is as long as the longest (a tie counts)
    bool bad;  // every answer of the greatest length is bad
};

Longest longestOf(const std::vector<Answer>& answers) {
    std::size_t most = 0;
    for (const Answer& answer : answers) most = std::max(most, answer.length);
    Longest longest{false, !answers.empty()};
    for (const Answer& answer : answers) {
        if (answer.length != most) continue;
        longest.good = longest.good || answer.grade == 2;
        longest.bad = longest.bad && answer.grade == 0;
    }
    return longest;
}

class SampleVolume : public ::testing::TestWithParam<Volume> {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadSampleDocument(text, doc));
        ASSERT_TRUE(doc.HasMember(GetParam().member) && doc[GetParam().member].IsArray())
            << GetParam().member;
    }

    const rapidjson::Value& stages() const { return doc[GetParam().member]; }

    static std::string stageName(const rapidjson::Value& stage) {
        return "stage " + std::to_string(stage["stageId"].GetInt()) + " (" + stage["name"].GetString() + ")";
    }

    std::string text;
    rapidjson::Document doc;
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
        std::vector<Answer> answers;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            answers.push_back({shownLength(c.texts[i]), c.grades[i]});
        const Longest longest = longestOf(answers);
        EXPECT_EQ(longest.good, c.good);
        EXPECT_EQ(longest.bad, c.bad);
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
    EXPECT_EQ(stages().Size(), kCharacters) << "characters";
    EXPECT_EQ(men, kCharactersOfEachGender) << "men";
    EXPECT_EQ(women, kCharactersOfEachGender) << "women";
}

TEST_P(SampleVolume, EverySituationHasSixToEightQuestions) {
    for (const rapidjson::Value& stage : stages().GetArray()) {
        SCOPED_TRACE(stageName(stage));
        int perSituation[3] = {0, 0, 0};
        for (const rapidjson::Value& section : stage["section"].GetArray()) {
            const int type = section["type"].GetInt();
            ASSERT_TRUE(type == 1 || type == 2);
            ++perSituation[type];
        }
        for (int type : {1, 2}) {
            EXPECT_GE(perSituation[type], kFewestQuestions) << "situation " << type;
            EXPECT_LE(perSituation[type], kMostQuestions) << "situation " << type;
        }
    }
}

TEST_P(SampleVolume, TheLongestAnswerGivesNoGradeAway) {
    int questions = 0;
    int goodIsLongest = 0;
    int longestIsBad = 0;
    for (const rapidjson::Value& stage : stages().GetArray()) {
        for (const rapidjson::Value& section : stage["section"].GetArray()) {
            std::vector<Answer> answers;
            for (int n = 1; n <= 4; ++n) {
                const std::string answer = "text_answer_" + std::to_string(n);
                const std::string score = "score" + std::to_string(n);
                ASSERT_TRUE(section.HasMember(answer.c_str()) && section[answer.c_str()].IsString())
                    << stageName(stage) << " section " << section["sectionId"].GetInt();
                ASSERT_TRUE(section.HasMember(score.c_str()) && section[score.c_str()].IsInt());
                answers.push_back(
                    {shownLength(section[answer.c_str()].GetString()), section[score.c_str()].GetInt()});
            }
            const Longest longest = longestOf(answers);
            ++questions;
            goodIsLongest += longest.good;
            longestIsBad += longest.bad;
        }
    }
    ASSERT_GT(questions, 0);
    EXPECT_LE(goodIsLongest * 100, kMostGoodIsLongest * questions)
        << "the good answer is the longest in " << goodIsLongest << " of " << questions << " questions";
    EXPECT_GE(longestIsBad * 100, kFewestLongestIsBad * questions)
        << "the longest answer is bad in " << longestIsBad << " of " << questions << " questions";
}

INSTANTIATE_TEST_SUITE_P(Written, SampleVolume, ::testing::ValuesIn(kVolumes),
                         [](const ::testing::TestParamInfo<Volume>& row) {
                             return std::string(row.param.testName);
                         });
