#pragma once

#include "contentcheck/ContentFinding.h"
#include "contentcheck/GradeConsistency.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How far a document's good answers can be found without reading them, by
// their surface alone (SurfaceFeatures), measured three ways for each volume
// and for the whole document:
// - the best single rule "choose the answer(s) that have the feature / lack
//   it" (for a number: the highest / the lowest), ties split evenly: the
//   expected share of questions where it chooses a good answer;
// - a conditional logit (ChoiceModel) of all the features, trained on the
//   other volumes and tested on this one: the share of its top picks that
//   are good;
// - hearts without reading: the share of situations in which following the
//   best rule, or the model, scores 70 points or more (the game's scoring).
// Chance is measured, not assumed: the grades are shuffled within each
// question (seeded copies) and every figure is computed again on each copy,
// the best rule chosen anew and the model refitted. A figure above the 99th
// percentile of its copies is a tell, and warns.
//
// A question counts for the pick rates when it has at least one good answer
// and one that is not.
struct SurfaceTellOptions {
    int copies = 200;
    uint64_t seed = 1;
    double lambda = 1.0; // the model's L2 weight, on features scaled to unit spread
    int threads = 0;     // 0: as many as the machine has, at most 8
};

// A figure with its chance range: the 1st and 99th percentiles of the
// shuffled copies.
struct ChanceFigure {
    double share = 0;
    double chanceLow = 0;
    double chanceHigh = 0;
    bool measured = false; // false: not enough questions (or copies) to tell
    bool beyondChance() const { return measured && share > chanceHigh; }
};

struct RuleShare {
    std::string rule;
    double share = 0;
};

struct ModelLean {
    std::string feature;
    double weight = 0; // on the feature scaled to unit spread within a question
};

// One volume, or the document.
struct TellScope {
    std::string name;   // "data_date_1", or "document"
    int questions = 0;  // those that count for the pick rates
    int situations = 0; // with at least one question
    ChanceFigure bestRule;
    std::string bestRuleName;
    std::vector<RuleShare> rules; // every rule, the best first
    ChanceFigure model;
    std::vector<ModelLean> leans; // the model's largest weights, the largest first
    ChanceFigure ruleHearts;      // following bestRuleName
    ChanceFigure modelHearts;
};

struct SurfaceTellReport {
    int copies = 0; // those made: fewer than asked for in a large document
    uint64_t seed = 0;
    std::vector<TellScope> volumes; // the game's six, in its order
    TellScope document;
    std::vector<GradeClash> clashes;
    bool nearlySameSkipped = false; // too many answers: only the same letters compared
};

struct SurfaceTells {
    // A scope's figures are measured from this many counting questions on.
    static constexpr int kMinQuestions = 20;
    // And its hearts from this many situations on.
    static constexpr int kMinSituations = 4;
    static constexpr double kChancePercentile = 0.99;
    // Leans shown per scope.
    static constexpr size_t kLeans = 4;
    // A large document gets fewer copies, so that a full check stays a
    // matter of seconds: at most this many questions times copies...
    static constexpr long kQuestionCopyBudget = 1'000'000;
    // ...but never fewer copies than this; and figures are measured against
    // chance only from this many on.
    static constexpr int kMinCopies = 20;

    // Nothing when the text is not one JSON value.
    static std::optional<SurfaceTellReport> analyze(const std::string& documentText,
                                                    const SurfaceTellOptions& options = {});
    // The summary's lines (indented as the checker prints them).
    static std::vector<std::string> describe(const SurfaceTellReport& report);
    // A warning for each figure beyond chance and each clash within a volume.
    static std::vector<ContentFinding> findings(const SurfaceTellReport& report);
    static std::string json(const SurfaceTellReport& report);
};
