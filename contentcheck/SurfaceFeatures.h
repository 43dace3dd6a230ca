#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// What a player sees of an answer without understanding it: its length and
// its rank among the four, line breaks, marks (！ ？ 笑 〜 … ♪, kaomoji and
// emoji), polite endings, commas and sentences, its first and last
// characters, the words it repeats from the question, how much it looks like
// the other three, and its place. A good answer that stands out by any of
// these can be chosen without reading.
struct SurfaceFeature {
    std::string name;     // "！", "length"
    std::string highRule; // the rule that picks the answers with the highest value: "has ！", "the longest"
    std::string lowRule;  // and with the lowest: "lacks ！", "the shortest"
    bool binary = false;  // 0 or 1
};

// One question as the player sees it.
struct SurfaceQuestion {
    std::string question;
    std::array<std::string, 4> answers;
};

struct SurfaceFeatureSet {
    static constexpr size_t kAnswers = 4;

    std::vector<SurfaceFeature> features;
    // Per question, the features of answer a at a * features.size() + f.
    std::vector<std::vector<double>> values;

    double value(size_t question, size_t answer, size_t feature) const {
        return values[question][answer * features.size() + feature];
    }
};

// The features of every answer of the questions. Besides the fixed ones, the
// first characters, the last characters (before closing marks) and the
// first two characters that start or end many answers of these questions
// become features of their own.
SurfaceFeatureSet surfaceFeatures(const std::vector<SurfaceQuestion>& questions);

// Text as code points; a byte that is not UTF-8 reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);

// The text with only its letters, digits, kana and kanji (the long-vowel ー
// included), fullwidth letters and digits made ASCII, capitals made small:
// what stays of an answer without its marks and blanks.
std::u32string normalizedLetters(const std::string& text);
