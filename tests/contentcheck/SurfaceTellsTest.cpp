#include "TellFixture.h"
#include "contentcheck/GradeConsistency.h"
#include "contentcheck/SurfaceFeatures.h"
#include "contentcheck/SurfaceTells.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tellfixture::document;
using tellfixture::Writer;

std::string joined(const std::vector<ContentFinding>& findings) {
    std::string all;
    for (const ContentFinding& f : findings) all += f.toString() + "\n";
    return all;
}

SurfaceTellOptions quick() {
    SurfaceTellOptions options;
    options.copies = 100;
    return options;
}

} // namespace

// A good answer that ends with ！ (and no other does) is found by the rule,
// by the model trained on the other volumes and earns hearts, far above
// the shuffled copies; each warning names the mark.
TEST(SurfaceTells, APlantedMarkWarnsAndIsNamed) {
    const std::string text =
        document(7, [](Writer&, int grade) { return grade == 2 ? std::string("！") : std::string(); });
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text, quick());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->document.bestRuleName, "has ！");
    EXPECT_DOUBLE_EQ(report->document.bestRule.share, 1.0);
    EXPECT_TRUE(report->document.bestRule.beyondChance());
    EXPECT_LT(report->document.bestRule.chanceHigh, 0.5);
    EXPECT_GT(report->document.model.share, 0.95);
    EXPECT_TRUE(report->document.model.beyondChance());
    EXPECT_DOUBLE_EQ(report->document.ruleHearts.share, 1.0);
    ASSERT_FALSE(report->document.leans.empty());
    EXPECT_EQ(report->document.leans.front().feature, "！");
    for (size_t v : {0u, 1u, 3u}) {
        SCOPED_TRACE(report->volumes[v].name);
        EXPECT_TRUE(report->volumes[v].bestRule.beyondChance());
        EXPECT_TRUE(report->volumes[v].model.beyondChance());
    }
    const std::string warnings = joined(SurfaceTells::findings(*report));
    EXPECT_NE(warnings.find(
                  "data_date_2: warning: surface tell: choosing the answer that has ！ finds a good one in "
                  "100 % of its 48 questions"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("surface tell: a model of the answers' surface alone"), std::string::npos)
        << warnings;

    // Too few copies to tell chance from a tell: shown, never warned.
    SurfaceTellOptions few = quick();
    few.copies = SurfaceTells::kMinCopies - 1;
    const std::optional<SurfaceTellReport> unsure = SurfaceTells::analyze(text, few);
    ASSERT_TRUE(unsure);
    EXPECT_EQ(unsure->copies, few.copies);
    EXPECT_FALSE(unsure->document.bestRule.measured);
    EXPECT_EQ(joined(SurfaceTells::findings(*unsure)).find("surface tell"), std::string::npos);
}

// A tell of two features at once: good and bad answers are long, the bad
// ones with a 〜. No single rule finds the good answer in much more than half
// the questions; the model, weighing length against 〜, finds nearly all.
TEST(SurfaceTells, ATellOfTwoFeaturesIsFoundByTheModel) {
    const std::string text = document(11, [](Writer& w, int grade) {
        if (grade == 0) return w.text() + w.text() + "〜";
        return grade == 2 ? w.text() + w.text() : std::string();
    });
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text, quick());
    ASSERT_TRUE(report);
    EXPECT_LT(report->document.bestRule.share, 0.6);
    EXPECT_TRUE(report->document.model.beyondChance());
    EXPECT_GT(report->document.model.share, 0.9);
}

// Grades dealt independently of the text: no figure stands out, and the
// chance ranges sit around a quarter (the best of many rules a little above).
TEST(SurfaceTells, GradesDealtAtRandomDoNotWarn) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::string text = document(seed, [](Writer&, int) { return std::string(); });
        const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text, quick());
        ASSERT_TRUE(report);
        const std::string warnings = joined(SurfaceTells::findings(*report));
        EXPECT_EQ(warnings.find("surface tell"), std::string::npos) << warnings;
        EXPECT_GT(report->document.bestRule.chanceLow, 0.2);
        EXPECT_LT(report->document.bestRule.chanceHigh, 0.45);
        EXPECT_GT(report->document.model.share, 0.1);
        EXPECT_LT(report->document.model.share, 0.45);
    }
}

TEST(SurfaceTells, TheSameDocumentGivesTheSameReport) {
    const std::string text = document(
        5, [](Writer& w, int grade) { return grade == 1 && w.below(2) ? std::string("…") : std::string(); });
    const std::optional<SurfaceTellReport> one = SurfaceTells::analyze(text, quick());
    SurfaceTellOptions threads = quick();
    threads.threads = 3;
    const std::optional<SurfaceTellReport> two = SurfaceTells::analyze(text, threads);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(SurfaceTells::json(*one), SurfaceTells::json(*two));
    EXPECT_EQ(SurfaceTells::describe(*one), SurfaceTells::describe(*two));
    EXPECT_FALSE(SurfaceTells::analyze("{\"data_date_1\": ["));
}

