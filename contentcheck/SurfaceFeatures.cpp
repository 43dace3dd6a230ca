/*
 * Turns the answers of multiple-choice questions into numbers that describe their surface: length,
 * marks, script, politeness, position and frequent first or last characters. The texts are decoded
 * once into code points, letters and letter pairs; then a list of features is built, each paired
 * with a function that computes it for a question and an answer; last, these functions fill one
 * row of values per question. The feature list depends on the questions given, because the
 * frequent characters are collected from their answers. The UTF-8 conversion and the letter
 * normalization work on their own and serve other code too.
 */
#include "contentcheck/SurfaceFeatures.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr size_t kAnswers = SurfaceFeatureSet::kAnswers;

// A first or last character becomes a feature when this many answers (and
// at least this share of them) have it, the most frequent first.
constexpr size_t kVocabularySize = 10;
constexpr int kVocabularyMinCount = 10;
constexpr double kVocabularyMinShare = 0.01;

bool inRange(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

bool isHiragana(char32_t c) { return inRange(c, 0x3041, 0x309F); }
// The gap between the first two ranges leaves out the middle dot (30FB) and the long-vowel mark
// (30FC). isLetter adds the latter back by itself, so it counts as a letter but not towards the
// katakana share.
bool isKatakana(char32_t c) {
    return inRange(c, 0x30A0, 0x30FA) || inRange(c, 0x30FD, 0x30FF) || inRange(c, 0xFF66, 0xFF9D);
}
bool isKanji(char32_t c) {
    return inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0x3400, 0x4DBF) || c == 0x3005 ||
           inRange(c, 0xF900, 0xFAFF);
}
// The last three ranges are the full-width digits, capitals and small letters, the same ones
// normalizedLetters folds to ASCII.
bool isLatinOrDigit(char32_t c) {
    return inRange(c, U'a', U'z') || inRange(c, U'A', U'Z') || inRange(c, U'0', U'9') ||
           inRange(c, 0xFF10, 0xFF19) || inRange(c, 0xFF21, 0xFF3A) || inRange(c, 0xFF41, 0xFF5A);
}
// Letters, digits, kana, kanji and the long-vowel mark: what is read, not seen.
bool isLetter(char32_t c) {
    return isHiragana(c) || isKatakana(c) || isKanji(c) || isLatinOrDigit(c) || c == U'ー';
}
bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000; }

bool isExclamation(char32_t c) { return c == U'！' || c == U'!'; }
bool isQuestionMark(char32_t c) { return c == U'？' || c == U'?'; }
bool isWave(char32_t c) { return c == U'〜' || c == U'～' || c == U'~'; }
bool isEllipsis(char32_t c) { return c == U'…' || c == U'‥'; }
bool isNote(char32_t c) { return c == U'♪' || c == U'♫' || c == U'♬'; }
bool isHeartOrStar(char32_t c) {
    return c == U'♡' || c == U'♥' || c == U'❤' || c == U'☆' || c == U'★' || c == 0x2B50;
}
bool isEmoji(char32_t c) {
    // These signs lie partly inside the 2600 to 27BF range below but have features of their own,
    // so they must be ruled out first.
    if (isNote(c) || isHeartOrStar(c)) return false;
    return c >= 0x1F000 || inRange(c, 0x2600, 0x27BF) || c == 0xFE0F;
}
bool isComma(char32_t c) { return c == U'、' || c == U'，' || c == U','; }
bool isSentenceEnd(char32_t c) {
    return c == U'。' || isExclamation(c) || isQuestionMark(c) || isNote(c) || isEllipsis(c) || c == U'\n';
}
// Characters that make a parenthesis a face: （＾▽＾） (´・ω・｀) (*_*)
bool isFacePart(char32_t c) {
    static const std::u32string kParts = U"＾^ω´｀`・▽；;ﾟ°∀Д*＊_＿≧≦｡ﾉノ゜◕‿∩☆♡▼○●◎≪≫ｰ´∇＞＜><";
    return kParts.find(c) != std::u32string::npos;
}
bool isOpening(char32_t c) { return c == U'(' || c == U'（'; }
bool isClosing(char32_t c) { return c == U')' || c == U'）'; }

