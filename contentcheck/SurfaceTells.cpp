/*
 * Measures how often a player could find good answers by surface marks alone, and whether that is
 * more than luck. Analysis turns a parsed stage file into questions, surface features, one-feature
 * rules and a linear model, then takes the same figures from the real grades and from many copies
 * with shuffled grades. The spread over the copies becomes the chance range that a real figure
 * must exceed to count as a tell. Everything independent of the grades is built once in the
 * constructor, and the worker threads share it read-only. The report then goes to describe(),
 * findings() and json(), which only format it.
 */
#include "contentcheck/SurfaceTells.h"

#include "contentcheck/ChoiceModel.h"
#include "contentcheck/SurfaceFeatures.h"
#include "game/data/GameManager.h"
#include "game/data/StageFileReader.h"
#include "game/data/StageManager.h"
#include "game/util/UtilString.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

namespace {

constexpr size_t kAnswers = SurfaceFeatureSet::kAnswers;
constexpr size_t kVolumes = StageManager::kGameTypeCount;
constexpr size_t kScopes = kVolumes + 1; // the six volumes, then the document
// Index of the document's slot in the per-scope arrays; the slots below it are volume numbers, so
// a volume can be used directly as a scope.
constexpr size_t kDocument = kVolumes;
// Model scores this close to the top count as tied with it.
constexpr double kTie = 1e-9;
// At most this many other rules beyond chance are named with the best.
constexpr size_t kNamedRules = 4;

using Grades = std::array<int, kAnswers>;
using Targets = std::array<double, kAnswers>;

// Folds a raw score into 2 for good, 1 for normal and 0 for bad. A value that is neither the good
// nor the bad constant falls into normal, so an unexpected score raises no error.
int gradeClass(int grade) {
    return grade == StageManager::kScoreGood ? 2 : grade == StageManager::kScoreBad ? 0 : 1;
}

struct Question {
    size_t volume = 0;
    // Position of the owning situation, valid because situations_ only grows while the questions
    // are built.
    size_t situation = 0; // index into Analysis::situations
    Grades grades{};
    // When none or all four answers are good, every choice finds the same share of good ones, so
    // the question says nothing about a rule. It still takes part in the heart figures.
    bool counts = false; // at least one good answer and one that is not
};

struct Situation {
    size_t volume = 0;
    std::vector<size_t> questions;
};

// Splitmix64: a small generator whose output is the same everywhere.
struct Random {
    uint64_t state;
    uint64_t next() {
        // The arithmetic relies on unsigned wrap-around, so a signed type here would make the
        // overflow undefined.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be 0. The callers here use 2 to 4, for which the bias of the remainder against a
    // 64-bit range is negligible.
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }
};

// What the player gets from a question by a choice among tied answers.
struct Pick {
    double good = 0;
    double normal = 0;
};

// Treats the set bits as equally likely choices. With bits 0 and 2 chosen and the grades good,
// bad, normal, bad, the result is good 0.5 and normal 0.5. An empty set gives 0 for both, which
// heartChance() reads as a certain bad answer, so a question without a pick must be kept out of
// the averages.
Pick pickOf(unsigned chosen, const Grades& grades) {
    Pick pick;
    int count = 0;
    for (size_t a = 0; a < kAnswers; ++a) {
        if (!(chosen & (1u << a))) continue;
        ++count;
        const int grade = gradeClass(grades[a]);
        pick.good += grade == 2;
        pick.normal += grade == 1;
    }
    if (count > 0) {
        pick.good /= count;
        pick.normal /= count;
    }
    return pick;
}

// The chance that a situation played with these picks scores a heart.
double heartChance(const std::vector<Pick>& picks) {
    // Scores are tracked as whole points up to this cap, and anything above it is gathered in the
    // last slot.
    constexpr int kFull = 100;
    const auto n = static_cast<int32_t>(picks.size());
    const int good = GameManager::pointsOfAnswer(StageManager::kScoreGood, n);
    const int normal = GameManager::pointsOfAnswer(StageManager::kScoreNormal, n);
    // chance[s] is the probability of having s points so far, and each question spreads it over
    // its three outcomes. If a good answer were worth 50 points, two questions with good 0.5 and
    // normal 0 would lead to 0.25 at 0, 0.5 at 50 and 0.25 at 100. This treats the picks of
    // different questions as independent.
    std::array<double, kFull + 1> chance{};
    chance[0] = 1;
    for (const Pick& pick : picks) {
        // A second table is needed: updating in place would let points just added be counted again
        // for the same question.
        std::array<double, kFull + 1> next{};
        // Fractions such as thirds may add up to slightly more than 1, and the floor at 0 keeps
        // that rounding from becoming a negative probability.
        const double bad = std::max(0.0, 1 - pick.good - pick.normal);
        for (int s = 0; s <= kFull; ++s) {
            if (chance[static_cast<size_t>(s)] == 0) continue;
            const double c = chance[static_cast<size_t>(s)];
            next[static_cast<size_t>(std::min(kFull, s + good))] += c * pick.good;
            next[static_cast<size_t>(std::min(kFull, s + normal))] += c * pick.normal;
            // A bad answer leaves the score where it was.
            next[static_cast<size_t>(s)] += c * bad;
        }
        chance = next;
    }
    double heart = 0;
    for (int s = StageManager::kHeartScore; s <= kFull; ++s) heart += chance[static_cast<size_t>(s)];
    return heart;
}

// One copy's figures per scope.
struct Figures {
    std::array<double, kScopes> bestRule{};
    std::array<size_t, kScopes> bestRuleIndex{};
    std::array<double, kScopes> ruleHearts{};
    std::array<double, kScopes> model{};
    std::array<double, kScopes> modelHearts{};
    // Kept for the real grades only.
    std::array<std::vector<double>, kScopes> ruleShares;
    std::array<std::vector<double>, kScopes> weights;
};

// The constructor prepares all that depends on the texts, and run() then evaluates different
// gradings of the same questions. figures() is called from several threads on one object, so it
// and the methods it calls must not change members, and the fitters' fit() must bear concurrent
// calls.
class Analysis {
public:
    Analysis(const StageFileReading& reading, const SurfaceTellOptions& options);
    SurfaceTellReport run();

private:
    Figures figures(const std::vector<Grades>& grades, bool keep) const;
    std::vector<Grades> shuffled(int copy) const;
    void modelFigures(const std::vector<Grades>& grades, Figures& out, bool keep) const;
    double hearts(size_t scope, const std::vector<Pick>& picks) const;