// Too few questions say nothing: figures are shown but not measured.
TEST(SurfaceTells, ASmallDocumentDoesNotWarn) {
    const std::string text = R"({"data_date_1": [{"stageId": 1, "section": [
      {"type": 1, "text_answer_1": "いいね！", "text_answer_2": "うん", "text_answer_3": "やだ", "text_answer_4": "別に",
       "score1": 2, "score2": 1, "score3": 0, "score4": 0}]}]})";
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text, quick());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->volumes[0].questions, 1);
    EXPECT_FALSE(report->volumes[0].bestRule.measured);
    EXPECT_TRUE(SurfaceTells::findings(*report).empty());
}

TEST(GradeConsistency, TheSameAnswerGradedDifferentlyIsFound) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"行けたら行くね", "行けたら行くね！", true},
        {"行けたら行くね", "土曜か。行けたら行くね", true},
        {"うーん、考えとくね", "うーん、どうしようかな。\nちょっと考えとくね", true},
        {"どんな本ですか？", "どんな家ですか？", false}, // another word
        {"走るってどういうこと？", "負けってどういうこと？", false},
        {"うん", "うん！", false},                                            // too short to tell
        {"ありがとう", "ありがとう、でも今日は無理かな…また誘ってね", false}, // mostly new words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const std::vector<AnswerPlace> answers = {{0, "白川 志保", 1, 1, 2, 1, 1, c.a},
                                                  {0, "小野 蒼", 5, 2, 3, 4, 0, c.b},
                                                  {1, "高橋 翔", 2, 1, 1, 2, 0, c.b}};
        const std::vector<GradeClash> clashes = GradeConsistency::find(answers);
        if (!c.same) {
            EXPECT_TRUE(clashes.empty());
            continue;
        }
        ASSERT_EQ(clashes.size(), 2u);
        EXPECT_TRUE(clashes[0].withinVolume);
        ASSERT_EQ(clashes[0].places.size(), 2u);
        EXPECT_EQ(clashes[0].places[1].character, "小野 蒼");
        EXPECT_FALSE(clashes[1].withinVolume); // 白川 志保's normal against 高橋 翔's bad
    }
}

TEST(GradeConsistency, AlikeGradesAndGradesTheGameScoresAlikeDoNotClash) {
    const std::vector<AnswerPlace> answers = {
        {0, "a", 1, 1, 1, 1, 1, "行けたら行くね"},
        {0, "b", 2, 1, 1, 1, 1, "行けたら行くね！"},
        {0, "c", 3, 1, 1, 1, 5, "行けたら行くね"}}; // 5 scores as normal
    EXPECT_TRUE(GradeConsistency::find(answers).empty());
}

TEST(SurfaceTells, AClashWithinAVolumeWarnsNamingBothPlaces) {
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(
        R"({"data_friend_2": [{"stageId": 1, "name": "森 健太", "section": [{"type": 2, "text_answer_1": "行けたら行くね",
        "score1": 1}]}, {"stageId": 5, "name": "小野 蒼", "section": [{"type": 1, "text_answer_1": "x",
        "text_answer_2": "土曜か。\n行けたら行くね", "score2": 0}]}]})",
        quick());
    ASSERT_TRUE(report);
    const std::string warnings = joined(SurfaceTells::findings(*report));
    EXPECT_NE(warnings.find(
                  "data_friend_2: warning: grade consistency: the same answer graded differently in this "
                  "volume: 「行けたら行くね」, normal at 森 健太 (stage 1), date question 1 answer 1, bad at "
                  "小野 蒼 (stage 5), phone chat question 1 answer 2 「土曜か。\\n行けたら行くね」: "),
              std::string::npos)
        << warnings;
}

// Text that is not UTF-8 reads as U+FFFD, byte by byte, and the JSON stays
// UTF-8 (a script reading it must not choke on the document's faults).
TEST(SurfaceTells, BytesThatAreNotUtf8ReadAsReplacements) {
    const struct {
        std::string bytes;
        std::u32string read;
    } cases[] = {
        {"あa", U"あa"},
        {"\xE3\x81", U"\uFFFD\uFFFD"},                     // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xFF!", U"\uFFFD!"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.read);

    const std::string text = R"({"data_date_1": [{"stageId": 1, "name": "名)"
                             "\xFF"
                             R"(", "section": [
      {"type": 1, "text_answer_1": "行けたら行くね)"
                             "\xE3\x81"
                             R"(", "score1": 1},
      {"type": 1, "text_answer_1": "行けたら行くね)"
                             "\xE3\x81"
                             R"(", "score1": 0}]}]})";
    const std::optional<SurfaceTellReport> report = SurfaceTells::analyze(text, quick());
    ASSERT_TRUE(report);
    ASSERT_EQ(report->clashes.size(), 1u);
    rapidjson::Document json;
    json.Parse<rapidjson::kParseValidateEncodingFlag>(SurfaceTells::json(*report).c_str());
    EXPECT_FALSE(json.HasParseError());
}
