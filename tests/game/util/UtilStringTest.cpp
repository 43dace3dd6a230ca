#include "game/util/UtilString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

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
    ASSERT_EQ(first.size(), 32u);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_NE(first, UtilString::getRandomString(32));
}

} // namespace
