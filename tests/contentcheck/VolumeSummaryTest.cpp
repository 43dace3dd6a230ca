/*
 * Counts questions, grades and the position and length of good answers in a document, then judges
 * whether those counts give the answer away. The first tests run one hand-made document through
 * summarizeDocument and compare both the raw counts and the lines describe makes of them. The
 * TellRule tests check the binomial tails against known values, then fill summaries by hand and
 * pass them to tellFindings, so the warning limits are tested apart from the parsing.
 */
#include "contentcheck/VolumeSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts one finding on a line, so that comparing with a joined list of expected texts checks
// number, order and wording at once.
std::string joined(const std::vector<ContentFinding>& findings) {
    std::string all;
    for (const ContentFinding& f : findings) all += f.toString() + "\n";
    return all;
}

// data_date_1 holds: a stage with a chat (good answer longest at place 1; a
// tie for the longest at place 2), a date (a good answer that only a line
// break makes as long as the others, at place 4; two good answers) and a
// question of no situation; a stage whose one chat question has no grades
// (the game reads them as bad); and a record that is not an object.
const char* const kDocument = R"({
  "data_date_1": [
    {"stageId": 1, "section": [
      {"type": 1, "text_answer_1": "長い答えです", "text_answer_2": "短い", "text_answer_3": "中くらい",
       "text_answer_4": "x", "score1": 2, "score2": 1, "score3": 1, "score4": 0},
      {"type": 1, "text_answer_1": "あいう", "text_answer_2": "かきく", "text_answer_3": "さ",
       "text_answer_4": "た", "score1": 1, "score2": 2, "score3": 0, "score4": 1},
      {"type": 2, "text_answer_1": "かきく", "text_answer_2": "さしす", "text_answer_3": "たち",
       "text_answer_4": "あ\nい", "score1": 0, "score2": 1, "score3": 1, "score4": 2},
      {"type": 2, "text_answer_1": "a", "text_answer_2": "b", "text_answer_3": "c",
       "text_answer_4": "d", "score1": 2, "score2": 2, "score3": 1, "score4": 0},
      {"type": 3, "text_answer_1": "a", "score1": 2}
    ]},
    {"stageId": 2, "section": [{"type": 1, "text_answer_1": "a"}]},
    7
  ]
})";

} // namespace

TEST(VolumeSummary, CountsAVolumeAsTheGameReadsIt) {
    const std::optional<std::vector<VolumeSummary>> volumes = summarizeDocument(kDocument);
    ASSERT_TRUE(volumes);
    // A volume missing from the document still gets a summary, so the indexes used here do not
    // depend on what the document holds.
    ASSERT_EQ(volumes->size(), 6u);
    const VolumeSummary& date1 = (*volumes)[0];
    EXPECT_EQ(date1.volume, "data_date_1");
    // The record that is the bare number 7 counts as a character too, though it adds no questions.
    EXPECT_EQ(date1.characters, 3);
    EXPECT_EQ(date1.chatQuestions, 3);
    EXPECT_EQ(date1.dateQuestions, 2);
    // Situations are pairs of stage and question type that hold questions: chat and date in stage
    // 1, chat in stage 2. The type 3 question adds to none of these counts.
    EXPECT_EQ(date1.situations, 3);
    // A mix is good, normal, bad. The first three questions are 1/2/1, the one with two good
    // answers is 2/1/1, and the one without grades counts as four bad answers.
    EXPECT_EQ(date1.gradeMixes, (std::map<GradeMix, int>{{{1, 2, 1}, 3}, {{2, 1, 1}, 1}, {{0, 0, 4}, 1}}));
    // Questions with two good answers or none are left out, as place and length say something only
    // where a single answer is right.
    EXPECT_EQ(date1.oneGood, 3);
    EXPECT_EQ(date1.goodAtPlace, (std::array<int, 4>{1, 1, 0, 1}));
    // The first question has 6 characters against at most 4, and the second ties at 3, which
    // counts as longest. The third has 2 visible characters against 3; counting its line break
    // would have made it a tie and the total 3.
    EXPECT_EQ(date1.goodLongest, 2);
    // Mixes are listed by falling count, and of the two that occur once 0/0/4 comes first. Shares
    // are rounded to whole percent: 2 of 3 gives 67.
    EXPECT_EQ(
        date1.describe(),
        (std::vector<std::string>{"3 characters, 5 questions (3 phone chat, 2 date) in 3 situations",
                                  "grades per question (good/normal/bad): 1/2/1 in 3, 0/0/4 in 1, 2/1/1 in 1",
                                  "good answer at place 1, 2, 3, 4: 1, 1, 0, 1 of 3 (33 %, 33 %, 0 %, 33 %)",
                                  "good answer the longest: 2 of 3 (67 %)"}));

    const VolumeSummary& friend3 = (*volumes)[5];
    EXPECT_EQ(friend3.volume, "data_friend_3");
    // With no questions the shares are given as 0 % and not divided by zero.
    EXPECT_EQ(friend3.describe(), (std::vector<std::string>{
                                      "0 characters, 0 questions (0 phone chat, 0 date) in 0 situations",
                                      "grades per question (good/normal/bad): none",
                                      "good answer at place 1, 2, 3, 4: 0, 0, 0, 0 of 0 (0 %, 0 %, 0 %, 0 %)",
                                      "good answer the longest: 0 of 0 (0 %)"}));
}

