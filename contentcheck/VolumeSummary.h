#pragma once

#include "contentcheck/ContentFinding.h"
#include "game/data/StageManager.h"

#include <array>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

// How many answers of one question carry each grade.
struct GradeMix {
    int good = 0;
    int normal = 0;
    int bad = 0;

    auto operator<=>(const GradeMix&) const = default;
};

// What one volume holds, as the game reads it, counted for its author:
// characters, questions per situation, how the answers are graded, and where
// the good answer stands. A player who notices that the good answer is
// usually the longest, or usually at one place, needs no thought to choose
// it; tellFindings() warns when either is far from chance.
//
// A question counts for the place and the length of its good answer when it
// is a phone chat or date question with exactly one answer graded 2.
struct VolumeSummary {
    static constexpr int kPlaces = 4;

    std::string volume;    // the document's member ("data_date_1" ...)
    int characters = 0;    // stage records
    int chatQuestions = 0; // type 1
    int dateQuestions = 0; // type 2
    // Situations (of a stage) with at least one question: those a player can
    // finish.
    int situations = 0;
    // The chat and date questions by their mix of grades.
    std::map<GradeMix, int> gradeMixes;
    // Questions with exactly one good answer: the base of the two shares.
    int oneGood = 0;
    // Of those, how often the good answer stands at place 1 to 4.
    std::array<int, kPlaces> goodAtPlace{};
    // Of those, how often the good answer is at least as long as every
    // other answer (characters, line breaks not counted).
    int goodLongest = 0;

    // Shares of oneGood, 0 when it is 0; place runs 1 to 4.
    double placeShare(int place) const;
    double longestShare() const;

    // The lines the checker prints, without the volume's name.
    std::vector<std::string> describe() const;
};

// The summaries of a document's six volumes in the game's order (a volume
// the document lacks has zero counts), read by the game's own stage file
// reader; nothing when the text is not one JSON value.
std::optional<std::vector<VolumeSummary>> summarizeDocument(const std::string& documentText);

// One volume's summary from its records as the game reads them.
VolumeSummary summarizeVolume(const std::string& volume, const std::vector<StageManager::StageData>& stages);

// Characters of an answer as the player sees them: code points, line breaks
// not counted.
int visibleLength(const std::string& text);

// The rules for a tell. Chance is the share of a good answer placed at
// random among four.
//
// The author chooses the lengths, so the longest answer has a fixed line:
// a volume warns when its good answer is the longest in more than 35 % of
// its questions with one good answer, once it has 20 of them (fewer say
// little).
//
// The places are dealt by the document's builder, and a fair deal strays
// from 25 % by chance, the more so in a small volume. So a place warns when
// its share lies outside 15 % to 35 % and an exact two-sided binomial test
// finds a count that far from chance less likely than 1 in 100.
struct TellRule {
    static constexpr double kChance = 0.25;
    static constexpr double kLongestLimit = 0.35;
    static constexpr int kLongestMinQuestions = 20;
    static constexpr double kPlaceLow = 0.15;
    static constexpr double kPlaceHigh = 0.35;
    static constexpr double kPlaceSignificance = 0.01;

    // The probability of at least k successes in n trials of chance p.
    static double upperTail(int k, int n, double p);
    // The probability of at most k successes in n trials of chance p.
    static double lowerTail(int k, int n, double p);
    // Twice the smaller tail of k in n trials of chance p, at most 1.
    static double twoSided(int k, int n, double p);
};

// Warnings for the volume's tells, placed at the volume.
std::vector<ContentFinding> tellFindings(const VolumeSummary& summary);
