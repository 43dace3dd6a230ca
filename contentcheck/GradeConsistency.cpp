/*
 * Finds answers that read the same, or nearly so, but carry different grades. Answers are grouped
 * by their normalized letters, then pairs of distinct texts that share enough characters are
 * compared by longest common subsequence. The groups hold indices into the given answers until the
 * last step, where they are checked for clashing grades, freed of those contained in a larger
 * clash and turned into sorted results. The index lists must stay sorted, since the containment
 * test relies on it.
 */
#include "contentcheck/GradeConsistency.h"

#include "contentcheck/SurfaceFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace {

int gradeClass(int grade) { return grade == 2 ? 2 : grade == 0 ? 0 : 1; }

// Characters of the shorter text that may be missing from the longer one.
size_t allowedMissing(size_t shorter) {
    // Gives 0 for 6 to 9 letters, 1 for 10 to 19 and 2 for 20. The small addend keeps a product
    // that rounding leaves just under a whole number from being floored one too low.
    return static_cast<size_t>(
        std::floor(GradeConsistency::kMaxMissingShare * static_cast<double>(shorter) + 1e-9));
}

std::u32string distinctCharacters(std::u32string s) {
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

bool differ(const std::vector<AnswerPlace>& answers, const std::vector<size_t>& members) {
    std::set<int> classes;
    for (const size_t m : members) classes.insert(gradeClass(answers[m].grade));
    return classes.size() > 1;
}

} // namespace

