/*
 * Counts what the questions of each volume look like and warns when the good answer can be guessed
 * from its place or its length. summarizeDocument reads the text and passes each volume's stages
 * down through countStage to countQuestion, which fills a VolumeSummary. describe() turns the
 * counts into lines of text, and tellFindings() weighs them against the limits in TellRule. Grade
 * mixes cover all the questions counted, but places and lengths cover those with a single good
 * answer, and oneGood is the total both are shares of.
 */
#include "contentcheck/VolumeSummary.h"

#include "contentcheck/BubbleTextFit.h"
#include "game/data/StageFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using StageData = StageManager::StageData;
using SectionData = StageManager::SectionData;

// Rounds to a whole percent, halves upwards: 0.625 gives "63 %". The limits are compared with the
// unrounded share, so a printed figure can look equal to a limit it has passed.
std::string percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

std::string countOf(int count, int of) { return std::to_string(count) + " of " + std::to_string(of); }

// The logarithm of the number of ways to choose k of n, from lgamma(n + 1) = log n!. Factorials
// themselves overflow a double from 171! on; their logarithms stay small. For n = 4, k = 2 it is
// log 24 - 2 log 2 = log 6.
double logChoose(int n, int k) {
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

// The chance of exactly k hits in n tries; p must lie strictly between 0 and 1, as both logarithms
// need. For k = 2, n = 4, p = 0.25: 6 * 0.0625 * 0.5625, about 0.21.
double binomial(int k, int n, double p) {
    return std::exp(logChoose(n, k) + k * std::log(p) + (n - k) * std::log1p(-p));
}

GradeMix mixOf(const SectionData& question) {
    GradeMix mix;
    for (const StageManager::kScore score : question.scores) {
        mix.good += score == StageManager::kScoreGood;
        mix.normal += score == StageManager::kScoreNormal;
        mix.bad += score == StageManager::kScoreBad;
    }
    return mix;
}

// The place (0 to 3) of the only good answer, or -1.
int onlyGoodPlace(const SectionData& question) {
    int place = -1;
    const int count = static_cast<int>(std::min<size_t>(question.scores.size(), VolumeSummary::kPlaces));
    for (int i = 0; i < count; ++i) {
        if (question.scores[static_cast<size_t>(i)] != StageManager::kScoreGood) continue;
        // A second good answer makes the question useless for the place and length counts. Good,
        // bad, good gives -1; bad, bad, good, normal gives 2.
        if (place != -1) return -1;
        place = i;
    }
    return place;
}

// A tie counts as longest: with lengths 12, 9 and 12, a good answer of 12 qualifies. The place
// comes from the scores, so it is first checked against the number of answers.
bool isLongest(const SectionData& question, size_t place) {
    if (place >= question.answers.size()) return false;
    const int good = visibleLength(question.answers[place]);
    return std::all_of(question.answers.begin(), question.answers.end(),
                       [good](const std::string& answer) { return visibleLength(answer) <= good; });
}

void countQuestion(VolumeSummary& summary, const SectionData& question) {
    ++summary.gradeMixes[mixOf(question)];
    const int place = onlyGoodPlace(question);
    // From here on, just the questions with one good answer are counted, so the entries of
    // goodAtPlace add up to oneGood.
    if (place < 0) return;
    ++summary.oneGood;
    ++summary.goodAtPlace[static_cast<size_t>(place)];
    summary.goodLongest += isLongest(question, static_cast<size_t>(place));
}

void countStage(VolumeSummary& summary, const StageData& stage) {
    // Each stage counts as one character, even one without any questions.
    ++summary.characters;
    for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
        const auto found = stage.sections.find(situation);
        // A section that is absent or holds no questions is not counted as a situation.
        if (found == stage.sections.end() || found->second.empty()) continue;
        ++summary.situations;
        const int count = static_cast<int>(found->second.size());
        (situation == StageManager::kSituationLine ? summary.chatQuestions : summary.dateQuestions) += count;
        for (const SectionData& question : found->second) countQuestion(summary, question);
    }
}

