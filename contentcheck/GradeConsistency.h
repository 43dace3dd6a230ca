#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One answer where it stands in a document.
struct AnswerPlace {
    size_t volume = 0;     // 0 to 5, the game's order
    std::string character; // the stage's "name"
    int stageId = 0;
    int situation = 0; // 1 phone chat, 2 date
    int question = 0;  // its place in the situation, from 1
    int answer = 0;    // 1 to 4
    int grade = 0;     // as the document has it
    std::string text;
};

// The same answer, or nearly the same, graded differently: within one
// volume (a player who learnt its grade from one character is told the
// opposite by another) or across volumes. One clash per text, or per two
// texts that are nearly the same.
struct GradeClash {
    bool withinVolume = true;
    std::vector<AnswerPlace> places; // in document order
};

// Two answers count as the same when what stays of them without marks and
// blanks (normalizedLetters) has at least kMinLetters characters in each,
// and the shorter one is the longer one with words added: all but
// kMaxMissingShare of its characters appear in the longer one in the same
// order (「行けたら行くね」 and 「土曜か。行けたら行くね」; 「うーん、考えとくね」
// and 「うーん、どうしようかな。ちょっと考えとくね」), while it is at least
// kMinLengthShare as long. A replaced word makes another answer: 「どんな本
// ですか？」 is not 「どんな家ですか？」. Grades are told apart as the game
// scores them: 2 good, 0 bad, anything else normal.
struct GradeConsistency {
    static constexpr size_t kMinLetters = 6;
    static constexpr double kMaxMissingShare = 0.1;
    static constexpr double kMinLengthShare = 0.4;
    // With more distinct texts than this only the same letters are compared
    // (nearly the same would cost too much); nearlySameSkipped tells.
    static constexpr size_t kMaxNearlySameTexts = 20000;

    // Within-volume clashes first (by volume, then first place), then those
    // across volumes.
    static std::vector<GradeClash> find(const std::vector<AnswerPlace>& answers,
                                        bool* nearlySameSkipped = nullptr);
    // The longest common subsequence's length, in characters.
    static size_t commonSubsequence(const std::u32string& a, const std::u32string& b);
    static bool nearlySame(const std::u32string& a, const std::u32string& b);
};
