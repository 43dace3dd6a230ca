#include "engine/text/LineBreaker.h"

#include <gtest/gtest.h>

using engine::LineBreaker;

namespace {

// Every character (not byte) is 10 units wide.
float tenPerCharacter(const std::string& text) {
    float width = 0;
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10.0f : 0.0f;
    return width;
}

std::string firstCharacter(const std::string& line) {
    if (line.empty()) return "";
    const unsigned char lead = static_cast<unsigned char>(line[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return line.substr(0, length);
}

} // namespace

TEST(LineBreaker, BreaksWhereTheRulesAllowAndEveryLineFits) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 100, {""}},
        {"one two three", 0, {"one two three"}},
        {"one two three", 80, {"one two", "three"}},
        {"first\nsecond", 1000, {"first", "second"}},
        {"end\n", 1000, {"end", ""}},
        {"end\n\n", 1000, {"end", "", ""}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}}, // no break allowed: cut between characters
        // A break before 。 is not allowed, so the character before it moves down with it.
        {"あいう。えお", 30, {"あい", "う。", "えお"}},
        {"こんにちは、元気？", 50, {"こんにち", "は、元気？"}},
        // A full line ends at its last pause when what comes before it fills
        // at least half the width and the text takes no more lines for it.
        {"ここのパスタ、おすすめなんだ。…あ、苦手なものとかある？",
         110,
         {"ここのパスタ、", "おすすめなんだ。…あ、", "苦手なものとかある？"}},
        // Where one line's pause would cost a line, that line alone keeps its
        // full width and the next still ends at its pause.
        {"ここのパスタ、おすすめなんだ。…あ、苦手なものとかある？",
         100,
         {"ここのパスタ、おすす", "めなんだ。…あ、", "苦手なものとかある？"}},
        {"Sure thing, I will", 130, {"Sure thing,", "I will"}},
        {"あ、いいいいいいいい", 70, {"あ、いいいいい", "いいい"}},             // the pause comes too early
        {"ああああ、いいいいいいいい", 70, {"ああああ、いい", "いいいいいい"}}, // it would take a third line
        // Small kana and closing brackets never start a line either.
        {"「ちょっと」です", 30, {"「ちょ", "っと」", "です"}},
        // Malformed UTF-8 (a cut-off character, a stray continuation byte, an
        // overlong form, a surrogate) is broken as replacement characters.
        {"今\xE3\x82~~", 1000, {"今\xEF\xBF\xBD\xEF\xBF\xBD~~"}},
        {"a\x80"
         "b",
         1000,
         {"a\xEF\xBF\xBD"
          "b"}},
        {"\xC0\xAF\xED\xA0\x80", 1000, {"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
        // The noncharacter U+FFFF, which the line-breaking library would take
        // for the end of the text, is replaced as well.
        {"あ\xEF\xBF\xBFい", 1000, {"あ\xEF\xBF\xBDい"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = LineBreaker::breakLines(c.text, c.width, tenPerCharacter);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(LineBreaker, JapaneseParagraphNeverStartsALineWithClosingPunctuation) {
    const std::string text = "今日はいい天気ですね。散歩に行きませんか？「ちょっと待って」と彼女は言った、"
                             "でもすぐに笑った。ゆっくり、ゆっくり歩こう！";
    const std::vector<std::string> forbidden = {"。", "、", "」", "！", "？", "っ", "ょ", "ゃ", "ゅ", "ぁ"};
    for (const float width : {40.0f, 50.0f, 70.0f, 110.0f}) {
        const std::vector<std::string> lines = LineBreaker::breakLines(text, width, tenPerCharacter);
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
            SCOPED_TRACE(line);
            // A line may overflow only by the punctuation that the rules keep with it.
            EXPECT_LE(tenPerCharacter(line), width);
            for (const std::string& mark : forbidden) EXPECT_NE(firstCharacter(line), mark);
        }
        EXPECT_EQ(joined, text);
    }
}

// The beginning of a long text, broken as one that more text follows, gives
// the lines the whole text begins with (the last one but partly): a label
// lays out only the beginning of a text it cuts.
TEST(LineBreaker, TheBeginningOfALongerTextBreaksAsTheWholeBegins) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += i % 3 ? "今日はとても楽しかったね、また行こう。" : "ねえ、聞いて？　";
    const std::vector<std::string> whole = LineBreaker::breakLines(text, 130, tenPerCharacter);
    for (const size_t bytes : {size_t{300}, size_t{1500}, size_t{3000}}) {
        SCOPED_TRACE(bytes);
        const std::string beginning = text.substr(0, bytes); // every character here is three bytes
        const std::vector<std::string> lines = LineBreaker::breakLines(beginning, 130, tenPerCharacter, true);
        ASSERT_GE(lines.size(), 2u);
        ASSERT_LE(lines.size(), whole.size());
        for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], whole[i]) << i;
        EXPECT_EQ(whole[lines.size() - 1].rfind(lines.back(), 0), 0u) << lines.back();
    }
}