std::string gradesLine(const VolumeSummary& summary) {
    // The map is ordered by mix, so its pairs are copied into a vector that can be sorted by
    // count.
    std::vector<std::pair<GradeMix, int>> mixes(summary.gradeMixes.begin(), summary.gradeMixes.end());
    // The most frequent first; equal counts in the order of the mixes.
    std::stable_sort(mixes.begin(), mixes.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string line = "grades per question (good/normal/bad):";
    for (size_t i = 0; i < mixes.size(); ++i) {
        const GradeMix& mix = mixes[i].first;
        line += (i ? ", " : " ") + std::to_string(mix.good) + "/" + std::to_string(mix.normal) + "/" +
                std::to_string(mix.bad) + " in " + std::to_string(mixes[i].second);
    }
    return mixes.empty() ? line + " none" : line;
}

// The label names four places in words, so it has to change together with kPlaces. Each share is
// rounded by itself, so they need not add up to 100: counts 3, 1, 0, 4 of 8 give 38 %, 13 %, 0 %
// and 50 %.
std::string placesLine(const VolumeSummary& summary) {
    std::string counts;
    std::string shares;
    for (int place = 1; place <= VolumeSummary::kPlaces; ++place) {
        const char* separator = place > 1 ? ", " : "";
        counts += separator + std::to_string(summary.goodAtPlace[static_cast<size_t>(place - 1)]);
        shares += separator + percent(summary.placeShare(place));
    }
    return "good answer at place 1, 2, 3, 4: " + counts + " of " + std::to_string(summary.oneGood) + " (" +
           shares + ")";
}

std::string longestLine(const VolumeSummary& summary) {
    return "good answer the longest: " + countOf(summary.goodLongest, summary.oneGood) + " (" +
           percent(summary.longestShare()) + ")";
}

std::string chance() { return "chance is " + percent(TellRule::kChance); }

void warnLongest(const VolumeSummary& summary, std::vector<ContentFinding>& findings) {
    const int n = summary.oneGood;
    // In a small volume a high share means little, hence the minimum number of questions. A share
    // exactly at the limit does not warn.
    if (n < TellRule::kLongestMinQuestions || summary.longestShare() <= TellRule::kLongestLimit) return;
    findings.push_back({summary.volume,
                        "the good answer is the longest in " + countOf(summary.goodLongest, n) +
                            " questions (" + percent(summary.longestShare()) + "; " + chance() +
                            "): a player can choose by length alone; give some normal or bad answers "
                            "the most words",
                        true});
}

// Warns when two tests agree: the share lies outside the band from kPlaceLow to kPlaceHigh, and
// chance alone would seldom give such a count. The first keeps a large volume from warning about a
// slight lean, the second a small one from warning about a few questions.
void warnPlace(const VolumeSummary& summary, int place, std::vector<ContentFinding>& findings) {
    const int n = summary.oneGood;
    const int k = summary.goodAtPlace[static_cast<size_t>(place - 1)];
    const double share = summary.placeShare(place);
    if (share >= TellRule::kPlaceLow && share <= TellRule::kPlaceHigh) return;
    if (TellRule::twoSided(k, n, TellRule::kChance) >= TellRule::kPlaceSignificance) return;
    const std::string how = share > TellRule::kChance ? "often" : "seldom";
    findings.push_back({summary.volume,
                        "the good answer stands at place " + std::to_string(place) + " in " + countOf(k, n) +
                            " questions (" + percent(share) + "; " + chance() + "): so " + how +
                            " that a player can choose by place; reorder the answers",
                        true});
}

} // namespace

double VolumeSummary::placeShare(int place) const {
    // Places count from 1 here and from 0 in the array. The test guards both the index and the
    // division by oneGood.
    if (oneGood == 0 || place < 1 || place > kPlaces) return 0;
    return static_cast<double>(goodAtPlace[static_cast<size_t>(place - 1)]) / oneGood;
}