size_t GradeConsistency::commonSubsequence(const std::u32string& a, const std::u32string& b) {
    std::vector<size_t> row(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        // One row stands in for the full table: row[j] holds the previous row's value until it is
        // overwritten, and diagonal carries that row's value at j - 1.
        size_t diagonal = 0;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = a[i - 1] == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool GradeConsistency::nearlySame(const std::u32string& a, const std::u32string& b) {
    const std::u32string& shorter = a.size() <= b.size() ? a : b;
    const std::u32string& longer = a.size() <= b.size() ? b : a;
    if (shorter.size() < kMinLetters) return false;
    if (static_cast<double>(shorter.size()) < kMinLengthShare * static_cast<double>(longer.size()))
        return false;
    // 「行けたら行くね」 has 7 letters, all found in order among the 10 of 「土曜か。行けたら行くね」: 7 is at least 0.4
    // * 10, and 7 + 0 >= 7, so the two match.
    return commonSubsequence(shorter, longer) + allowedMissing(shorter.size()) >= shorter.size();
}

std::vector<GradeClash> GradeConsistency::find(const std::vector<AnswerPlace>& answers,
                                               bool* nearlySameSkipped) {
    // The same letters first: one entry per distinct text.
    std::map<std::u32string, std::vector<size_t>> byLetters;
    for (size_t i = 0; i < answers.size(); ++i) {
        std::u32string letters = normalizedLetters(answers[i].text);
        if (letters.size() >= kMinLetters) byLetters[std::move(letters)].push_back(i);
    }
    std::vector<std::u32string> texts;
    std::vector<std::vector<size_t>> members;
    for (auto& [letters, list] : byLetters) {
        texts.push_back(letters);
        members.push_back(std::move(list));
    }
    // Then nearly the same: only texts that share enough distinct
    // characters (all but the few that may be missing) are measured.
    // Each text with itself (the same letters) and with each text nearly the same.
    std::vector<std::pair<size_t, size_t>> pairs;
    std::vector<std::u32string> characters(texts.size());
    std::map<char32_t, std::vector<size_t>> postings;
    for (size_t t = 0; t < texts.size(); ++t) {
        characters[t] = distinctCharacters(texts[t]);
        for (const char32_t c : characters[t]) postings[c].push_back(t);
    }
    std::vector<size_t> shared(texts.size(), 0);
    std::vector<size_t> touched;
    const bool near = texts.size() <= kMaxNearlySameTexts;
    if (nearlySameSkipped) *nearlySameSkipped = !near;
    for (size_t t = 0; t < texts.size(); ++t) {
        // Kept even when the near comparison is skipped, so clashes between identical letters are
        // still found.
        pairs.emplace_back(t, t);
        if (!near) continue;
        touched.clear();
        for (const char32_t c : characters[t]) {
            for (const size_t other : postings[c]) {
                // Passing over lower indices visits a pair of texts once.
                if (other <= t) continue;
                if (shared[other]++ == 0) touched.push_back(other);
            }
        }
        std::sort(touched.begin(), touched.end());
        for (const size_t other : touched) {
            const size_t count = shared[other];
            // The next t reuses these counters; a count left behind would also keep the text out
            // of touched.
            shared[other] = 0;
            const size_t shorter = texts[t].size() <= texts[other].size() ? t : other;
            // A cheap necessary test before the costly one: k missing characters can take away at
            // most k distinct ones. A shorter text of 10 letters, 8 of them distinct, may miss 1,
            // so it needs 7 shared characters to go on.
            if (count + allowedMissing(texts[shorter].size()) < characters[shorter].size()) continue;
            if (nearlySame(texts[t], texts[other])) pairs.emplace_back(t, other);
        }
    }
    std::vector<std::vector<size_t>> groups;
    for (const auto& [t, other] : pairs) {
        // Likeness is not passed on: if A is like B and B like C, but A is not like C, there is a
        // group for A with B and one for B with C, none for all three.
        std::vector<size_t> list = members[t];
        if (other != t) list.insert(list.end(), members[other].begin(), members[other].end());
        groups.push_back(std::move(list));
    }

    // Each clash as the answers' indices; one whose places another clash
    // of the same kind holds too is told with that one.
    std::set<std::pair<bool, std::vector<size_t>>> found;
    for (std::vector<size_t>& list : groups) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        if (list.size() < 2) continue;
        std::map<size_t, std::vector<size_t>> byVolume;
        for (const size_t m : list) byVolume[answers[m].volume].push_back(m);
        for (const auto& [volume, inVolume] : byVolume) {
            if (differ(answers, inVolume)) found.insert({true, inVolume});
        }
        // Across volumes: two of its grades differ between two volumes.
        bool acrossVolumes = false;
        // One differing pair is enough; the clash then lists the whole group, including places
        // whose grades agree.
        for (const size_t m : list) {
            for (const size_t n : list) {
                acrossVolumes |= answers[m].volume != answers[n].volume &&
                                 gradeClass(answers[m].grade) != gradeClass(answers[n].grade);
            }
        }
        if (acrossVolumes) found.insert({false, list});
    }
    std::vector<GradeClash> within;
    std::vector<GradeClash> across;
    for (const auto& entry : found) {
        // Named copies, not a structured binding: clang 14 lets no lambda capture one.
        const bool inVolume = entry.first;
        const auto& list = entry.second;
        // The size test keeps an entry from holding itself. {1, 4} is dropped beside {1, 4, 9} of
        // the same kind, but stays if the larger list is of the other kind.
        const bool held = std::any_of(found.begin(), found.end(), [&](const auto& other) {
            return other.first == inVolume && other.second.size() > list.size() &&
                   std::includes(other.second.begin(), other.second.end(), list.begin(), list.end());
        });
        if (held) continue;
        GradeClash clash;
        clash.withinVolume = inVolume;
        for (const size_t m : list) clash.places.push_back(answers[m]);
        (inVolume ? within : across).push_back(std::move(clash));
    }
    const auto firstPlace = [](const GradeClash& a, const GradeClash& b) {
        const AnswerPlace& x = a.places.front();
        const AnswerPlace& y = b.places.front();
        return std::tie(x.volume, x.stageId, x.situation, x.question, x.answer) <
               std::tie(y.volume, y.stageId, y.situation, y.question, y.answer);
    };
    std::stable_sort(within.begin(), within.end(), firstPlace);
    std::stable_sort(across.begin(), across.end(), firstPlace);
    within.insert(within.end(), across.begin(), across.end());
    return within;
}
