/*
 * Checks the string helpers: formatting, splitting, trimming, replacing, counting UTF-8 characters
 * and making random digits. Most tests run a table of inputs against expected results, with the
 * edge cases (empty text, empty separators or search text, stretches at the ends) beside the
 * ordinary ones.
 */
#include "game/util/UtilString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

// A format the compiler cannot see, as UtilDate hands one on after checking
// it (and, as there, with the warning for a format not a literal off).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string formatUnseen(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The finished text is held in a string before va_end, after which the argument list may no
    // longer be used.
    std::string text = UtilString::formatList(format, arguments);
    va_end(arguments);
    return text;
}
#pragma GCC diagnostic pop

TEST(UtilStringFormat, GivesTheWholeResultWhateverItsLength) {
    // The name alone is 300 bytes, so a result cut at a common buffer size such as 256 would show.
    const std::string longName(300, 'x');
    const std::string japanese = "まだ会話のやりとりをしていない男性と会話すると解除されますよ！";
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {UtilString::format("stage_score_%d_%d_%d", 2, 14, 1), "stage_score_2_14_1"},
        {UtilString::format("%d/%d", -1, 96), "-1/96"},
        {UtilString::format("%02d:%02d", 5, 7), "05:07"},
        {UtilString::format("100%%"), "100%"},
        {UtilString::format("%s", ""), ""},
        // Past the fixed buffers this replaced.
        {UtilString::format("images/%s.png", longName.c_str()), "images/" + longName + ".png"},
        {UtilString::format("%s%d", japanese.c_str(), 12345), japanese + "12345"},
        {formatUnseen("%d時間 %d分", 2, 30), "2時間 30分"},
        {formatUnseen(nullptr), ""},
    };
    for (const auto& each : cases) EXPECT_EQ(each.text, each.expected);
}

// Every character of the separators cuts by itself, so ";=" cuts at either. Empty stretches are
// skipped before trimming: "a,,b" gives two pieces, but in "a, ,b" the middle one is a blank,
// which passes that check and is then trimmed to an empty piece.
TEST(UtilStringSplit, CutsSkipsEmptyStretchesAndTrims) {
    const struct {
        const char* text;
        const char* separators;
        Pieces pieces;
    } cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {",a", ",", {"a"}},
        {"a,", ",", {"a"}},
        {" x , y ", ",", {"x", "y"}},
        {"", ",", {}},
        {"a, ,b", ",", {"a", "", "b"}},
        {"'q'\t,\"r\"\r\n", ",", {"q", "r"}},
        {"1.5;2=3", ";=", {"1.5", "2", "3"}},
        {"no separator", ",", {"no separator"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilString::split(c.text, c.separators), c.pieces) << '"' << c.text << '"';
    }
}

// The second argument is a set of characters, not a word, so nested quotes of both kinds go in one
// call. Blanks between kept characters stay, and an empty set removes nothing.
TEST(UtilStringTrim, KeepsTheStretchBetweenTheFirstAndLastKeptCharacter) {
    const struct {
        const char* text;
        const char* characters;
        const char* trimmed;
    } cases[] = {
        {"   ", " ", ""},
        {"", " ", ""},
        {"  a b  ", " ", "a b"},
        {"xxaxx", "x", "a"},
        {"\"'a'\"", UtilString::kTrimCharacters, "a"},
        {"a", "", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilString::trim(c.text, c.characters), c.trimmed) << '"' << c.text << '"';
    }
}

// The search goes on behind the inserted text. Turning "a" into "aa" would otherwise never end,
// and "aaaa" with "aa" to "a" would shrink to "a" instead of "aa". An empty search text leaves the
// input unchanged.
TEST(UtilStringReplace, ReplacesLeftToRightWithoutRescanningInsertedText) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"}, {"aaa", "a", "aa", "aaaaaa"}, {"aaaa", "aa", "a", "aa"},
        {"abc", "x", "y", "abc"},     {"abc", "", "y", "abc"},      {"abc", "abc", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilString::replace(c.text, c.from, c.to), c.result) << c.text << " / " << c.from;
    }
}

// Following bytes are not counted: "a😀b" has 1 + 4 + 1 bytes but three characters.
TEST(UtilStringLength, CountsCharactersByTheirLeadBytes) {
    const struct {
        const char* text;
        int32_t length;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"é", 1}, {"会話", 2}, {"a😀b", 3}, {"スマホでやりとり編", 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilString::getUTF8StringLength(c.text), c.length) << c.text;
    }
}

TEST(UtilStringRandom, GivesTheAskedNumberOfDigits) {
    EXPECT_EQ(UtilString::getRandomString(0), "");
    const std::string first = UtilString::getRandomString(32);
    // Stops here on a wrong length, before the digits are looked at.
    ASSERT_EQ(first.size(), 32u);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; }));
    // Two equal runs of 32 digits are too unlikely to come up by chance, so equality would mean a
    // repeated sequence.
    EXPECT_NE(first, UtilString::getRandomString(32));
}

} // namespace