double VolumeSummary::longestShare() const {
    return oneGood == 0 ? 0 : static_cast<double>(goodLongest) / oneGood;
}

// The question total includes those with several good answers or none, so it can be larger than
// the total in the lines on place and length.
std::vector<std::string> VolumeSummary::describe() const {
    const int questions = chatQuestions + dateQuestions;
    return {std::to_string(characters) + (characters == 1 ? " character, " : " characters, ") +
                std::to_string(questions) + (questions == 1 ? " question (" : " questions (") +
                std::to_string(chatQuestions) + " phone chat, " + std::to_string(dateQuestions) +
                " date) in " + std::to_string(situations) + (situations == 1 ? " situation" : " situations"),
            gradesLine(*this), placesLine(*this), longestLine(*this)};
}

// Takes the line breaks off the character count, so that an answer does not gain length by being
// split over lines: a count of 11 with one break gives 10.
int visibleLength(const std::string& text) {
    int newlines = 0;
    for (const char c : text) newlines += c == '\n';
    return BubbleTextFit::characterCount(text) - newlines;
}

VolumeSummary summarizeVolume(const std::string& volume, const std::vector<StageData>& stages) {
    VolumeSummary summary;
    summary.volume = volume;
    for (const StageData& stage : stages) countStage(summary, stage);
    return summary;
}

std::optional<std::vector<VolumeSummary>> summarizeDocument(const std::string& documentText) {
    std::string text = documentText; // read in place
    const StageFileReading reading = StageFileReader::read(text);
    if (!reading.parsed) return std::nullopt;
    std::vector<VolumeSummary> summaries;
    // The type serves both as the volume's number and as its index in the reading, so the
    // summaries follow the order of kGameType. A volume without stages still gets a summary, with
    // zero counts.
    for (int32_t type = 0; type < StageManager::kGameTypeCount; ++type) {
        const auto volume = static_cast<StageManager::kGameType>(type);
        summaries.push_back(
            summarizeVolume(StageManager::getDataName(volume), reading.volumes[static_cast<size_t>(type)]));
    }
    return summaries;
}

// The chance of k or more hits in n tries. It is 1 for k <= 0, and 0 for k > n, where the loop has
// nothing to add. The cap takes off what rounding in the sum may add above 1.
double TellRule::upperTail(int k, int n, double p) {
    if (k <= 0) return 1;
    double sum = 0;
    for (int i = std::max(k, 0); i <= n; ++i) sum += binomial(i, n, p);
    return std::min(1.0, sum);
}

// The chance of k or fewer hits, the mirror of upperTail: 1 for k >= n, 0 for a negative k.
double TellRule::lowerTail(int k, int n, double p) {
    if (k >= n) return 1;
    double sum = 0;
    for (int i = 0; i <= std::min(k, n); ++i) sum += binomial(i, n, p);
    return std::min(1.0, sum);
}

// Twice the smaller tail, so that too many and too few hits are judged alike. For k = 2, n = 2, p
// = 0.25 the tails are 0.0625 and 1, which gives 0.125. Both tails include k itself, so near the
// expected count even the doubled smaller one can pass 1: k = 1, n = 4 gives about 1.37, cut to 1.
double TellRule::twoSided(int k, int n, double p) {
    return std::min({1.0, 2 * upperTail(k, n, p), 2 * lowerTail(k, n, p)});
}

std::vector<ContentFinding> tellFindings(const VolumeSummary& summary) {
    std::vector<ContentFinding> findings;
    if (summary.oneGood == 0) return findings;
    warnLongest(summary, findings);
    // The places are tested separately, so one volume can get several of these warnings, after the
    // one on length.
    for (int place = 1; place <= VolumeSummary::kPlaces; ++place) warnPlace(summary, place, findings);
    return findings;
}