bool hasKaomoji(const std::u32string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isOpening(text[i])) continue;
        // The closing parenthesis may stand at most 12 places after the opening one, which leaves
        // room for 11 characters. The first one found settles the matter for this opening: （笑） has
        // no face part, so the search goes on from the next parenthesis.
        for (size_t j = i + 1; j < text.size() && j <= i + 12; ++j) {
            if (!isClosing(text[j])) continue;
            if (std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            text.begin() + static_cast<std::ptrdiff_t>(j), isFacePart))
                return true;
            break;
        }
    }
    return false;
}

bool hasLaugh(const std::u32string& text) {
    if (text.find(U'笑') != std::u32string::npos) return true;
    // ｗ or w closing a Japanese text: 「まじかｗ」
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    // The character before the w must not be a Latin letter or digit, or an English word such as
    // "show" at the end would pass for a laugh.
    return end >= 2 && (text[end - 1] == U'w' || text[end - 1] == U'ｗ') && !isLatinOrDigit(text[end - 2]);
}

// The two neighbours need not be the same mark: ！？ counts as well as ！！.
bool hasRepeatedMark(const std::u32string& text) {
    const auto mark = [](char32_t c) {
        return isExclamation(c) || isQuestionMark(c) || isEllipsis(c) || isWave(c) || c == U'ｗ';
    };
    for (size_t i = 1; i < text.size(); ++i) {
        if (mark(text[i]) && mark(text[i - 1])) return true;
    }
    return false;
}

bool contains(const std::u32string& text, const std::u32string& part) {
    return text.find(part) != std::u32string::npos;
}

// The text without its closing marks and blanks: 「行くね！」 is 「行くね」.
std::u32string withoutClosingMarks(const std::u32string& text) {
    // Stops at the last letter, so a text without letters becomes empty.
    size_t end = text.size();
    while (end > 0 && !isLetter(text[end - 1])) --end;
    return text.substr(0, end);
}