TEST(VolumeSummary, TextThatIsNotJsonHasNoSummary) {
    EXPECT_FALSE(summarizeDocument("{\"data_date_1\": ["));
    EXPECT_FALSE(summarizeDocument(""));
    // Valid JSON that is not an object still gives summaries, with nothing counted; just
    // unreadable text gives none.
    ASSERT_TRUE(summarizeDocument("[1]"));
    EXPECT_EQ(summarizeDocument("[1]")->at(0).characters, 0);
}

TEST(VolumeSummary, VisibleLengthCountsCharactersWithoutLineBreaks) {
    // Seven characters that take three bytes each in UTF-8, so a byte count would give 21.
    EXPECT_EQ(visibleLength("映画を観てたよ"), 7);
    EXPECT_EQ(visibleLength("また\n来週"), 4);
    EXPECT_EQ(visibleLength("ok!"), 3);
    EXPECT_EQ(visibleLength(""), 0);
}

TEST(TellRule, BinomialTails) {
    EXPECT_DOUBLE_EQ(TellRule::upperTail(0, 50, 0.25), 1.0);
    // The tail includes the count itself: 2, 3 or 4 hits in 4 have chances 0.2109375, 0.046875 and
    // 0.00390625, which add up to this value.
    EXPECT_NEAR(TellRule::upperTail(2, 4, 0.25), 0.26171875, 1e-12);
    EXPECT_NEAR(TellRule::upperTail(22, 50, 0.25), 0.00261781132806363, 1e-12);
    EXPECT_NEAR(TellRule::lowerTail(4, 50, 0.25), 0.004216733170999546 / 2, 1e-12);
    // Twice the smaller tail: 0.25 to the fifth power is 1/1024, doubled 0.001953125. At 12 of 50
    // both tails are above one half, so the result is held at 1.
    EXPECT_NEAR(TellRule::twoSided(5, 5, 0.25), 0.001953125, 1e-12);
    EXPECT_DOUBLE_EQ(TellRule::twoSided(12, 50, 0.25), 1.0);
}

// Each case is a volume's counts of questions with one good answer; the
// expected warnings are given in order (empty: none).
TEST(TellRule, WarnsWhenATellIsFarFromChance) {
    struct Case {
        const char* what;
        std::array<int, 4> places;
        int longest;
        std::vector<std::string> warnings;
    };
    // Most cases come in pairs on either side of a limit: longest in 17 of 50 (34 %) passes and 18
    // (36 %) warns, and 19 of 19 passes where 20 of 20 warns. Place has no such minimum: 5 of 5
    // warns, with a two-sided chance of 0.00195, while 3 of 3, at 0.03125, does not. Rarity alone
    // is not enough either: 100 of 300 is less likely by chance than 22 of 50, but at 33 % it is
    // too near 25 % to warn.
    const Case cases[] = {
        {"balanced", {13, 12, 13, 12}, 17, {}},
        {"longest just past the line",
         {13, 12, 13, 12},
         18,
         {"data_date_1: warning: the good answer is the longest in 18 of 50 questions (36 %; chance is 25 "
          "%): "
          "a player can choose by length alone; give some normal or bad answers the most words"}},
        {"longest always, but under 20 questions", {5, 5, 5, 4}, 19, {}},
        {"longest always at 20 questions",
         {5, 5, 5, 5},
         20,
         {"data_date_1: warning: the good answer is the longest in 20 of 20 questions (100 %; chance is 25 "
          "%): "
          "a player can choose by length alone; give some normal or bad answers the most words"}},
        {"first place far too often",
         {22, 10, 9, 9},
         10,
         {"data_date_1: warning: the good answer stands at place 1 in 22 of 50 questions (44 %; chance is 25 "
          "%): "
          "so often that a player can choose by place; reorder the answers"}},
        {"first place often, but chance can deal that", {21, 10, 10, 9}, 10, {}},
        {"third place far too seldom",
         {16, 15, 4, 15},
         10,
         {"data_date_1: warning: the good answer stands at place 3 in 4 of 50 questions (8 %; chance is 25 "
          "%): "
          "so seldom that a player can choose by place; reorder the answers"}},
        {"third place seldom, but chance can deal that", {15, 15, 5, 15}, 10, {}},
        {"a small volume, all at one place by chance", {3, 0, 0, 0}, 0, {}},
        {"a small volume, all at one place beyond chance",
         {5, 0, 0, 0},
         0,
         {"data_date_1: warning: the good answer stands at place 1 in 5 of 5 questions (100 %; chance is 25 "
          "%): "
          "so often that a player can choose by place; reorder the answers"}},
        {"a large volume near chance, within the band", {100, 70, 65, 65}, 75, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeSummary summary;
        summary.volume = "data_date_1";
        summary.goodAtPlace = c.places;
        // The total is derived from the places, so the shares in the expected texts refer to a
        // consistent count.
        summary.oneGood = c.places[0] + c.places[1] + c.places[2] + c.places[3];
        summary.goodLongest = c.longest;
        std::string expected;
        for (const std::string& w : c.warnings) expected += w + "\n";
        EXPECT_EQ(joined(tellFindings(summary)), expected);
    }
}