    SurfaceTellOptions options_;
    // One question index serves questions_, surface_, data_ and the inner vectors of chosen_; all
    // of them must be filled in the same order.
    std::vector<Question> questions_;
    std::vector<Situation> situations_;
    // Four entries per question in document order, with the real grades, used for the grade
    // clashes and not for the figures.
    std::vector<AnswerPlace> answers_;
    SurfaceFeatureSet surface_;
    // The rules: each usable feature's highest, then its lowest; per rule
    // and question, the answers it chooses (bits 0 to 3).
    std::vector<std::string> ruleNames_;
    std::vector<std::vector<uint8_t>> chosen_;
    // The model's features (the usable ones, centred and scaled).
    std::vector<size_t> modelFeatures_;
    ChoiceData data_;
    // A null entry means that the scope has no model: no usable feature, too few training
    // questions, or no question in the volume that could test it. Check before use.
    std::array<std::unique_ptr<ChoiceFitter>, kScopes> fitters_; // per held-out volume; the document: all
    // Taken from the real grades, but valid for the shuffled ones too, since shuffling within a
    // question keeps its number of good answers.
    std::array<int, kScopes> counting_{};                        // questions that count per scope
    std::array<int, kScopes> situationCount_{};
};

// Runs in a fixed order: collect the questions, extract the features, drop those without spread,
// derive the rules, scale the model's data and set up the fitters. Each stage reads the results of
// the one before.
Analysis::Analysis(const StageFileReading& reading, const SurfaceTellOptions& options) : options_(options) {
    std::vector<SurfaceQuestion> texts;
    for (size_t v = 0; v < kVolumes; ++v) {
        for (const StageManager::StageData& stage : reading.volumes[v]) {
            for (const auto type : {StageManager::kSituationLine, StageManager::kSituationDate}) {
                const auto found = stage.sections.find(type);
                // An empty section is not a situation: it would lower the average of hearts() and
                // hand heartChance() an empty list.
                if (found == stage.sections.end() || found->second.empty()) continue;
                situations_.push_back({v, {}});
                ++situationCount_[v];
                ++situationCount_[kDocument];
                // Numbers questions from 1 within their section, as people read them, while the
                // indexes elsewhere start at 0.
                int number = 0;
                for (const StageManager::SectionData& section : found->second) {
                    ++number;
                    Question question;
                    question.volume = v;
                    question.situation = situations_.size() - 1;
                    SurfaceQuestion text;
                    text.question = section.question;
                    int good = 0;
                    for (size_t a = 0; a < kAnswers; ++a) {
                        // A section with fewer than four answers is padded with empty text and
                        // grade 0, and entries beyond the fourth are ignored, so later code can
                        // rely on exactly four slots.
                        text.answers[a] = a < section.answers.size() ? section.answers[a] : std::string();
                        question.grades[a] = a < section.scores.size() ? section.scores[a] : 0;
                        good += gradeClass(question.grades[a]) == 2;
                        answers_.push_back({v, stage.name, stage.stageId, static_cast<int>(type), number,
                                            static_cast<int>(a) + 1, question.grades[a], text.answers[a]});
                    }
                    question.counts = good > 0 && good < static_cast<int>(kAnswers);
                    counting_[v] += question.counts;
                    counting_[kDocument] += question.counts;
                    // Must come before the push below, while the size of questions_ is still the
                    // index this question will get.
                    situations_.back().questions.push_back(questions_.size());
                    questions_.push_back(question);
                    // Grows in step with questions_, which is what lets surface_ be read with the
                    // same question index.
                    texts.push_back(std::move(text));
                }
            }
        }
    }
    surface_ = surfaceFeatures(texts);

    // A feature that never tells the answers of a question apart says nothing.
    const size_t featureCount = surface_.features.size();
    // Sum of squared distances from the question's own mean, so differences between questions do
    // not count. A feature with the values 1, 0, 0, 0 has mean 0.25 and adds 0.5625 + 3 * 0.0625 =
    // 0.75; one that is 1 for all four answers adds nothing.
    std::vector<double> spread(featureCount, 0);
    for (size_t q = 0; q < questions_.size(); ++q) {
        for (size_t f = 0; f < featureCount; ++f) {
            double mean = 0;
            for (size_t a = 0; a < kAnswers; ++a) mean += surface_.value(q, a, f);
            mean /= kAnswers;
            for (size_t a = 0; a < kAnswers; ++a) {
                const double d = surface_.value(q, a, f) - mean;
                spread[f] += d * d;
            }
        }
    }
    const double answerCount = static_cast<double>(questions_.size() * kAnswers);
    for (size_t f = 0; f < featureCount; ++f) {
        // Dropping these also keeps the scale below from being 0, which would divide by zero. The
        // small threshold absorbs rounding in the means.
        if (spread[f] <= 1e-12) continue;
        modelFeatures_.push_back(f);
        const SurfaceFeature& feature = surface_.features[f];
        // Each pass adds one entry to ruleNames_ and one to chosen_, so a rule number fits both.
        for (const bool high : {true, false}) {
            ruleNames_.push_back(high ? feature.highRule : feature.lowRule);
            std::vector<uint8_t> chosen(questions_.size());
            for (size_t q = 0; q < questions_.size(); ++q) {
                // The extreme is taken within the question, so the rule means the highest or
                // lowest of these four answers and not of the document.
                double best = surface_.value(q, 0, f);
                for (size_t a = 1; a < kAnswers; ++a) {
                    const double v = surface_.value(q, a, f);
                    best = high ? std::max(best, v) : std::min(best, v);
                }
                unsigned bits = 0;
                for (size_t a = 0; a < kAnswers; ++a)
                    bits |= (surface_.value(q, a, f) == best ? 1u : 0u) << a;
                // Exact comparison is enough because best is a copy of one of the four values. For
                // 1, 0, 1, 0 the high rule stores bits 0 and 2, or 5, and the low rule bits 1 and
                // 3, or 10. Where all four are equal both store 15, a blind guess among four.
                chosen[q] = static_cast<uint8_t>(bits);
            }
            chosen_.push_back(std::move(chosen));
        }
    }
    data_ = ChoiceData(modelFeatures_.size());
    std::vector<double> scales;
    // Root mean square distance within the questions. For a single question with 1, 0, 0, 0 it is
    // sqrt(0.75 / 4), about 0.43. Dividing by it puts lengths and yes-or-no marks on one footing,
    // so that lambda and the reported weights treat them alike.
    for (const size_t f : modelFeatures_) scales.push_back(std::sqrt(spread[f] / answerCount));
    // Reused for each question; every slot is overwritten before add(). The layout is answer by
    // answer, as in SurfaceFeatureSet.
    std::vector<double> values(kAnswers * modelFeatures_.size());
    for (size_t q = 0; q < questions_.size(); ++q) {
        for (size_t a = 0; a < kAnswers; ++a) {
            for (size_t i = 0; i < modelFeatures_.size(); ++i) {
                values[a * modelFeatures_.size() + i] = surface_.value(q, a, modelFeatures_[i]) / scales[i];
            }
        }
        data_.add(values);
    }
    // Without a usable feature the fitters stay null, and the model part of each figure is
    // skipped.
    if (data_.features() == 0) return;
    for (size_t scope = 0; scope < kScopes; ++scope) {
        // A volume's fitter learns from the other volumes only, so its score on that volume cannot
        // come from memorised answers. The document's fitter learns from all of them and is used
        // for weights, not for a score.
        std::vector<size_t> training;
        for (size_t q = 0; q < questions_.size(); ++q) {
            if (questions_[q].counts && (scope == kDocument || questions_[q].volume != scope))
                training.push_back(q);
        }
        // A volume without a counting question has nothing to be scored on, so fitting it for each
        // copy would be wasted work.
        const bool tested = scope == kDocument || counting_[scope] > 0;
        if (tested && static_cast<int>(training.size()) >= SurfaceTells::kMinQuestions) {
            fitters_[scope] = std::make_unique<ChoiceFitter>(data_, std::move(training), options_.lambda);
        }
    }
}

// Mean chance of a heart over the situations of a scope, each weighing the same however many
// questions it has. picks is indexed by question over the whole document, but only the entries of
// this scope are read, so the others may be unset.
double Analysis::hearts(size_t scope, const std::vector<Pick>& picks) const {
    double sum = 0;
    int count = 0;
    std::vector<Pick> played;
    for (const Situation& situation : situations_) {
        if (scope != kDocument && situation.volume != scope) continue;
        played.clear();
        for (const size_t q : situation.questions) played.push_back(picks[q]);
        sum += heartChance(played);
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

// Scores the model by cross-validation: each volume's questions are picked with weights fitted to
// the other volumes under the same grading. Refitting for a shuffled grading matters, because it
// gives the chance range the same freedom to adapt as the real figure has.
void Analysis::modelFigures(const std::vector<Grades>& grades, Figures& out, bool keep) const {
    std::vector<Targets> targets(questions_.size());
    for (size_t q = 0; q < questions_.size(); ++q) {
        // The target weight is split evenly among the good answers: two good ones get 0.5 each, a
        // single one gets 1. A question without any gets zeros, but is in no training list.
        int good = 0;
        for (const int g : grades[q]) good += gradeClass(g) == 2;
        for (size_t a = 0; a < kAnswers; ++a)
            targets[q][a] = good ? (gradeClass(grades[q][a]) == 2) / double(good) : 0;
    }
    std::vector<Pick> picks(questions_.size());
    std::vector<bool> picked(questions_.size(), false);
    std::array<double, kScopes> sums{};
    std::array<int, kScopes> counts{};
    for (size_t v = 0; v < kVolumes; ++v) {
        if (!fitters_[v]) continue;
        // The weights depend on the grading passed in, so they cannot be cached between copies.
        const std::vector<double> weights = fitters_[v]->fit(targets);
        for (size_t q = 0; q < questions_.size(); ++q) {
            if (questions_[q].volume != v) continue;
            const std::array<double, kAnswers> scores = data_.scores(weights, q);
            // Scores that should be equal may differ by rounding, so the comparison below uses a
            // tolerance that grows with the size of the top score. For a top of 9 it is 1e-8.
            // Answers within it share the pick.
            const double top = *std::max_element(scores.begin(), scores.end());
            unsigned bits = 0;
            for (size_t a = 0; a < kAnswers; ++a)
                bits |= (scores[a] >= top - kTie * (1 + std::abs(top)) ? 1u : 0u) << a;
            // Done before the test for counting questions, since a situation's heart chance needs
            // a pick for each of its questions.
            picks[q] = pickOf(bits, grades[q]);
            picked[q] = true;
            if (!questions_[q].counts) continue;
            sums[v] += picks[q].good;
            ++counts[v];
            // The document's figure pools questions and does not average the volumes. With 10
            // questions at 0.5 and 30 at 0.3 it is (5 + 9) / 40 = 0.35, not 0.4.
            sums[kDocument] += picks[q].good;
            ++counts[kDocument];
        }
        out.model[v] = counts[v] ? sums[v] / counts[v] : 0;
        // Possible already at this point because hearts() reads just this volume's picks, which
        // are now complete.
        out.modelHearts[v] = hearts(v, picks);
        if (keep) out.weights[v] = weights;
    }
    out.model[kDocument] = counts[kDocument] ? sums[kDocument] / counts[kDocument] : 0;
    // The document's hearts: the situations of the volumes the model was tested on.
    double heartSum = 0;
    int situations = 0;
    std::vector<Pick> played;
    for (const Situation& situation : situations_) {
        // Volumes without a model have default picks, which would count as wrong throughout and
        // pull the average down, so hearts() with kDocument cannot be used here.
        if (!fitters_[situation.volume]) continue;
        played.clear();
        for (const size_t q : situation.questions) played.push_back(picks[q]);
        heartSum += heartChance(played);
        ++situations;
    }
    out.modelHearts[kDocument] = situations ? heartSum / situations : 0;
    // These weights explain what the model leans on across the document; the share above comes
    // from the held-out fits.
    if (keep && fitters_[kDocument]) out.weights[kDocument] = fitters_[kDocument]->fit(targets);
}

// Takes all figures for one grading. The best rule is sought anew on each call, so a shuffled copy
// also gets the luckiest of its many rules, and the chance range accounts for the choice among
// them. Fixing the rule found with the real grades would make that range too low.
Figures Analysis::figures(const std::vector<Grades>& grades, bool keep) const {
    Figures out;
    const size_t rules = ruleNames_.size();
    // Per rule and scope, the sum of the shares of good among the chosen.
    std::vector<std::array<double, kScopes>> sums(rules);
    for (size_t r = 0; r < rules; ++r) {
        for (size_t q = 0; q < questions_.size(); ++q) {
            // The sums must cover the same questions as counting_, which divides them below.
            if (!questions_[q].counts) continue;
            const double good = pickOf(chosen_[r][q], grades[q]).good;
            sums[r][questions_[q].volume] += good;
            sums[r][kDocument] += good;
        }
    }
    std::vector<Pick> picks(questions_.size());
    for (size_t scope = 0; scope < kScopes; ++scope) {
        const double count = counting_[scope];
        size_t best = 0;
        for (size_t r = 1; r < rules; ++r) {
            // The strict comparison keeps the earliest rule on a tie, so the result does not vary
            // between runs.
            if (sums[r][scope] > sums[best][scope]) best = r;
        }
        out.bestRuleIndex[scope] = best;
        out.bestRule[scope] = rules && count > 0 ? sums[best][scope] / count : 0;
        if (keep) {
            for (size_t r = 0; r < rules; ++r)
                out.ruleShares[scope].push_back(count > 0 ? sums[r][scope] / count : 0);
        }
        // chosen_ is empty in this case, so rule 0 must not be looked up.
        if (rules == 0) continue;
        // Rebuilt for each scope because the best rule can differ between a volume and the
        // document.
        for (size_t q = 0; q < questions_.size(); ++q) picks[q] = pickOf(chosen_[best][q], grades[q]);
        out.ruleHearts[scope] = hearts(scope, picks);
    }
    modelFigures(grades, out, keep);
    return out;
}

// Deals each question's grades out again among its own four answers, which breaks any link with
// the texts but keeps how many good, normal and bad ones there are.
std::vector<Grades> Analysis::shuffled(int copy) const {
    // Each copy starts its own generator from the seed and its number, so the result is the same
    // whichever thread computes it and in whatever order.
    Random random{options_.seed * uint64_t{0x100000001B3} + static_cast<uint64_t>(copy)};
    std::vector<Grades> grades(questions_.size());
    for (size_t q = 0; q < questions_.size(); ++q) {
        grades[q] = questions_[q].grades;
        // Fisher-Yates: position 3 swaps with one of 0 to 3, then 2 with one of 0 to 2, then 1
        // with 0 or 1. Including i itself in the draw is needed for all orders to be equally
        // likely.
        for (size_t i = kAnswers - 1; i > 0; --i) std::swap(grades[q][i], grades[q][random.below(i + 1)]);
    }
    return grades;
}

// Sets a real share beside the spread of the copies' shares. The vector is taken by value because
// it gets sorted. With no copies just the share is filled in.
ChanceFigure chanceFigure(double share, std::vector<double> copies, bool measurable) {
    ChanceFigure figure;
    figure.share = share;
    if (copies.empty()) return figure;
    std::sort(copies.begin(), copies.end());
    const auto rank = [&copies](double p) {
        // Nearest-rank percentile, counted from 1. With 50 copies and p = 0.99, 49.5 rounds up to
        // 50 and gives the largest value. The clamp keeps rank 0 or a rank past the end from
        // leaving the vector.
        const auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(copies.size())));
        return copies[std::clamp<size_t>(at, 1, copies.size()) - 1];
    };
    figure.chanceLow = rank(1 - SurfaceTells::kChancePercentile);
    figure.chanceHigh = rank(SurfaceTells::kChancePercentile);
    figure.measured = measurable;
    return figure;
}

SurfaceTellReport Analysis::run() {
    std::vector<Grades> real(questions_.size());
    for (size_t q = 0; q < questions_.size(); ++q) real[q] = questions_[q].grades;
    const Figures actual = figures(real, true);

    // Work grows with questions times copies, so large documents get fewer copies. If the budget
    // were 100000, 500 questions would afford 200: a request for 1000 is cut to 200, and one for
    // 50 stays at 50. The budget does not push the limit below kMinCopies, and the inner maximum
    // avoids dividing by zero.
    const long affordable =
        SurfaceTells::kQuestionCopyBudget / std::max<long>(1, static_cast<long>(questions_.size()));
    const int copies = static_cast<int>(
        std::min<long>(std::max(0, options_.copies), std::max<long>(SurfaceTells::kMinCopies, affordable)));
    // Sized before any thread starts, so each copy is written to its own slot without a lock and
    // no reallocation can move it.
    std::vector<Figures> copyFigures(static_cast<size_t>(copies));
    // Hands each copy number to exactly one thread; threads that finish early simply take more.
    std::atomic<int> nextCopy{0};
    const auto work = [&] {
        for (int c = nextCopy++; c < copies; c = nextCopy++) {
            copyFigures[static_cast<size_t>(c)] = figures(shuffled(c + 1), false);
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const int threads =
        std::clamp(options_.threads > 0 ? options_.threads : static_cast<int>(std::min(hardware, 8u)), 1,
                   std::max(1, copies));
    std::vector<std::thread> pool;
    try {
        // Starts at 1 because the calling thread works as well, which also means that all copies
        // get done when no other thread can be started.
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one do the rest.
    }
    work();
    // The slots of copyFigures may be read only after these joins.
    for (std::thread& thread : pool) thread.join();

    SurfaceTellReport report;
    report.copies = copies;
    report.seed = options_.seed;
    for (size_t scope = 0; scope < kScopes; ++scope) {
        TellScope out;
        out.name = scope == kDocument
                       ? "document"
                       : StageManager::getDataName(static_cast<StageManager::kGameType>(scope));
        out.questions = counting_[scope];
        out.situations = situationCount_[scope];
        // Figures are shown even when this is false, but are marked as not measured. A request for
        // fewer copies than kMinCopies ends here too.
        const bool enough = out.questions >= SurfaceTells::kMinQuestions && !ruleNames_.empty() &&
                            copies >= SurfaceTells::kMinCopies;
        const bool enoughSituations = enough && out.situations >= SurfaceTells::kMinSituations;
        // Collects one figure of this scope over all copies; the pointer to member lets the four
        // figures share the code.
        const auto copiesOf = [&copyFigures, scope](auto member) {
            std::vector<double> values;
            for (const Figures& f : copyFigures) values.push_back((f.*member)[scope]);
            return values;
        };
        out.bestRule = chanceFigure(actual.bestRule[scope], copiesOf(&Figures::bestRule), enough);
        out.ruleHearts =
            chanceFigure(actual.ruleHearts[scope], copiesOf(&Figures::ruleHearts), enoughSituations);
        if (!ruleNames_.empty()) out.bestRuleName = ruleNames_[actual.bestRuleIndex[scope]];
        for (size_t r = 0; r < actual.ruleShares[scope].size(); ++r) {
            out.rules.push_back({ruleNames_[r], actual.ruleShares[scope][r]});
        }
        // Stable, so rules with equal shares keep the order of the features and the report repeats
        // exactly. othersBeyondChance() relies on this descending order.
        std::stable_sort(out.rules.begin(), out.rules.end(),
                         [](const RuleShare& a, const RuleShare& b) { return a.share > b.share; });
        // The document's model is tested volume by volume too.
        const bool modelled = scope == kDocument ? std::any_of(fitters_.begin(), fitters_.begin() + kVolumes,
                                                               [](const auto& f) { return f != nullptr; })
                                                 : fitters_[scope] != nullptr;
        // Otherwise the leans stay empty, which describe() takes as the sign that the model was
        // not tested.
        if (modelled) {
            out.model = chanceFigure(actual.model[scope], copiesOf(&Figures::model), enough);
            out.modelHearts =
                chanceFigure(actual.modelHearts[scope], copiesOf(&Figures::modelHearts), enoughSituations);
            const std::vector<double>& weights = actual.weights[scope];
            for (size_t i = 0; i < weights.size(); ++i) {
                // Weight i belongs to the model's feature i, which has to be mapped back through
                // modelFeatures_ because features without spread were left out.
                out.leans.push_back({surface_.features[modelFeatures_[i]].name, weights[i]});
            }
            std::stable_sort(out.leans.begin(), out.leans.end(), [](const ModelLean& a, const ModelLean& b) {
                // By size without sign: a strongly avoided mark says as much about the model as a
                // preferred one.
                return std::abs(a.weight) > std::abs(b.weight);
            });
            if (out.leans.size() > SurfaceTells::kLeans) out.leans.resize(SurfaceTells::kLeans);
        }
        (scope == kDocument ? report.document : report.volumes.emplace_back()) = std::move(out);
    }
    report.clashes = GradeConsistency::find(answers_, &report.nearlySameSkipped);
    return report;
}

std::string percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

// Gives text such as "26-28 %". Both ends are rounded to whole percent, so a figure just above the
// range can look equal to its upper end.
std::string range(const ChanceFigure& figure) {
    return std::to_string(static_cast<int>(std::lround(figure.chanceLow * 100))) + "-" +
           percent(figure.chanceHigh);
}

// Keeps the plus sign, as in "+0.35", so that preference and avoidance are told apart at a glance.
std::string signedWeight(double weight) { return UtilString::format("%+.2f", weight); }

std::string leansText(const TellScope& scope) {
    std::string text;
    for (const ModelLean& lean : scope.leans) {
        text += (text.empty() ? "" : ", ") + lean.feature + " " + signedWeight(lean.weight);
    }
    return text;
}

const char* situationName(int situation) {
    return situation == StageManager::kSituationLine ? "phone chat" : "date";
}
const char* gradeName(int grade) {
    const int g = gradeClass(grade);
    return g == 2 ? "good" : g == 1 ? "normal" : "bad";
}

std::string volumeOf(size_t volume) {
    return StageManager::getDataName(static_cast<StageManager::kGameType>(volume));
}

std::string placeText(const AnswerPlace& place, bool withVolume) {
    return (withVolume ? volumeOf(place.volume) + " " : std::string()) + place.character + " (stage " +
           std::to_string(place.stageId) + "), " + situationName(place.situation) + " question " +
           std::to_string(place.question) + " answer " + std::to_string(place.answer);
}

// An answer on one line: its line breaks as "\n".
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// Lists the places grouped from good to bad, after the text of the first place. places must not be
// empty. The volume is named only for a clash across volumes, as it would be the same throughout
// otherwise.
std::string clashText(const GradeClash& clash) {
    std::string text = "「" + oneLine(clash.places.front().text) + "」";
    for (const int grade : {2, 1, 0}) {
        std::string places;
        for (const AnswerPlace& place : clash.places) {
            if (gradeClass(place.grade) != grade) continue;
            places += (places.empty() ? "" : "; ") + placeText(place, !clash.withinVolume);
            // Answers can clash without being identical, so a wording that differs from the first
            // is shown with its place.
            if (place.text != clash.places.front().text) places += " 「" + oneLine(place.text) + "」";
        }
        if (!places.empty()) text += std::string(", ") + gradeName(grade) + " at " + places;
    }
    return text;
}

// " — chance 26-28 %", with TELL when the figure is above it.
std::string chanceText(const ChanceFigure& figure) {
    if (!figure.measured) return " (too few questions or copies to tell)";
    return " — chance " + range(figure) + (figure.beyondChance() ? " TELL" : "");
}

// The other rules above the best rule's chance range, the best first.
std::string othersBeyondChance(const TellScope& scope) {
    std::string others;
    // Without a measured range there is no limit to compare the rules with.
    if (!scope.bestRule.measured) return others;
    size_t named = 0;
    for (const RuleShare& rule : scope.rules) {
        if (rule.rule == scope.bestRuleName || rule.share <= scope.bestRule.chanceHigh) continue;
        // Counts only rules that passed the test above, and stops when one more than kNamedRules
        // would be named.
        if (named++ == kNamedRules) break;
        others += (others.empty() ? "" : ", ") + rule.rule + " " + percent(rule.share);
    }
    return others;
}

} // namespace

// Returns nothing when the text could not be parsed. A parsed document without questions still
// gives a report, with its figures unmeasured.
std::optional<SurfaceTellReport> SurfaceTells::analyze(const std::string& documentText,
                                                       const SurfaceTellOptions& options) {
    const StageFileReading reading = StageFileReader::read(std::string_view(documentText));
    if (!reading.parsed) return std::nullopt;
    return Analysis(reading, options).run();
}

// Builds the readable summary: the volumes first, then the document, then the grade clashes. It
// includes figures within chance, which findings() leaves out.
std::vector<std::string> SurfaceTells::describe(const SurfaceTellReport& report) {
    std::vector<std::string> lines;
    lines.push_back("chance: the 1st to 99th percentile of " + std::to_string(report.copies) +
                    " copies with the grades shuffled within each question; TELL: above it");
    std::vector<const TellScope*> scopes;
    for (const TellScope& scope : report.volumes) scopes.push_back(&scope);
    scopes.push_back(&report.document);
    for (const TellScope* scope : scopes) {
        lines.push_back(scope->name + ": " + std::to_string(scope->questions) + " questions that count, " +
                        std::to_string(scope->situations) + " situations");
        // With no counting question the shares are placeholders of 0, so the heading stands alone.
        if (scope->questions == 0) continue;
        lines.push_back("    best rule " + percent(scope->bestRule.share) + " (" + scope->bestRuleName + ")" +
                        chanceText(scope->bestRule));
        const std::string others = othersBeyondChance(*scope);
        if (!others.empty()) lines.push_back("    beyond chance too: " + others);
        if (!scope->leans.empty()) {
            lines.push_back("    model trained on the other volumes " + percent(scope->model.share) +
                            chanceText(scope->model) + "; leans on " + leansText(*scope));
        } else {
            lines.push_back("    model: not tested (too few questions in the other volumes)");
        }
        std::string hearts = "    hearts without reading: " + percent(scope->ruleHearts.share) +
                             " following the best rule" + chanceText(scope->ruleHearts);
        if (!scope->leans.empty()) {
            hearts += "; " + percent(scope->modelHearts.share) + " following the model" +
                      chanceText(scope->modelHearts);
        }
        lines.push_back(hearts);
    }
    // Adds up booleans, so this is the number of clashes within a volume; the rest are across
    // volumes.
    int within = 0;
    for (const GradeClash& clash : report.clashes) within += clash.withinVolume;
    // The words "warnings above" fit only if the caller prints the result of findings() before
    // these lines.
    lines.push_back("grade consistency: " + std::to_string(within) +
                    " answers graded differently within a volume" + (within ? " (warnings above)" : "") +
                    ", " + std::to_string(report.clashes.size() - static_cast<size_t>(within)) +
                    " across volumes" +
                    (report.nearlySameSkipped ? " (too many answers: only the same letters compared)" : ""));
    for (const GradeClash& clash : report.clashes) {
        // Clashes within a volume are left to findings(), so that they are not listed twice.
        if (!clash.withinVolume) lines.push_back("    " + clashText(clash));
    }
    return lines;
}

// Turns just the figures beyond chance into findings, up to four per scope, and adds the clashes
// within a volume. The document's findings carry an empty place, since they belong to no single
// volume.
std::vector<ContentFinding> SurfaceTells::findings(const SurfaceTellReport& report) {
    std::vector<ContentFinding> out;
    std::vector<const TellScope*> scopes;
    for (const TellScope& scope : report.volumes) scopes.push_back(&scope);
    scopes.push_back(&report.document);
    for (const TellScope* scope : scopes) {
        // The document is recognised by its address in the report and not by its name.
        const std::string place = scope == &report.document ? "" : scope->name;
        const std::string where = (scope == &report.document ? " of the document's " : " of its ") +
                                  std::to_string(scope->questions) + " questions";
        if (scope->bestRule.beyondChance()) {
            const std::string others = othersBeyondChance(*scope);
            out.push_back({place,
                           "surface tell: choosing the answer that " + scope->bestRuleName +
                               " finds a good one in " + percent(scope->bestRule.share) + where +
                               " (chance " + range(scope->bestRule) + ")" +
                               (others.empty() ? "" : "; beyond chance too: " + others) +
                               ": give normal and bad answers these marks and lengths as often as good ones",
                           true});
        }
        if (scope->model.beyondChance()) {
            out.push_back(
                {place,
                 "surface tell: a model of the answers' surface alone, trained on the other volumes, "
                 "picks a good answer in " +
                     percent(scope->model.share) + where + " (chance " + range(scope->model) +
                     "); it leans on " + leansText(*scope),
                 true});
        }
        if (scope->ruleHearts.beyondChance()) {
            out.push_back({place,
                           "surface tell: choosing the answer that " + scope->bestRuleName +
                               " earns a heart in " + percent(scope->ruleHearts.share) + " of " +
                               std::to_string(scope->situations) + " situations without reading (chance " +
                               range(scope->ruleHearts) + ")",
                           true});
        }
        if (scope->modelHearts.beyondChance()) {
            out.push_back({place,
                           "surface tell: following the surface model earns a heart in " +
                               percent(scope->modelHearts.share) + " of " +
                               std::to_string(scope->situations) + " situations without reading (chance " +
                               range(scope->modelHearts) + ")",
                           true});
        }
    }
    for (const GradeClash& clash : report.clashes) {
        // The same answer may be graded differently in two volumes without a finding; describe()
        // lists such cases for information.
        if (!clash.withinVolume) continue;
        out.push_back({volumeOf(clash.places.front().volume),
                       "grade consistency: the same answer graded differently in this volume: " +
                           clashText(clash) + ": grade them alike, or make them differ in words",
                       true});
    }
    return out;
}

namespace {

// Bytes that are not UTF-8 (the checker reports them) as U+FFFD, so that the
// JSON stays readable.
std::string wellFormed(const std::string& text) { return encodeUtf8(decodeUtf8(text)); }

} // namespace

// Writes the whole report, including the full list of rules and the unmeasured figures, so a
// reader should check "measured" before using a chance range. Calls to the writer must alternate
// key and value inside an object, and each Start needs its End.
std::string SurfaceTells::json(const SurfaceTellReport& report) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    const auto figure = [&w](const char* key, const ChanceFigure& f) {
        w.Key(key);
        w.StartObject();
        w.Key("share");
        w.Double(f.share);
        w.Key("chance_low");
        w.Double(f.chanceLow);
        w.Key("chance_high");
        w.Double(f.chanceHigh);
        w.Key("measured");
        w.Bool(f.measured);
        w.Key("beyond_chance");
        w.Bool(f.beyondChance());
        w.EndObject();
    };
    const auto scope = [&](const TellScope& s) {
        w.StartObject();
        w.Key("name");
        w.String(s.name.c_str());
        w.Key("questions");
        w.Int(s.questions);
        w.Key("situations");
        w.Int(s.situations);
        w.Key("best_rule_name");
        w.String(s.bestRuleName.c_str());
        figure("best_rule", s.bestRule);
        figure("model", s.model);
        figure("rule_hearts", s.ruleHearts);
        figure("model_hearts", s.modelHearts);
        w.Key("model_leans");
        w.StartArray();
        for (const ModelLean& lean : s.leans) {
            w.StartObject();
            w.Key("feature");
            // The temporary string lives until the end of the statement, so the pointer holds
            // during the call.
            w.String(wellFormed(lean.feature).c_str());
            w.Key("weight");
            w.Double(lean.weight);
            w.EndObject();
        }
        w.EndArray();
        w.Key("rules");
        w.StartArray();
        for (const RuleShare& rule : s.rules) {
            w.StartObject();
            w.Key("rule");
            w.String(rule.rule.c_str());
            w.Key("share");
            w.Double(rule.share);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    };
    w.StartObject();
    w.Key("copies");
    w.Int(report.copies);
    w.Key("seed");
    w.Uint64(report.seed);
    w.Key("volumes");
    w.StartArray();
    for (const TellScope& s : report.volumes) scope(s);
    w.EndArray();
    w.Key("document");
    scope(report.document);
    w.Key("grade_clashes");
    w.StartArray();
    for (const GradeClash& clash : report.clashes) {
        w.StartObject();
        w.Key("within_volume");
        w.Bool(clash.withinVolume);
        w.Key("places");
        w.StartArray();
        for (const AnswerPlace& p : clash.places) {
            w.StartObject();
            w.Key("volume");
            w.String(volumeOf(p.volume).c_str());
            w.Key("character");
            w.String(wellFormed(p.character).c_str());
            w.Key("stage_id");
            w.Int(p.stageId);
            w.Key("situation");
            w.Int(p.situation);
            w.Key("question");
            w.Int(p.question);
            w.Key("answer");
            w.Int(p.answer);
            w.Key("grade");
            // The raw score from the document, not the 0 to 2 class used for comparing.
            w.Int(p.grade);
            w.Key("text");
            const std::string text = wellFormed(p.text);
            // The explicit length keeps text after an embedded zero byte, where a plain C string
            // would end.
            w.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