bool endsWith(const std::u32string& text, const std::u32string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Compares the end of the text once its marks are gone: 「そうですね！」 becomes 「そうですね」 and matches ですね.
bool endsPolitely(const std::u32string& text) {
    const std::u32string body = withoutClosingMarks(text);
    for (const char32_t* ending :
         {U"です", U"ます", U"でした", U"ました", U"ません", U"ください", U"でしょう", U"ですか", U"ますか",
          U"ましょう", U"ございます", U"ですね", U"ですよ", U"ますね", U"ますよ"}) {
        if (endsWith(body, ending)) return true;
    }
    return false;
}

// A sentence counts when an end mark follows at least one letter, so a run of marks adds one at
// most. 「えっ！？行く」 gives 2: one at ！, none at ？, and one for the unclosed 行く at the end.
int sentences(const std::u32string& text) {
    int count = 0;
    bool inSentence = false;
    for (const char32_t c : text) {
        if (isSentenceEnd(c)) {
            count += inSentence;
            inSentence = false;
        } else if (isLetter(c)) {
            inSentence = true;
        }
    }
    return count + inSentence;
}

// Divides by the letters, not by the whole text, so marks and blanks do not thin the share. The
// result stays within 0 to 1 as long as the predicate accepts nothing that isLetter rejects, which
// holds for kanji and katakana. A text without letters gives 0.
double shareOf(const std::u32string& text, bool (*is)(char32_t)) {
    int letters = 0;
    int matching = 0;
    for (const char32_t c : text) {
        letters += isLetter(c);
        matching += is(c);
    }
    return letters == 0 ? 0 : static_cast<double>(matching) / letters;
}

using Bigrams = std::vector<uint64_t>; // sorted, distinct

// Packs two neighbouring characters into one number, the first in the high 32 bits. Fewer than two
// letters give an empty list. sharedCount needs the result sorted and without repeats.
Bigrams bigramsOf(const std::u32string& letters) {
    Bigrams grams;
    for (size_t i = 1; i < letters.size(); ++i) {
        grams.push_back((static_cast<uint64_t>(letters[i - 1]) << 32) | letters[i]);
    }
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

// Walks both lists in step, moving past the smaller value, so the cost is linear; on an unsorted
// list it would miss matches.
size_t sharedCount(const Bigrams& a, const Bigrams& b) {
    size_t shared = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            ++shared;
            ++i;
            ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    return shared;
}

// The shared pairs over the pairs found in either list: lists of 4 and 3 with 2 in common give 2 /
// (4 + 3 - 2) = 0.4. Two empty lists count as fully alike, which also avoids a division by zero.
double jaccard(const Bigrams& a, const Bigrams& b) {
    const size_t shared = sharedCount(a, b);
    const size_t all = a.size() + b.size() - shared;
    return all == 0 ? 1 : static_cast<double>(shared) / static_cast<double>(all);
}

// Skips leading blanks and line breaks, then takes characters of the first line with text. If that
// line is shorter than count the result is empty, which vocabulary leaves out of its counts: 「え」
// has no two-character start.
std::u32string firstVisible(const std::u32string& text, size_t count) {
    std::u32string first;
    for (const char32_t c : text) {
        if (first.empty() && isBlank(c)) continue;
        if (c == U'\n') break;
        first += c;
        if (first.size() == count) break;
    }
    return first.size() == count ? first : std::u32string();
}

std::u32string lastLetter(const std::u32string& text) {
    const std::u32string body = withoutClosingMarks(text);
    return body.empty() ? std::u32string() : body.substr(body.size() - 1);
}

// One answer, decoded once.
struct Answer {
    std::u32string text;
    std::u32string letters;
    Bigrams grams;
    int length = 0; // visible characters, line breaks not counted
};

// The pieces (first characters, last characters) that start or end many
// answers, the most frequent first, then in code point order.
std::vector<std::u32string> vocabulary(const std::vector<std::array<Answer, kAnswers>>& answers,
                                       const std::function<std::u32string(const Answer&)>& piece) {
    std::map<std::u32string, int> counts;
    size_t total = 0;
    for (const auto& question : answers) {
        for (const Answer& answer : question) {
            const std::u32string p = piece(answer);
            if (!p.empty()) ++counts[p];
            // Answers without a piece count here too, so the minimum share refers to all answers.
            ++total;
        }
    }
    std::vector<std::pair<std::u32string, int>> sorted(counts.begin(), counts.end());
    // The map delivers the pieces in code point order and the stable sort keeps that order among
    // equal counts, so the same questions give the same feature order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::u32string> kept;
    // Up to 1000 answers the fixed count of 10 decides, beyond that the share: 2400 answers
    // require 24.
    const double least =
        std::max<double>(kVocabularyMinCount, kVocabularyMinShare * static_cast<double>(total));
    for (const auto& [p, count] : sorted) {
        // The counts descend, so the first one below the limit ends the search.
        if (kept.size() == kVocabularySize || count < least) break;
        kept.push_back(p);
    }
    return kept;
}

} // namespace

// Does not fail on broken input: a byte that starts no valid sequence becomes U+FFFD and decoding
// resumes at the very next byte, so the intact characters after it survive. The bytes E3 81 82
// give 3, then C1, then 3042 (あ) as six bits are added at a time.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte announces; 4 marks a byte that cannot
        // lead, such as a stray continuation byte.
        const size_t extra = byte < 0x80           ? 0
                             : (byte >> 5) == 0x6  ? 1
                             : (byte >> 4) == 0xE  ? 2
                             : (byte >> 3) == 0x1E ? 3
                                                   : 4;
        char32_t c = extra == 0   ? byte
                     : extra == 1 ? (byte & 0x1Fu)
                     : extra == 2 ? (byte & 0x0Fu)
                                  : (byte & 0x07u);
        // Also rejects a sequence cut off by the end of the text, so the loop below does not read
        // past it.
        bool good = extra < 4 && i + extra < text.size();
        for (size_t k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Testing good first matters: it is false when extra is 4, which would index past kLeast.
        // The pair C0 AF decodes to 2F, below the least value 80 for two bytes, and so becomes two
        // U+FFFD.
        good = good && c >= kLeast[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!good) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += extra + 1;
    }
    return out;
}

// The reverse of decodeUtf8 for valid code points; it checks nothing itself. Six bits go into a
// continuation byte: 3042 becomes E3 81 82.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Drops marks and blanks and evens out width and case, so that 「ＯＫ！行く〜」 and 「ok行く」 give the same
// letters. Full-width characters are moved to ASCII first, since the lower-casing after it knows
// ASCII capitals alone: Ａ becomes A, then a. The long-vowel mark stays.
std::u32string normalizedLetters(const std::string& text) {
    std::u32string letters;
    for (char32_t c : decodeUtf8(text)) {
        if (!isLetter(c)) continue;
        if (inRange(c, 0xFF10, 0xFF19) || inRange(c, 0xFF21, 0xFF3A) || inRange(c, 0xFF41, 0xFF5A))
            c -= 0xFEE0;
        if (inRange(c, U'A', U'Z')) c += U'a' - U'A';
        letters += c;
    }
    return letters;
}

// Prepares the texts, collects the features with their functions, then evaluates them all. The
// functions refer to answers and questionGrams, so both must be complete before the first call to
// vocabulary or a function, must not be resized afterwards, and must outlive the list.
SurfaceFeatureSet surfaceFeatures(const std::vector<SurfaceQuestion>& questions) {
    std::vector<std::array<Answer, kAnswers>> answers(questions.size());
    std::vector<Bigrams> questionGrams(questions.size());
    for (size_t q = 0; q < questions.size(); ++q) {
        questionGrams[q] = bigramsOf(normalizedLetters(questions[q].question));
        for (size_t a = 0; a < kAnswers; ++a) {
            Answer& answer = answers[q][a];
            answer.text = decodeUtf8(questions[q].answers[a]);
            answer.letters = normalizedLetters(questions[q].answers[a]);
            answer.grams = bigramsOf(answer.letters);
            answer.length = static_cast<int>(
                std::count_if(answer.text.begin(), answer.text.end(), [](char32_t c) { return c != U'\n'; }));
        }
    }

    // Each feature with how to compute it from an answer (and its question).
    using Compute = std::function<double(size_t q, size_t a)>;
    std::vector<std::pair<SurfaceFeature, Compute>> all;
    const auto numeric = [&all](std::string name, std::string high, std::string low, Compute compute) {
        all.push_back({{std::move(name), std::move(high), std::move(low), false}, std::move(compute)});
    };
    const auto flag = [&all](std::string name, std::string high, std::string low, Compute compute) {
        all.push_back({{std::move(name), std::move(high), std::move(low), true}, std::move(compute)});
    };
    const auto text = [&answers](size_t q, size_t a) -> const std::u32string& { return answers[q][a].text; };
    // Adds a flag that is 1 when at least one character satisfies the predicate. It takes a plain
    // function pointer, so a lambda passed here must not capture anything.
    const auto hasMark = [&all, text](const std::string& mark, bool (*is)(char32_t)) {
        all.push_back({{mark, "has " + mark, "lacks " + mark, true}, [text, is](size_t q, size_t a) {
                           const std::u32string& t = text(q, a);
                           return std::any_of(t.begin(), t.end(), is) ? 1.0 : 0.0;
                       }});
    };
    // One more than the number of strictly longer answers, so equal lengths share a rank. Lengths
    // 12, 12, 8 and 5 rank 1, 1, 3 and 4: two are the longest and none is the second longest.
    const auto rank = [&answers](size_t q, size_t a) {
        int longer = 0;
        for (const Answer& other : answers[q]) longer += other.length > answers[q][a].length;
        return longer + 1;
    };

    numeric("length", "the longest", "the shortest",
            [&answers](size_t q, size_t a) { return answers[q][a].length; });
    flag("longest", "one of the longest", "not the longest",
         [rank](size_t q, size_t a) { return rank(q, a) == 1 ? 1.0 : 0.0; });
    // Ties count here as well: with lengths 12, 8, 5 and 5 both last answers get 1.
    flag("shortest", "one of the shortest", "not the shortest", [&answers](size_t q, size_t a) {
        for (const Answer& other : answers[q]) {
            if (other.length < answers[q][a].length) return 0.0;
        }
        return 1.0;
    });
    flag("second longest", "the second longest", "not the second longest",
         [rank](size_t q, size_t a) { return rank(q, a) == 2 ? 1.0 : 0.0; });
    flag("third longest", "the third longest", "not the third longest",
         [rank](size_t q, size_t a) { return rank(q, a) == 3 ? 1.0 : 0.0; });
    numeric("line breaks", "the most line breaks", "the fewest line breaks", [text](size_t q, size_t a) {
        return static_cast<double>(std::count(text(q, a).begin(), text(q, a).end(), U'\n'));
    });
    hasMark("！", isExclamation);
    hasMark("？", isQuestionMark);
    flag("笑", "has 笑", "lacks 笑", [text](size_t q, size_t a) { return hasLaugh(text(q, a)) ? 1.0 : 0.0; });
    hasMark("〜", isWave);
    hasMark("…", isEllipsis);
    hasMark("♪", isNote);
    hasMark("♡ or ☆", isHeartOrStar);
    flag("kaomoji or emoji", "has a kaomoji or emoji", "lacks kaomoji and emoji", [text](size_t q, size_t a) {
        const std::u32string& t = text(q, a);
        return hasKaomoji(t) || std::any_of(t.begin(), t.end(), isEmoji) ? 1.0 : 0.0;
    });
    flag("doubled mark", "has a doubled mark (！！ ？！ ……)", "lacks doubled marks",
         [text](size_t q, size_t a) { return hasRepeatedMark(text(q, a)) ? 1.0 : 0.0; });
    hasMark("ー", [](char32_t c) { return c == U'ー'; });
    flag("ends with 。", "ends with 。", "does not end with 。", [text](size_t q, size_t a) {
        const std::u32string& t = text(q, a);
        // Searches from the back for the last character that is not blank; an empty or blank text
        // reaches rend and gives 0.
        const auto last = std::find_if_not(t.rbegin(), t.rend(), isBlank);
        return last != t.rend() && *last == U'。' ? 1.0 : 0.0;
    });
    flag("ends with a mark", "ends with a mark", "ends with a letter", [text](size_t q, size_t a) {
        const std::u32string& t = text(q, a);
        const auto last = std::find_if_not(t.rbegin(), t.rend(), isBlank);
        // A closing 。 gives 0 here because the flag before this one already stands for it.
        return last != t.rend() && !isLetter(*last) && *last != U'。' ? 1.0 : 0.0;
    });
    flag("polite ending", "ends politely (です/ます)", "does not end politely",
         [text](size_t q, size_t a) { return endsPolitely(text(q, a)) ? 1.0 : 0.0; });
    // Looks anywhere in the text, unlike the polite ending: 「行きますけど」 sets this flag but not that
    // one.
    flag("です/ます", "uses です/ます", "never uses です/ます", [text](size_t q, size_t a) {
        const std::u32string& t = text(q, a);
        return contains(t, U"です") || contains(t, U"ます") ? 1.0 : 0.0;
    });
    numeric("commas", "the most commas", "the fewest commas", [text](size_t q, size_t a) {
        return static_cast<double>(std::count_if(text(q, a).begin(), text(q, a).end(), isComma));
    });
    numeric("sentences", "the most sentences", "the fewest sentences",
            [text](size_t q, size_t a) { return sentences(text(q, a)); });
    numeric("kanji share", "the most kanji", "the fewest kanji",
            [text](size_t q, size_t a) { return shareOf(text(q, a), isKanji); });
    numeric("katakana share", "the most katakana", "the fewest katakana",
            [text](size_t q, size_t a) { return shareOf(text(q, a), isKatakana); });
    hasMark("latin letters or digits", isLatinOrDigit);
    // The part of the answer's own letter pairs that the question has too; dividing by the
    // answer's pairs keeps long answers from scoring high by length alone. For the question
    // 「どんな本が好き？」 the answer 「本が好き」 has three pairs, all of them in the question, and gets 1.
    numeric("words from the question", "the most words from the question",
            "the fewest words from the question", [&answers, &questionGrams](size_t q, size_t a) {
                const Bigrams& grams = answers[q][a].grams;
                return grams.empty() ? 0.0
                                     : static_cast<double>(sharedCount(grams, questionGrams[q])) /
                                           static_cast<double>(grams.size());
            });
    // The mean likeness to the question's other answers. The answer itself is left out, as it
    // would add a constant 1.
    numeric("likeness to the others", "the most like the other answers", "the least like the other answers",
            [&answers](size_t q, size_t a) {
                double sum = 0;
                for (size_t b = 0; b < kAnswers; ++b) {
                    if (b != a) sum += jaccard(answers[q][a].grams, answers[q][b].grams);
                }
                return sum / (kAnswers - 1);
            });
    for (size_t place = 0; place < kAnswers; ++place) {
        const std::string n = std::to_string(place + 1);
        flag("place " + n, "at place " + n, "not at place " + n,
             [place](size_t, size_t a) { return a == place ? 1.0 : 0.0; });
    }

    // Makes one flag for each frequent piece. The lambda copies piece and p, because the
    // vocabulary list and the function passed in are gone by the time the values are computed.
    const auto addPieces = [&](const std::function<std::u32string(const Answer&)>& piece,
                               const std::string& how, const std::string& howNot) {
        for (const std::u32string& p : vocabulary(answers, piece)) {
            const std::string shown = "「" + encodeUtf8(p) + "」";
            flag(how + " " + shown, how + " " + shown, howNot + " " + shown,
                 [&answers, piece, p](size_t q, size_t a) { return piece(answers[q][a]) == p ? 1.0 : 0.0; });
        }
    };
    // The first characters may be marks, while the last one is taken before the closing marks and
    // so is a letter.
    addPieces([](const Answer& a) { return firstVisible(a.text, 1); }, "starts with", "does not start with");
    addPieces([](const Answer& a) { return firstVisible(a.text, 2); }, "starts with", "does not start with");
    addPieces([](const Answer& a) { return lastLetter(a.text); }, "ends with", "does not end with");

    SurfaceFeatureSet set;
    // Names and values share the order of this list, so column f belongs to features[f].
    for (const auto& [feature, compute] : all) set.features.push_back(feature);
    const size_t count = all.size();
    // A question's answers lie one after another in a single row, count values apiece. With 40
    // features, feature 3 of the second answer is at 1 * 40 + 3 = 43.
    set.values.assign(questions.size(), std::vector<double>(kAnswers * count));
    for (size_t q = 0; q < questions.size(); ++q) {
        for (size_t a = 0; a < kAnswers; ++a) {
            for (size_t f = 0; f < count; ++f) set.values[q][a * count + f] = all[f].second(q, a);
        }
    }
    return set;
}
